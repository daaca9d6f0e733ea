#pragma once
// ReportInputs: everything one rendering of a unit's report is given: the
// snapshot, the unit's other per-unit records, the temperature setting and
// the callbacks through which every action leaves the report. An empty
// callback is one the owner did not give; the report then leaves its control
// out (or, for "Clear Complaint", keeps it doing nothing). A plain value the
// owner builds anew whenever any part changes.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "veltrix/appmodel/knowledge/symptom_name.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::appmodel {
class PlatformServices;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

struct ReportInputs {
  // Never null while the report shows.
  std::shared_ptr<const findings::snapshot::DiagnosticSnapshot> snapshot;
  std::optional<knowledge::export_::PidExport> pid_export;
  std::function<void()> on_export_pids;
  std::function<void()> on_propose_pids;
  std::function<void()> on_contribute_profile;
  bool is_identifying = false;
  std::function<void()> on_toggle_identify;
  std::optional<knowledge::gdtf::GdtfMatch> gdtf_match;
  client::TemperatureUnit temperature;
  std::function<void()> on_show_gdtf;
  std::function<void()> on_edit_config;
  // Empty when nothing is known of the model.
  knowledge::quirks::QuirkReport quirks;
  std::vector<findings::symptom::SymptomReading> complaint;
  std::vector<session::SymptomName> symptom_options;
  std::vector<findings::symptom::Symptom> symptoms;
  std::function<void(findings::symptom::Symptom)> on_toggle_symptom;
  std::function<void()> on_clear_complaint;
  // Opens the web addresses the unit reported (once checked); none: its
  // links open nothing.
  std::shared_ptr<appmodel::PlatformServices> platform;
};

}  // namespace veltrix::ui
