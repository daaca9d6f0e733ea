// Filing and listing load tests a unit went through, as
// "-load.json" documents of the captures store.

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/task_documents.hpp"
#include "veltrix/tasks/load/load_report.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

Result<fs::path, IoError> Captures::save_load(const tasks::load::LoadReport& report) const {
  return file_document(unit_folder(report.uid), report.ended_ms, "load", report);
}

std::vector<tasks::load::LoadReport> Captures::loads(const rdm::Uid& uid) const {
  return list_documents<tasks::load::LoadReport>(unit_folder(uid), "-load.json",
                                          [](const tasks::load::LoadReport& r) { return r.ended_ms; });
}

}  // namespace veltrix::stores::captures
