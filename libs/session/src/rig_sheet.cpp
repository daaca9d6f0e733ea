#include "veltrix/diagnostics/line/line_findings.hpp"
#include "veltrix/diagnostics/rig/rig.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::session {

namespace {

std::vector<diagnostics::rig::RigRow> rows_of(const SessionCore& core,
                                              std::span<const diagnostics::snapshot::DiagnosticSnapshot> read) {
  const auto models = core.models();
  const auto locale = core.settings->locale.get();
  return diagnostics::rig::rows(read, models, *locale);
}

std::vector<diagnostics::rig::RigRow> rows_of(const SessionCore& core, const std::vector<std::string>& texts) {
  return rows_of(core, snapshots(texts));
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

std::vector<diagnostics::rig::RigRow> Session::rig_rows(
    std::span<const diagnostics::snapshot::DiagnosticSnapshot> snapshots) const {
  return rows_of(*core_, snapshots);
}

std::string Session::rig_csv(std::span<const diagnostics::snapshot::DiagnosticSnapshot> snapshots) const {
  return diagnostics::rig::csv(rows_of(*core_, snapshots));
}

std::string Session::rig_sensors_csv(std::span<const diagnostics::snapshot::DiagnosticSnapshot> snapshots) {
  return diagnostics::rig::sensors_csv(diagnostics::rig::sensor_rows(snapshots));
}

std::vector<diagnostics::line::LineFinding> Session::line_findings(
    std::span<const diagnostics::snapshot::DiagnosticSnapshot> snapshots) const {
  const auto locale = core_->settings->locale.get();
  return diagnostics::line::line_findings(snapshots, *locale);
}

}  // namespace veltrix::session
