// Filing and listing channel walks filed for a unit, as
// "-walk.json" documents of the captures store.

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/task_documents.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

Result<fs::path, IoError> Captures::save_walk(const tasks::walk::WalkRecord& record) const {
  return file_document(unit_folder(record.uid), record.finished_at_unix_ms, "walk", record);
}

std::vector<tasks::walk::WalkRecord> Captures::walks(const rdm::Uid& uid) const {
  return list_documents<tasks::walk::WalkRecord>(unit_folder(uid), "-walk.json",
                                          [](const tasks::walk::WalkRecord& r) { return r.finished_at_unix_ms; });
}

}  // namespace veltrix::stores::captures
