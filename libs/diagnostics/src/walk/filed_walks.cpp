// Filing and listing channel walks filed for a unit, as
// "-walk.json" documents of the captures store.

#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/captures/task_documents.hpp"
#include "veltrix/diagnostics/walk/walk_record.hpp"

namespace veltrix::diagnostics::captures {

namespace fs = std::filesystem;

Result<fs::path, IoError> Captures::save_walk(const walk::WalkRecord& record) const {
  return file_document(unit_folder(record.uid), record.finished_at_unix_ms, "walk", record);
}

std::vector<walk::WalkRecord> Captures::walks(const rdm::Uid& uid) const {
  return list_documents<walk::WalkRecord>(unit_folder(uid), "-walk.json",
                                          [](const walk::WalkRecord& r) { return r.finished_at_unix_ms; });
}

}  // namespace veltrix::diagnostics::captures
