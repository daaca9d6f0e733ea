#pragma once
// Captures: the captures store, the folder tree in which the bench keeps what
// it records about units. One value, the path of the root; it keeps nothing in
// memory, takes no locks and can be copied freely. Every operation works on
// disk, and names are claimed through the file system (a document is linked
// under a fresh name only when whole, a journal created new), so threads and
// processes may write into one store at once without overwriting each other.
//
//   root/
//     7FF1-0000002A/       a unit's folder (uid_folder): its snapshots, notes,
//                          task documents and journals, "{stamp}[-{n}]-{kind}.{ext}"
//     line/                line discovery records
//     templates/           settings templates
//     simulator/           the simulated line's store, the same layout
//
//   auto store = Captures::for_user();                 // none: record nothing
//   auto path = store->save_snapshot(snapshot);        // root/7FF1-0000002A/20231114T221320Z-snapshot.json
//   auto list = store->snapshots(uid);                 // newest first, with their notes
//
// Folders are made 0777 and files 0666, less the umask. Errors are IoErrors
// (see file_error.hpp). Listings never fail: an unreadable folder gives the
// empty answer, an unreadable file is left out without a word.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/captures/line_record.hpp"
#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/stores/captures/saved_behaviour.hpp"
#include "veltrix/stores/captures/saved_snapshot.hpp"
#include "veltrix/state/wire/wire_header.hpp"
#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}
namespace veltrix::findings::finish {
struct FinishRecord;
}
namespace veltrix::tasks::load {
struct LoadReport;
}
namespace veltrix::tasks::monitor {
class SessionWriter;
}
namespace veltrix::tasks::walk {
struct WalkRecord;
struct ChannelWalk;
class WalkWriter;
}
namespace veltrix::tasks::sweep {
struct SweepRecord;
}
namespace veltrix::findings::behaviour {
struct BehaviourReport;
}

namespace veltrix::stores::captures {

// A journal just created under a fresh name, open for writing.
struct FreshFile {
  std::filesystem::path path;
  state::atomic::File file;
};

class Captures {
 public:
  // A store on `root`, used as given: neither tested nor created.
  explicit Captures(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // $VELTRIX_CAPTURES_DIR as set (a relative value stays relative), else
  // data_dir()/captures; none when neither gives one. Empty counts as unset.
  static std::optional<std::filesystem::path> default_dir();
  // The user's store on default_dir(); none means record nothing. Creates nothing.
  static std::optional<Captures> for_user();
  // The simulated line's store: root/simulator.
  Captures simulator() const { return Captures(root_ / "simulator"); }
  // root joined with uid_folder(uid).
  std::filesystem::path unit_folder(const rdm::Uid& uid) const;

  // ---- writing

  // Stores `bytes` as a new document in `folder` (made with its parents when
  // missing) under the first free fresh name for the stamp of `unix_ms`, the
  // kind and the extension; the path it was placed under. The bytes go to a
  // part file first and are linked into place whole; nothing existing is
  // ever replaced, and a failed write leaves no file.
  static Result<std::filesystem::path, IoError> file_new(const std::filesystem::path& folder,
                                                         std::uint64_t unix_ms, std::string_view kind,
                                                         std::string_view ext, std::string_view bytes);
  // Creates a new, empty journal "{stamp}[-{n}]-{kind}.jsonl" in `folder`.
  static Result<FreshFile, IoError> open_fresh(const std::filesystem::path& folder,
                                               std::uint64_t unix_ms, std::string_view kind);

  // The journals of the tasks that keep one. Declared here, defined by each
  // task beside its journal (monitor/session_journal.hpp, walk/walk_journal.hpp),
  // so the store knows no task's records.
  //
  // Starts the monitor journal of a session on `baseline`.
  Result<tasks::monitor::SessionWriter, IoError> start_session(const findings::snapshot::DiagnosticSnapshot& baseline) const;
  // The journal of `walk`: "{stamp}[-{n}]-walk.jsonl" in
  // the plan's unit folder, stamped with the walk's start, opened with its
  // started line and brought up to date with the walk.
  Result<tasks::walk::WalkWriter, IoError> start_walk(const tasks::walk::ChannelWalk& walk) const;
  // The snapshot, pretty JSON and a line feed, as "{stamp}-snapshot.json" in
  // its unit's folder, stamped with its taken_at_unix_ms.
  Result<std::filesystem::path, IoError> save_snapshot(const findings::snapshot::DiagnosticSnapshot& snapshot) const;
  // The record as line/"{stamp}-discovery.u{universe}.json" (".json" without a
  // universe); none, and nothing stored, when it lists no UID at all.
  Result<std::optional<std::filesystem::path>, IoError> record_line(const LineRecord& record) const;

  // ---- task records, each "{stamp}-{kind}.json" in the unit's folder,
  // stamped with the time the task ended (task_documents.hpp). The filing of
  // a task's own record is defined by that task (load/filed_loads.cpp,
  // walk/filed_walks.cpp, sweep/filed_sweeps.cpp) over the store's documents.

  // "-finish.json", stamped with finished_at_unix_ms.
  Result<std::filesystem::path, IoError> save_finish(const findings::finish::FinishRecord& record) const;
  // "-load.json", stamped with ended_ms.
  Result<std::filesystem::path, IoError> save_load(const tasks::load::LoadReport& report) const;
  // "-walk.json", stamped with finished_at_unix_ms.
  Result<std::filesystem::path, IoError> save_walk(const tasks::walk::WalkRecord& record) const;
  // "-sweep.json", stamped with ended_at_unix_ms.
  Result<std::filesystem::path, IoError> save_sweep(const tasks::sweep::SweepRecord& record) const;
  // The report as "{stamp}[-{n}]-behaviour.json" and the check's exchanges as
  // the wire log "{stamp}[-{n}]-behaviour-wire.jsonl" beside it, always with
  // one stamp and counter; a failed attempt leaves neither behind.
  Result<SavedBehaviour, IoError> save_behaviour(const findings::behaviour::BehaviourReport& report,
                                                 const state::wire::WireHeader& header,
                                                 const std::vector<rdm::wire::Exchange>& exchanges) const;
  // The unit's records of a kind, oldest first by the time that named them.
  std::vector<findings::finish::FinishRecord> finishes(const rdm::Uid& uid) const;
  std::vector<tasks::load::LoadReport> loads(const rdm::Uid& uid) const;
  std::vector<tasks::walk::WalkRecord> walks(const rdm::Uid& uid) const;
  std::vector<tasks::sweep::SweepRecord> sweeps(const rdm::Uid& uid) const;

  // ---- repair notes

  // A note on `uid`, written against the snapshot taken at `about_unix_ms`
  // when given, stamped with the clock now. The text is trimmed of white
  // space; refused (invalid input) when empty without a symptoms list
  // ("empty note") or over 8192 bytes ("a note can be at most 8192 bytes;
  // this one is {len}"). Symptoms are sorted and repeats dropped.
  Result<std::filesystem::path, IoError> add_note_with(
      const rdm::Uid& uid, std::optional<std::uint64_t> about_unix_ms, std::string_view text,
      std::optional<std::vector<findings::symptom::Symptom>> symptoms) const;
  Result<std::filesystem::path, IoError> add_note(const rdm::Uid& uid,
                                                  std::optional<std::uint64_t> about_unix_ms,
                                                  std::string_view text) const;
  // The note in the file at `path` (read under the document cap); a document
  // that does not read as a note is "other" with the JSON reader's message.
  static Result<RepairNote, IoError> read_note(const std::filesystem::path& path);
  // The unit's notes ("...-note.json"), oldest written first, ties by file name.
  std::vector<SavedNote> notes(const rdm::Uid& uid) const;
  // Removes the note file at `path` when it is a "-note.json" file whose
  // folder lies inside this store (links resolved); otherwise invalid input
  // "{path}: not a note in {root}".
  Status<IoError> delete_note(const std::filesystem::path& path) const;

  // ---- reading snapshots and line history

  // The snapshot stored at `path` (anywhere), read under the document cap.
  static Result<findings::snapshot::DiagnosticSnapshot, IoError> read_snapshot(const std::filesystem::path& path);
  // The unit's stored snapshots, newest taken first (ties: greater file key
  // first), each with the notes written against its time.
  std::vector<SavedSnapshot> snapshots(const rdm::Uid& uid) const;
  // The snapshot of the unit's greatest stored file name; none when there is
  // none or that one does not read (no older file is tried).
  std::optional<findings::snapshot::DiagnosticSnapshot> latest_snapshot(const rdm::Uid& uid) const;
  // That file, found by name alone (nothing is read): quick on any history.
  std::optional<std::filesystem::path> latest_snapshot_file(const rdm::Uid& uid) const;
  // Whether the unit's folder holds a snapshot or a monitor journal (by name).
  bool seen(const rdm::Uid& uid) const;
  // The newest readable line record of `universe` (none: a widget's line)
  // taken strictly before `before_unix_ms`; none when there is none.
  std::optional<LineRecord> last_line_before(std::optional<rdm::PortAddress> universe,
                                             std::uint64_t before_unix_ms) const;

  friend bool operator==(const Captures&, const Captures&) = default;

 private:
  std::filesystem::path root_;
};

// The snapshot document at `path`: read under the document cap, then read as
// a snapshot with nothing but white space after it. The cap's and the
// system's errors come unchanged; a document that does not read is "other"
// with the JSON reader's message, naming line and column.
Result<findings::snapshot::DiagnosticSnapshot, IoError> read_document(const std::filesystem::path& path);

}  // namespace veltrix::stores::captures
