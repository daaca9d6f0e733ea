#pragma once
// ReadingModel: discovering the line and reading its units: snapshots, scans, the chosen units.
// Owned by the application model and reached through it (`model.reading_model()`);
// it writes what is known of each unit's reading into the core's Readings
// (`model.readings()`). Each field has its change signal, and an equal write
// stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/discover_progress.hpp"
#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/model_guard.hpp"
#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/client/line/read_ahead.hpp"
#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/tasks/roster/roster.hpp"

namespace veltrix::client {
class RigConnection;
}  // namespace veltrix::client

namespace veltrix::appmodel {

class ReadingModel final : public QObject {
  Q_OBJECT

 public:
  // Reads through the core's actions and facts and writes the readings; all
  // are made before it and kept for the core's life.
  ReadingModel(CoreActions& actions, const CoreFacts& facts, Readings& readings)
      : actions_(actions), facts_(facts), readings_(readings) {
    follow_line_let_go();
  }

  // What follows a unit's new snapshot, step by step, each awaited before
  // the next (but a read's export, GDTF match and complaint, asked
  // together) and none once the line is let go: the records kept of the unit
  // from its reading (its quirks and slot layout), its lit identify, its
  // manufacturer-parameter export, its GDTF match, its complaint (fetched
  // once); then the line it is on is looked at again. The features that keep
  // them follow when they are made (`follow_reads`), in the order they are
  // made within a step; a follower is handed the unit, its new snapshot and
  // the client that read it (none where no line can be asked).
  enum class AfterRead { Records, Identify, Export, Matches, Complaint, Line };
  using ReadFollower = std::function<QCoro::Task<>(std::string uid, Snapshot taken, LineClientPtr line)>;
  void follow_reads(AfterRead step, ReadFollower follower) {
    read_followers_.emplace_back(step, std::move(follower));
  }

  // The units a pass over many (`read_in_turn`) lets settle behind its read
  // on the line at once: enough that the line has the next read, or their
  // records to answer, while the window is busy a frame.
  static constexpr std::size_t kSettlingAtMost = 4;
  // The reads such a pass asks of the line ahead of the one it reads, so the
  // line comes to the next unit without waiting for the window to ask it
  // (client::ReadAhead: the line leaves them unread after a failure that
  // ends the pass, or once it is told to stop). Enough for the line to read
  // on through a frame the window spends drawing and taking in the reads
  // before: with one ahead, a crowded line's read waited on the window about
  // half its time, and the window on the line the other half.
  static constexpr std::size_t kReadsAhead = 4;
  // The units such a pass lets look at the line again behind those, once
  // settled: each waits for the line's findings asked after its read (one
  // ask for all that come while another is out), which on a crowded line
  // take longer to work out than the line takes to read a unit.
  static constexpr std::size_t kFollowingAtMost = 64;
  std::size_t reads_ahead() const { return reads_ahead_; }

  // Where a unit's new snapshot comes from. Every one enters through
  // `take_in`, which runs the steps of its route (src/reading/take_in.cpp,
  // where the routes' differences stand side by side).
  enum class SnapshotFrom { Read, AssistantScan, FinishedRepair, Monitor };
  // Takes in `taken` as the unit's snapshot: writes it into the readings,
  // updates the unit's row in the fixture list as the route says (`universe`:
  // the line an assistant's scan came from), and runs the route's steps in
  // order. False once the line went meanwhile (what came before stays).
  // `settled` is finished once the unit settles (at its route's step, or
  // when the route ends before it).
  QCoro::Task<bool> take_in(std::string uid, Snapshot taken, LineClientPtr line, SnapshotFrom from,
                            std::optional<std::uint16_t> universe = std::nullopt,
                            std::shared_ptr<QPromise<void>> settled = nullptr);
  // A line monitor's baselines, each the snapshot of its unit, in the
  // monitor's order: written at once (the readings they replace let go off
  // the GUI thread), a row added for a unit the list lacks, then the line
  // looked at again.
  using Baselines = std::vector<std::pair<std::string, Snapshot>>;
  QCoro::Task<bool> take_in_baselines(Baselines baselines, std::optional<std::uint16_t> universe);
  // A unit's identity read again (its label written): its row and its
  // snapshot take it.
  void take_identity(const std::string& uid, const rdm::DeviceIdentity& identity);
  // What the views show of the readings depends on something else that
  // changed (the temperature unit handed to the engine): they redraw as on
  // a new reading.
  void show_readings_again();

  // UIDs of the single line discovery could not settle
  const std::vector<findings::assess::UnresolvedUid>& unresolved() const { return unresolved_; }
  // the single line's units expected against found
  const std::optional<tasks::roster::Roster>& roster() const { return roster_; }
  // the single-line discovery's latest progress
  const std::optional<session::DiscoverProgress>& discovering() const { return discovering_; }
  // when the line was last discovered
  const OptionalTime& searched_at() const { return searched_at_; }

  // --- what the views ask of the engine, only ever through the model
  void stop_discovery();
  void cancel_snapshot();

  // --- sidebar rows and selection
  void list_found(const std::vector<std::string>& uids);

  // --- discovery and reading units
  QCoro::Task<> discover(bool fresh);
  QCoro::Task<> discover(std::shared_ptr<client::RigConnection> rig, bool fresh);
  void rediscover();
  QCoro::Task<> snapshot(std::string uid);
  // The same read, finishing `answered` once the line has answered it (read
  // or failed) and before its snapshot is taken in: a pass asks its next
  // unit of the line then, while this unit's records follow. Finished
  // however the read ends. `ahead` is what the read holds when the pass asks
  // it ahead of its turn (client::ReadAhead): false when the line left it
  // unread, which leaves the unit's readings as they were before it was asked.
  // `settled` is finished once the unit read has settled (take_in), before
  // the line is looked at again; left to the caller when it never is.
  QCoro::Task<bool> snapshot(std::string uid, std::shared_ptr<QPromise<void>> answered, client::ReadAhead ahead,
                             std::shared_ptr<QPromise<void>> settled);
  void take_snapshot();
  void scan_all();
  // A pass over every unit follows (the scripted run's scan): discovery
  // leaves the selected unit to it instead of reading it first, so the pass
  // reads and files each unit once. The next `scan_all` takes it back.
  void expect_pass() { pass_expected_ = true; }
  bool pass_expected() const { return pass_expected_; }
  void stop_scan();
  // A pass over many units (a scan of all, the rig sheet's reading of every
  // unit) begins, not stopped, and ends: the readings say a scan runs.
  void begin_pass();
  void end_pass();
  // Set once the pass begun last is told to stop (`stop_scan`), from then on:
  // what its reads asked ahead of their turn hold (client::ReadAhead::stopped).
  std::shared_ptr<const std::atomic<bool>> pass_stopped() const { return pass_stopped_; }
  void stop_reading();
  void cancel_reads();
  void read_left_alone();
  void set_chosen(const std::vector<std::string>& uids, bool chosen);
  void set_chosen_universe(std::uint16_t universe, bool chosen);

  // A read still waiting on a line let go ends unseen.
  void forget_read_turns() { read_turns_.clear(); }

 Q_SIGNALS:
  void unresolved_changed();
  void roster_changed();
  void discovering_changed();
  void searched_at_changed();
  // A discovery of the line found its units: told before their rows are
  // made, each time, even at the same time as the last.
  void line_searched();
  // What discovery found lit, told once it has asked every unit found.
  void lit_found(const std::set<std::string>& lit);
  // Discovery asks the line to put out a unit's identify (told as it
  // asks: the line runs its switches in the order they were asked).
  void identify_putting_out(const std::string& uid);
  // The line answered the put-out, `out` when it put the unit out: told as
  // it answers, so the lit set shows it out at once, not only once every
  // unit was asked. One that failed says nothing of the light.
  void identify_put_out(const std::string& uid, bool out);
  // Units were chosen or left alone (`set_chosen`), told once the engine
  // has them.
  void chosen_set(const std::vector<std::string>& uids, bool chosen);

 private:
  // The writers of the fields above: this model's alone (tests through
  // their own TestAccess).
  friend struct TestAccess;
  void set_unresolved(const std::vector<findings::assess::UnresolvedUid>& value) {
    if (store_changed(unresolved_, value)) Q_EMIT unresolved_changed();
  }
  void set_roster(const std::optional<tasks::roster::Roster>& value) {
    if (store_changed(roster_, value)) Q_EMIT roster_changed();
  }
  void set_discovering(const std::optional<session::DiscoverProgress>& value) {
    if (store_changed(discovering_, value)) Q_EMIT discovering_changed();
  }
  void set_searched_at(const OptionalTime& value) {
    if (store_changed(searched_at_, value)) Q_EMIT searched_at_changed();
  }

  // After a read: whether its snapshot was filed, into `Readings::not_filed`
  // and, when it was not, the application log.
  void note_filing(const std::string& uid, std::optional<std::string> not_filed);
  // Runs the followers of `step` for a read of `uid` in turn; false once
  // the line went meanwhile.
  QCoro::Task<bool> follow_read(AfterRead step, std::string uid, Snapshot taken, LineClientPtr line,
                                ModelGuard guard);
  // Runs the followers of `steps` at once (each asks its line at once) and
  // waits for them all; false once the line went meanwhile; the first
  // failure rethrown once all have ended.
  QCoro::Task<bool> follow_reads_together(std::vector<AfterRead> steps, std::string uid, Snapshot taken,
                                          LineClientPtr line, ModelGuard guard);

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/reading/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  CoreActions& actions_;
  const CoreFacts& facts_;
  Readings& readings_;
  std::vector<std::pair<AfterRead, ReadFollower>> read_followers_;
  // The turn of each unit's read in progress (src/reading/): a read that
  // ends, or a stop of it, touches only its own turn, never a later read of
  // the same unit.
  std::map<std::string, std::uint64_t> read_turns_;
  std::uint64_t next_read_turn_ = 0;
  bool pass_expected_ = false;
  // kReadsAhead; a test's 0 asks each read once the one before is answered,
  // as passes did before they read ahead (set_reads_ahead).
  std::size_t reads_ahead_ = kReadsAhead;
  void set_reads_ahead(std::size_t reads) { reads_ahead_ = reads; }
  std::shared_ptr<std::atomic<bool>> pass_stopped_ = std::make_shared<std::atomic<bool>>(false);
  std::vector<findings::assess::UnresolvedUid> unresolved_;
  std::optional<tasks::roster::Roster> roster_;
  std::optional<session::DiscoverProgress> discovering_;
  OptionalTime searched_at_;
};

}  // namespace veltrix::appmodel
