// Session: the manufacturer parameter tables a line names private PIDs by,
// loaded from the parameter library or a folder, summarised, and what a unit
// describes of its own PIDs exported beside them.
#include "veltrix/json/json.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/pid_library.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace mp = findings::manufacturer_pids;

std::uint32_t Session::load_pid_library(std::string_view bundled, std::string_view user) {
  // Read whole before the slot changes: a failing table leaves it as it was.
  auto tables = value_or_throw(library(bundled, user).load(core_->simulated));
  const auto count = static_cast<std::uint32_t>(tables.entries().size());
  Settings& settings = *core_->settings;
  std::lock_guard loading(settings.manufacturer_pids_loading);
  settings.manufacturer_pids.set(std::move(tables));
  return count;
}

std::uint32_t Session::load_manufacturer_pids(const std::string& dir) {
  Settings& settings = *core_->settings;
  std::lock_guard loading(settings.manufacturer_pids_loading);
  mp::ManufacturerPids tables = *settings.manufacturer_pids.get();
  auto added = tables.load_dir_inner(dir, core_->simulated);
  // What the files before a failing one added stays loaded.
  settings.manufacturer_pids.set(std::move(tables));
  return static_cast<std::uint32_t>(value_or_throw(std::move(added)));
}

std::string Session::manufacturer_pids_summary() const {
  return core_->settings->manufacturer_pids.get()->summary();
}

knowledge::export_::PidExport Session::export_pids(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                                     bool share) const {
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  return knowledge::export_::export_pids_with(snapshot, *tables, share, *locale);
}

std::string Session::export_pids_file(const findings::snapshot::DiagnosticSnapshot& snapshot, bool share) const {
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto exported = knowledge::export_::export_pids(snapshot, *tables, share);
  if (exported.file.pids.empty() && exported.file.wanted.empty()) return {};
  return ::veltrix::json::write_pretty(exported.file) + "\n";
}

}  // namespace veltrix::session
