#include "veltrix/diagnostics/rig/rig.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::session {

namespace {

std::vector<diagnostics::rig::RigRow> rows_of(const SessionCore& core, const std::vector<std::string>& texts) {
  const auto read = snapshots(texts);
  const auto models = core.models();
  const auto locale = core.settings->locale.get();
  return diagnostics::rig::rows(read, models, *locale);
}

}  // namespace

std::string Session::rig_rows_json(const std::vector<std::string>& snapshots_json) const {
  return ::veltrix::json::write(rows_of(*core_, snapshots_json));
}

std::string Session::rig_csv(const std::vector<std::string>& snapshots_json) const {
  return diagnostics::rig::csv(rows_of(*core_, snapshots_json));
}

std::string Session::rig_sensors_csv(const std::vector<std::string>& snapshots_json) {
  return diagnostics::rig::sensors_csv(diagnostics::rig::sensor_rows(snapshots(snapshots_json)));
}

}  // namespace veltrix::session
