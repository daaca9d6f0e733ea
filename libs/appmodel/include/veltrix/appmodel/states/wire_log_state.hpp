#pragma once
// WireLogState: the wire log window: a saved file, the live log of the
// connection, or the log kept when the connection ended. Its further fields
// arrive with the window's work; the model holds it while the window is open.

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::appmodel {

struct WireLogState {
  enum class Source : std::uint8_t { File, Connection, Ended };
  Source source = Source::Connection;
  std::optional<std::string> path;  // the saved file's
  friend bool operator==(const WireLogState&, const WireLogState&) = default;
};

}  // namespace veltrix::appmodel
