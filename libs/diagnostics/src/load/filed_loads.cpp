// Filing and listing load tests a unit went through, as
// "-load.json" documents of the captures store.

#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/captures/task_documents.hpp"
#include "veltrix/diagnostics/load/load_report.hpp"

namespace veltrix::diagnostics::captures {

namespace fs = std::filesystem;

Result<fs::path, IoError> Captures::save_load(const load::LoadReport& report) const {
  return file_document(unit_folder(report.uid), report.ended_ms, "load", report);
}

std::vector<load::LoadReport> Captures::loads(const rdm::Uid& uid) const {
  return list_documents<load::LoadReport>(unit_folder(uid), "-load.json",
                                          [](const load::LoadReport& r) { return r.ended_ms; });
}

}  // namespace veltrix::diagnostics::captures
