// Filing and listing mode sweeps filed for a unit, as
// "-sweep.json" documents of the captures store.

#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/captures/task_documents.hpp"
#include "veltrix/diagnostics/sweep/sweep_record.hpp"

namespace veltrix::diagnostics::captures {

namespace fs = std::filesystem;

Result<fs::path, IoError> Captures::save_sweep(const sweep::SweepRecord& record) const {
  return file_document(unit_folder(record.uid), record.ended_at_unix_ms, "sweep", record);
}

std::vector<sweep::SweepRecord> Captures::sweeps(const rdm::Uid& uid) const {
  return list_documents<sweep::SweepRecord>(
      unit_folder(uid), "-sweep.json", [](const sweep::SweepRecord& r) { return r.ended_at_unix_ms; });
}

}  // namespace veltrix::diagnostics::captures
