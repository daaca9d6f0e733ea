#include "veltrix/session/wire_log.hpp"

#include "veltrix/diagnostics/captures/wire_log.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace captures = diagnostics::captures;

WireView WireLog::view(const WirePage& page) const { return diagnostics::wire::view_tape(tape_, page); }

void WireLog::export_to(const std::string& path) const {
  // Copied under the tape's lock, written outside it.
  auto exchanges = tape_.exchanges();
  if (auto written = captures::write_wire_log(path, tape_.header(), exchanges); !written)
    throw Error::failed(path + ": " + written.error().message());
}

std::shared_ptr<WireLog> open_wire_log(const std::string& path) {
  auto log = captures::read_wire_log_within(path, captures::kWireViewCap);
  if (!log) throw Error::failed(path + ": " + log.error().message());
  return std::make_shared<WireLog>(diagnostics::wire::Tape::of(log->header, std::move(log->exchanges)));
}

}  // namespace veltrix::session
