#pragma once
// NonPrintableText: a fixture text whose bytes were not the printable ASCII
// that E1.20 asks for, kept with what the fixture actually sent.

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct NonPrintableText {
  std::uint16_t pid = 0;                // the parameter whose reply carried it
  std::optional<std::string> pid_name;  // its standard name, if it has one
  std::string shown;                    // the printable characters, in order
  std::string raw_hex;                  // every byte as received ("43 48 B0")

  friend bool operator==(const NonPrintableText&, const NonPrintableText&) = default;
};

// JSON form: all four keys always written (`pid_name` null when absent);
// `shown` reads back under the tag rule, `raw_hex` as a hex dump.
const json::Codec& json_codec(const NonPrintableText*);

}  // namespace veltrix::findings::snapshot
