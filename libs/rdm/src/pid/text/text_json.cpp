#include <string>

#include "veltrix/json/converted.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::rdm::pid::text {

const json::Codec& json_codec(const Text*) {
  static const json::Converted<Text, std::string> codec(
      "", nullptr, [](const Text& t) { return t.shown; },
      [](std::string&& s, Text& out) -> std::optional<std::string> {
        out = Text::read_back(s, kProseMax);
        return std::nullopt;
      });
  return codec;
}

}  // namespace veltrix::rdm::pid::text
