// The wire log window's identity and equality.

#include "veltrix/appmodel/states/wire_log_state.hpp"

namespace veltrix::appmodel {

// Universe 3 gives "connection-3", and a line without a universe "connection-0". The filter is not
// part of it, so page reads compare notable_only separately.
std::string WireLogState::id() const {
  switch (source) {
    case Source::Ended: return "ended";
    case Source::File: return path.value_or("");
    case Source::Connection: break;
  }
  return "connection-" + std::to_string(universe.value_or(0));
}

// Files and live logs are compared through their log(), not by content; an absent one counts as
// nullptr.
bool operator==(const WireLogState& a, const WireLogState& b) {
  auto file_log = [](const WireLogState& s) { return s.file ? s.file->log() : nullptr; };
  auto live_log = [](const WireLogState& s) { return s.live ? s.live->log() : nullptr; };
  return a.source == b.source && a.path == b.path && a.universe == b.universe &&
         a.view == b.view && file_log(a) == file_log(b) && a.notable_only == b.notable_only &&
         a.selection == b.selection && live_log(a) == live_log(b);
}

}  // namespace veltrix::appmodel
