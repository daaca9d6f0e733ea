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

#include "veltrix/appmodel/app_model.hpp"  // the model's symptom names
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/diagnostics/export/pid_export.hpp"
#include "veltrix/diagnostics/gdtf/match.hpp"
#include "veltrix/diagnostics/quirks/quirk_report.hpp"
#include "veltrix/diagnostics/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/diagnostics/symptom/reading.hpp"
#include "veltrix/diagnostics/symptom/symptom.hpp"

namespace veltrix::ui {

struct ReportInputs {
  // Never null while the report shows.
  std::shared_ptr<const diagnostics::snapshot::DiagnosticSnapshot> snapshot;
  std::optional<diagnostics::export_::PidExport> pid_export;
  std::function<void()> on_export_pids;
  std::function<void()> on_propose_pids;
  std::function<void()> on_contribute_profile;
  bool is_identifying = false;
  std::function<void()> on_toggle_identify;
  std::optional<diagnostics::gdtf::GdtfMatch> gdtf_match;
  client::TemperatureUnit temperature;
  std::function<void()> on_show_gdtf;
  std::function<void()> on_edit_config;
  // Empty when nothing is known of the model.
  diagnostics::quirks::QuirkReport quirks;
  std::vector<diagnostics::symptom::SymptomReading> complaint;
  std::vector<session::SymptomName> symptom_options;
  std::vector<diagnostics::symptom::Symptom> symptoms;
  std::function<void(diagnostics::symptom::Symptom)> on_toggle_symptom;
  std::function<void()> on_clear_complaint;
  // Opens the web addresses the unit reported (once checked); none: its
  // links open nothing.
  std::shared_ptr<appmodel::PlatformServices> platform;
};

}  // namespace veltrix::ui
