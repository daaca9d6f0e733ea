#pragma once
// WireLogState: the wire log window: which log it shows (a saved file, the
// live log of the connection or of one rig universe, or the log kept when
// the connection ended), the page on show once read, the opened file, the
// notable-only filter, the row the window selected, and the live log.
// The model holds it while the window is open; every late page or file is
// checked against id() before it is shown.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/client/services/wire_log_handles.hpp"
#include "veltrix/state/wire/view.hpp"

namespace veltrix::appmodel {

struct WireLogState {
  enum class Source : std::uint8_t { File, Connection, Ended };
  Source source = Source::Connection;
  std::optional<std::string> path;             // the saved file's (File only)
  std::optional<std::uint16_t> universe{};     // the rig universe shown (Connection only)
  std::optional<state::wire::WireView> view{};
  std::optional<client::WireLogFile> file{};   // File, once opened
  bool notable_only = false;
  std::optional<std::uint64_t> selection{};    // set by the window only
  std::optional<client::LiveWireLog> live{};   // Connection only

  // "ended"; the file's path; "connection-" and the universe (0 for a single line).
  std::string id() const;
  // The logs compare by the engine log they hold.
  friend bool operator==(const WireLogState& a, const WireLogState& b);
};

}  // namespace veltrix::appmodel
