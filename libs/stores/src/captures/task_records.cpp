// Filing and listing the unit's finished repairs and behaviour checks with
// their wire logs (the tasks file their own records: load/filed_loads.cpp,
// walk/filed_walks.cpp, sweep/filed_sweeps.cpp).

#include <fcntl.h>
#include <unistd.h>

#include "veltrix/stores/captures/path_text.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/stores/captures/saved_behaviour.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/stores/captures/task_documents.hpp"
#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::captures {

using state::wire::WireHeader;
using state::wire::WireWriter;
using state::files::stamp;

namespace fs = std::filesystem;

const json::Codec& json_codec(const SavedBehaviour*) {
  static const auto record =
      json::Record<SavedBehaviour>("SavedBehaviour", "Where a behaviour check was filed.")
          .field("report", &SavedBehaviour::report, path_text(), "The check's report.")
          .field("wire", &SavedBehaviour::wire, path_text(), "The wire log of its exchanges.");
  return record;
}

// The kind given here and the "-finish.json" ending that finishes() looks for belong together:
// change one alone and saved records are no longer listed.
Result<fs::path, IoError> Captures::save_finish(const findings::finish::FinishRecord& record) const {
  return file_document(unit_folder(record.uid), record.finished_at_unix_ms, "finish", record);
}

std::vector<findings::finish::FinishRecord> Captures::finishes(const rdm::Uid& uid) const {
  return list_documents<findings::finish::FinishRecord>(unit_folder(uid), "-finish.json",
                                      [](const findings::finish::FinishRecord& r) { return r.finished_at_unix_ms; });
}

namespace {

// The wire log beside a report name: "{stem}-wire.jsonl".
fs::path wire_beside(const fs::path& report) {
  // Cuts the five characters of ".json" and adds the new ending: "x-behaviour.json" gives
  // "x-behaviour-wire.jsonl". A name that is not valid UTF-8 or ends otherwise falls back to
  // "behaviour-wire.jsonl" in the same folder.
  const std::string name = report.filename().string();
  std::string stem = "behaviour";
  if (core::utf8::is_valid(name) && name.ends_with(".json")) stem = name.substr(0, name.size() - 5);
  return report.parent_path() / (stem + "-wire.jsonl");
}

// The wire log written whole into a file just created; removed on failure.
Status<IoError> write_wire(const fs::path& path, state::atomic::File file, const WireHeader& header,
                           const std::vector<rdm::wire::Exchange>& exchanges) {
  // The steps sit in a lambda so that each early return passes the one unlink below, by which time
  // the writer that took over the file is gone.
  auto put = [&]() -> Status<IoError> {
    auto writer = WireWriter::start(std::move(file), header);
    if (!writer) return std::move(writer).error();
    for (const auto& e : exchanges) {
      if (auto s = writer->exchange(e); !s) return s;
    }
    return Unit{};
  };
  auto written = put();
  if (!written) ::unlink(path.c_str());
  return written;
}

}  // namespace

// Files a report and its wire log as a pair. The report goes into a part file first, then the log
// is written under its final name, and only then is the report given its own. A report that shows
// up under its final name therefore has its finished log beside it.
Result<SavedBehaviour, IoError> Captures::save_behaviour(const findings::behaviour::BehaviourReport& report,
                                                         const WireHeader& header,
                                                         const std::vector<rdm::wire::Exchange>& exchanges) const {
  const fs::path folder = unit_folder(report.uid);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return IoError::from_errno(ec.value());
  auto part = state::atomic::create_part(folder / "behaviour.json", /*private_file=*/false);
  if (!part) return std::move(part).error();
  auto file = [&]() -> Result<SavedBehaviour, IoError> {
    std::string doc = json::write_pretty(report);
    doc += '\n';
    if (auto w = part->file.write_all(doc); !w) return std::move(w).error();
    // Closed before it gets its name, so that an error which only shows on closing still stops the
    // filing.
    if (auto c = part->file.close(); !c) return std::move(c).error();
    const std::string when = stamp(report.taken_at_unix_ms);
    // Counts up until both names of a pair are free. If the report name or the log name for 1 is
    // taken, the whole pair moves on to 2, so the two keep the same stem.
    for (std::uint32_t n = 1;; ++n) {
      const fs::path candidate = fresh_name(folder, when, "behaviour", "json", n);
      // Looks at the entry itself and not at a link's target, so a dangling link also counts as
      // taken.
      if (fs::exists(fs::symlink_status(candidate, ec))) continue;
      const fs::path wire = wire_beside(candidate);
      // O_EXCL makes checking and creating one step: if another process took the log's name first,
      // the open fails with EEXIST and the next number is tried.
      state::atomic::File log(::open(wire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!log.is_open()) {
        if (errno == EEXIST) continue;
        return IoError::last();
      }
      if (auto w = write_wire(wire, std::move(log), header, exchanges); !w) {
        if (w.error().already_exists()) continue;
        return std::move(w).error();
      }
      // The name may have been taken since the check above. The log just written is then removed,
      // as it would belong to no report, and the loop goes on; any other error ends the filing.
      auto placed = state::atomic::place_new(part->path, candidate);
      if (placed) return SavedBehaviour{candidate, wire};
      ::unlink(wire.c_str());
      if (!placed.error().already_exists()) return std::move(placed).error();
    }
  };
  auto saved = file();
  // Success and failure both come through here, so none of the returns inside the lambda can skip
  // dropping the handle and unlinking the part name.
  part->file = state::atomic::File();
  ::unlink(part->path.c_str());
  return saved;
}

}  // namespace veltrix::stores::captures
