// Filing and listing mode sweeps filed for a unit, as
// "-sweep.json" documents of the captures store.

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/task_documents.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

Result<fs::path, IoError> Captures::save_sweep(const tasks::sweep::SweepRecord& record) const {
  return file_document(unit_folder(record.uid), record.ended_at_unix_ms, "sweep", record);
}

std::vector<tasks::sweep::SweepRecord> Captures::sweeps(const rdm::Uid& uid) const {
  return list_documents<tasks::sweep::SweepRecord>(
      unit_folder(uid), "-sweep.json", [](const tasks::sweep::SweepRecord& r) { return r.ended_at_unix_ms; });
}

}  // namespace veltrix::stores::captures
