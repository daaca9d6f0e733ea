/*
 * Wraps a tape of wire exchanges so that it can be viewed by page, exported to a file or loaded
 * from one, with file errors rethrown as the session's Error, path first.
 */
#include "veltrix/session/wire_log.hpp"

#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {


WireView WireLog::view(const WirePage& page) const { return state::wire::view_tape(tape_, page); }

void WireLog::export_to(const std::string& path) const {
  // Copied under the tape's lock, written outside it.
  auto exchanges = tape_.exchanges();
  if (auto written = veltrix::state::wire::write_wire_log(path, tape_.header(), exchanges); !written)
    throw Error::failed(path + ": " + written.error().message());
}

std::shared_ptr<WireLog> open_wire_log(const std::string& path) {
  // Reading is bounded by kWireViewCap. A failure throws, so the returned pointer is never null.
  auto log = veltrix::state::wire::read_wire_log_within(path, veltrix::state::wire::kWireViewCap);
  if (!log) throw Error::failed(path + ": " + log.error().message());
  return std::make_shared<WireLog>(state::wire::Tape::of(log->header, std::move(log->exchanges)));
}

}  // namespace veltrix::session
