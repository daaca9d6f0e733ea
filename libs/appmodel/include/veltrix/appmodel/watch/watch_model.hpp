#pragma once
// WatchModel: watching the line: the presence watch and the line state rolled up from its units.
// Owned by the application model and reached through it (`model.watch_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/appmodel/watch/patch.hpp"
#include "veltrix/appmodel/watch/rollup.hpp"
#include "veltrix/appmodel/watch/unit_tallies.hpp"
#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"
#include "veltrix/findings/line/line_edits_in_turn.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/tasks/roster/roster.hpp"

namespace veltrix::appmodel {

class CoreActions;
class CoreFacts;
class KnowledgeModel;
struct LineLetGo;
class LineMonitorState;
class ReadingModel;
class Readings;

using TimesByUid = std::map<std::string, std::chrono::system_clock::time_point>;

class WatchModel final : public QObject {
  Q_OBJECT

 public:
  // The presence watch acts through the core's actions and reads its facts, the readings, the
  // reading model and the knowledge model (whose complaints it asks again with the line's
  // findings), all made before it and kept for the core's life; it looks at the line again
  // after each read the reading model makes.
  WatchModel(CoreActions& actions, const CoreFacts& facts, const Readings& readings,
             ReadingModel& reading, KnowledgeModel& knowledge)
      : actions_(actions), facts_(facts), readings_(readings), reading_(reading),
        knowledge_(knowledge), tallies_(read_of(), left_alone_of()) {
    follow_units();
    follow_line_let_go();
    follow_reading(reading);
  }

  // Where the line monitor's record is, for the units' problem marks and
  // the rollups (a unit silent on a running line monitor): given by the
  // monitor model when it is made, after this one; none until then.
  using LineMonitorRecord = std::function<std::shared_ptr<LineMonitorState>()>;
  void follow_line_monitor(LineMonitorRecord record) { line_monitor_ = std::move(record); }

  // since when each silent unit has not answered
  const TimesByUid& silent_since() const { return silent_since_; }
  // the presence watch's interval, never shorter than kShortestPresenceEvery
  static constexpr std::chrono::milliseconds kShortestPresenceEvery{1000};
  const std::chrono::milliseconds& presence_every() const { return presence_every_; }
  // the presence watch
  const std::optional<TaskHandle>& presence_watch() const { return presence_watch_; }
  // findings over the single line's units, as the last refresh of the line found them
  // The count of changes of line_findings() so far: each change takes it one
  // further, and one taken by splices alone is told by line_findings_spliced.
  std::uint64_t line_findings_revision() const { return line_findings_revision_; }
  const findings::line::LineFindingRows& line_findings() const {
    return line_findings_;
  }

  // --- presence watch
  // Probes the chosen units every presence_every while the line is idle and
  // `client` is still the model's line; ends when cancelled or the model goes.
  void watch_presence(LineClientPtr client);
  // The interval asked for (a scripted run's VELTRIX_AUTO_PRESENCE): it
  // takes effect after the watch's current wait.
  void choose_presence_every(std::chrono::milliseconds every) { set_presence_every(every); }
  // Since when the unit has not answered; none while it answers as far as the
  // model knows, or once it was read after it fell silent.
  OptionalTime not_answering(const std::string& uid) const;

  // --- line state, rollups, knowledge and complaints
  // A universe line's units in line order (by patch, unpatched last, then
  // UID), as the model keeps them: valid until the units or their readings next change.
  const std::vector<Fixture>& fixtures_in(const UniverseLine& line) const;
  // A number that stays the same while fixtures_in(line) lists the same
  // UIDs in the same order: a read that leaves a unit in its place keeps it.
  std::uint64_t fixtures_in_revision(const UniverseLine& line) const;
  // The unit's patch ranges from its snapshot, else from its identity.
  std::vector<PatchRange> patch(const Fixture& unit) const;
  std::optional<std::string> patch_label(const Fixture& unit) const;
  std::optional<std::string> patch_note(const Fixture& unit) const;
  bool has_problem(const Fixture& unit) const;
  // A universe line's problem count, its units' marks kept per universe as
  // they are read (counted anew while a line monitor runs).
  std::size_t problems_in(const UniverseLine& line) const;
  // Of a universe line's units (fixtures_in), those not left alone.
  std::size_t units_chosen_in(const UniverseLine& line) const;
  // The worst severity of a line's units and findings; none when nothing contributed.
  OptionalSeverity rollup(const std::vector<Fixture>& units,
                          const findings::line::LineFindingRows& findings,
                          const std::vector<findings::assess::UnresolvedUid>& unresolved,
                          const std::optional<tasks::roster::Roster>& roster, bool twins,
                          std::optional<std::uint16_t> universe) const;
  // The same of the single line and of a universe line, their units' part
  // kept per universe as problems_in's is.
  OptionalSeverity line_rollup() const;
  OptionalSeverity rollup(const UniverseLine& line) const;
  QCoro::Task<> refresh_line();
  // The same after `uid` was read: on a rig, only the universe line that
  // lists it (every line when none does); its findings are that line's alone.
  QCoro::Task<> refresh_line_after(std::string uid);
  // Whether nothing else holds the single line, so the presence watch may
  // probe it: the first thing found holding it, none while it is idle.
  // Anything running on the line (a user action, reads, a monitor, a walk,
  // held DMX output, an assistant driving or monitoring) and any open sheet
  // that works on the line holds it, even while the technician only looks at
  // the sheet. Tested in this order: "busy", "scanning", "reading",
  // "monitor", "line monitor", "identify walk", "channel walk", "sweep",
  // "dmx sheet", "dmx hold", "load test", "finish", "config edit",
  // "line plan", "label edit", "template", "assistant driving",
  // "assistant monitoring".
  std::optional<std::string_view> line_holder() const;

 Q_SIGNALS:
  void silent_since_changed();
  void presence_every_changed();
  void presence_watch_changed();
  void line_findings_changed();
  // The line's findings went from revision `from` to `from + 1` by `splices`
  // (in ascending `at` of the list before, within its bounds), their rows
  // put in shared with the list, never copied; said before
  // line_findings_changed. A change of the whole list says this not.
  void line_findings_spliced(std::uint64_t from,
                             const std::vector<findings::line::LineFindingRows::Splice>& splices);

 private:
  // The writers of the fields above: this model's alone (tests through
  // their own TestAccess).
  friend struct TestAccess;
  void set_presence_every(const std::chrono::milliseconds& value) {
    if (store_changed(presence_every_, std::max(value, kShortestPresenceEvery)))
      Q_EMIT presence_every_changed();
  }
  void set_silent_since(const TimesByUid& value) {
    if (store_changed(silent_since_, value)) Q_EMIT silent_since_changed();
  }
  void set_presence_watch(const std::optional<TaskHandle>& value) {
    if (store_changed(presence_watch_, value)) Q_EMIT presence_watch_changed();
  }
  void set_line_findings(std::vector<findings::line::LineFinding> value) {
    line_findings_version_ = 0;  // a list no edit follows
    line_edits_ahead_.drop();
    if (line_findings_ == value) return;
    line_findings_ = findings::line::LineFindingRows(std::move(value));
    ++line_findings_revision_;
    Q_EMIT line_findings_changed();
  }
  // The line client's answer taken in, its changed rows alone when it is an
  // edit; whether it applied (false: not an edit of the list held).
  bool edit_line_findings(findings::line::LineFindingsEdit edit) { return answer_line_findings(std::move(edit), false); }
  // The same with `others_out` (another ask's answer is still to come), an edit of a list
  // newer than the one held is kept until the answer it follows comes (two
  // answers taken in crossed: one that waited on the event loop came after
  // one answered at once), then taken in after it.
  bool answer_line_findings(findings::line::LineFindingsEdit edit, bool others_out) {
    return line_edits_ahead_.answer(
        std::move(edit), others_out, [this] { return line_findings_version_; },
        [this](findings::line::LineFindingsEdit next) { take_line_findings_edit(std::move(next)); });
  }
  // Whether answers wait for one that is still to come (see edit_line_findings).
  bool line_edits_ahead() const { return line_edits_ahead_.waiting(); }
  void drop_line_edits_ahead() { line_edits_ahead_.drop(); }
  // An edit of the list held taken in (edit.applies_to the version held).
  void take_line_findings_edit(findings::line::LineFindingsEdit edit) {
    line_findings_version_ = edit.version;
    if (edit.whole) {
      if (findings::line::apply(line_findings_, std::move(edit))) {
        ++line_findings_revision_;
        Q_EMIT line_findings_changed();
      }
      return;
    }
    // Those who show the list are told the splices, within the list's
    // bounds, with the rows they put in as the list now holds them: a read
    // on a crowded line puts in hundreds, and a copy of each for the views
    // cost the GUI thread more than the edit itself.
    std::vector<findings::line::LineFindingRows::Splice> told;
    told.reserve(edit.splices.size());
    const std::size_t before = line_findings_.size();
    for (const auto& splice : edit.splices) {
      const std::size_t at = std::min(splice.at, before);
      told.push_back({at, std::min(splice.removed, before - at), {}});
      told.back().inserted.resize(splice.inserted.size());
    }
    if (findings::line::apply(line_findings_, std::move(edit))) {
      std::ptrdiff_t by = 0;
      for (auto& splice : told) {
        const std::size_t now_at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(splice.at) + by);
        for (std::size_t k = 0; k < splice.inserted.size(); ++k) splice.inserted[k] = line_findings_.row(now_at + k);
        by += static_cast<std::ptrdiff_t>(splice.inserted.size()) - static_cast<std::ptrdiff_t>(splice.removed);
      }
      Q_EMIT line_findings_spliced(line_findings_revision_++, told);
      Q_EMIT line_findings_changed();
    }
  }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/watch/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // Follows the reading model's reads, discoveries and choices (in
  // src/watch/follow_reading.cpp).
  void follow_reading(ReadingModel& reading);
  std::shared_ptr<LineMonitorState> line_monitor() const;
  // The tallies told of the units' readings, the list and those left alone
  // (src/watch/line_state.cpp).
  UnitTallies::ReadOf read_of() const;
  UnitTallies::LeftAloneOf left_alone_of() const;
  void follow_units();
  // How many units of `universe` are marked, and the rollup of a line on
  // it: from the kept tally, or (a line monitor running) each unit marked anew.
  std::size_t marked_on(std::optional<std::uint16_t> universe) const;
  OptionalSeverity rollup_on(std::optional<std::uint16_t> universe, const findings::line::LineFindingRows& findings,
                             const std::vector<findings::assess::UnresolvedUid>& unresolved,
                             const std::optional<tasks::roster::Roster>& roster, bool twins) const;
  // The line's units the watch asks about (every unit less those left
  // alone), laid out again only once the units or those left alone change:
  // each read asks about the whole line.
  const std::vector<std::string>& line_chosen();
  CoreActions& actions_;
  const CoreFacts& facts_;
  const Readings& readings_;
  ReadingModel& reading_;
  KnowledgeModel& knowledge_;
  LineMonitorRecord line_monitor_;
  // Each universe's tally of its units, asked by the const counts above.
  mutable UnitTallies tallies_;
  TimesByUid silent_since_;
  std::chrono::milliseconds presence_every_{std::chrono::seconds(30)};
  std::optional<TaskHandle> presence_watch_;
  // Held by pointer: an edit of a crowded line's list moves its rows' pointers alone.
  findings::line::LineFindingRows line_findings_;
  std::uint64_t line_findings_version_ = 0;  // of line_findings_, as the line client answered it
  std::uint64_t line_findings_revision_ = 0;  // of line_findings_, as its watchers count its changes
  // Answers come before the one they follow, taken in in turn.
  findings::line::LineEditsInTurn line_edits_ahead_;
  std::optional<std::vector<std::string>> line_chosen_;  // see line_chosen()
  // The asks of the line's findings not answered yet (shared: an ask given
  // up as the model goes counts itself off).
  std::shared_ptr<std::size_t> line_asks_out_ = std::make_shared<std::size_t>(0);
  // The single line's asks of its findings by the refreshes
  // (src/watch/line_state.cpp): the one out, and the one to follow it once
  // it is answered, which every refresh coming meanwhile waits on.
  struct LineAsk {
    QPromise<void> done;
    LineAsk() { done.start(); }
    void finish() {
      if (!done.future().isFinished()) done.finish();
    }
  };
  struct LineAskEnds;
  std::shared_ptr<LineAsk> line_ask_out_;
  std::shared_ptr<LineAsk> line_ask_next_;
  // False: each refresh asks at once, whatever is out, its answer taken in
  // in turn (line_edits_ahead_), as a rig's universes are asked; a test's
  // oracle for the asks shared (set_line_asks_shared).
  bool line_asks_shared_ = true;
  void set_line_asks_shared(bool shared) { line_asks_shared_ = shared; }
};

}  // namespace veltrix::appmodel
