// The line's state as the sidebar marks it: units in line order, their
// patches, problem marks and counts, the lines' worst severities, the units
// sharing a line, and the refresh of the line's findings after units change.

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/line/watch_line.hpp"

namespace veltrix::appmodel {

namespace {

const findings::snapshot::DiagnosticSnapshot* snapshot_of(const SnapshotsByUid& snapshots,
                                                             const std::string& uid) {
  auto at = snapshots.find(uid);
  return at == snapshots.end() ? nullptr : at->second.get();
}

const UniverseLine* line_of(const std::vector<UniverseLine>& lines,
                            std::optional<std::uint16_t> universe) {
  if (!universe) return nullptr;
  auto at = std::find_if(lines.begin(), lines.end(),
                         [&](const UniverseLine& line) { return line.universe == *universe; });
  return at == lines.end() ? nullptr : &*at;
}

}  // namespace

const std::vector<Fixture>& WatchModel::fixtures_in(const UniverseLine& line) const {
  return actions_.units_on(line.universe);
}

std::uint64_t WatchModel::fixtures_in_revision(const UniverseLine& line) const {
  return actions_.units_on_revision(line.universe);
}

std::vector<PatchRange> WatchModel::patch(const Fixture& unit) const {
  return appmodel::patch(snapshot_of(readings_.snapshots(), unit.uid), unit.identity);
}

std::optional<std::string> WatchModel::patch_label(const Fixture& unit) const {
  return appmodel::patch_label(patch(unit));
}

std::optional<std::string> WatchModel::patch_note(const Fixture& unit) const {
  return appmodel::patch_note(snapshot_of(readings_.snapshots(), unit.uid));
}

namespace {

// Marks the units of one universe after another, each universe's named
// units gathered once (has_problem for each unit, asked of many).
class Marker {
 public:
  Marker(const SnapshotsByUid& snapshots, const CoreFacts& facts, std::shared_ptr<LineMonitorState> watch)
      : snapshots_(snapshots), facts_(facts), watch_(std::move(watch)) {}

  bool has_problem(const Fixture& unit) {
    ProblemInputs in;
    if (const auto* read = snapshot_of(snapshots_, unit.uid)) in.read = read->rollup;
    in.monitor_silent = watch_ && watch_->running() &&
                        std::find(watch_->uids.begin(), watch_->uids.end(), unit.uid) != watch_->uids.end() &&
                        !watch_->answering(unit.uid);
    if (!named_ || named_universe_ != unit.universe) {
      const UniverseLine* line = line_of(facts_.universes(), unit.universe);
      named_.emplace(line ? &line->line_findings : nullptr, facts_.across());
      named_universe_ = unit.universe;
    }
    return appmodel::has_problem(unit.uid, in, *named_);
  }

 private:
  const SnapshotsByUid& snapshots_;
  const CoreFacts& facts_;
  std::shared_ptr<LineMonitorState> watch_;
  std::optional<NamedUnits> named_;
  std::optional<std::uint16_t> named_universe_;
};

}  // namespace

bool WatchModel::has_problem(const Fixture& unit) const {
  ProblemInputs in;
  if (const auto* read = snapshot_of(readings_.snapshots(), unit.uid))
    in.read = read->rollup;
  const std::shared_ptr<LineMonitorState> watch = line_monitor();
  in.monitor_silent =
      watch && watch->running() &&
      std::find(watch->uids.begin(), watch->uids.end(), unit.uid) != watch->uids.end() &&
      !watch->answering(unit.uid);
  if (const UniverseLine* line = line_of(facts_.universes(), unit.universe))
    in.line_findings = &line->line_findings;
  in.across = facts_.across();
  return appmodel::has_problem(unit.uid, in);
}

UnitTallies::ReadOf WatchModel::read_of() const {
  return [this](const std::string& uid) -> OptionalSeverity {
    if (const auto* read = snapshot_of(readings_.snapshots(), uid)) return read->rollup;
    return std::nullopt;
  };
}

UnitTallies::LeftAloneOf WatchModel::left_alone_of() const {
  return [this](const std::string& uid) { return readings_.left_alone().contains(uid); };
}

void WatchModel::follow_units() {
  connect(&readings_, &Readings::snapshot_changed, this, [this](const std::string& uid) { tallies_.unit_changed(uid); });
  connect(&readings_, &Readings::left_alone_changed, this, [this] { tallies_.all_changed(); });
  connect(&facts_, &CoreFacts::fixtures_changed, this, [this] { tallies_.all_changed(); });
}

std::size_t WatchModel::marked_on(std::optional<std::uint16_t> universe) const {
  const std::vector<Fixture>& units = actions_.units_on(universe);
  const std::shared_ptr<LineMonitorState> watch = line_monitor();
  if (watch && watch->running()) {
    // Who the monitor hears changes at each poll; its units are marked anew.
    Marker marker(readings_.snapshots(), facts_, watch);
    return static_cast<std::size_t>(
        std::count_if(units.begin(), units.end(), [&](const Fixture& unit) { return marker.has_problem(unit); }));
  }
  const UniverseLine* line = line_of(facts_.universes(), universe);
  return tallies_.of(units, universe).marked(NamedUnits(line ? &line->line_findings : nullptr, facts_.across()));
}

std::size_t WatchModel::problems_in(const UniverseLine& line) const {
  return problem_count(marked_on(line.universe), line.unresolved, line.roster, line.twins.size(),
                       line.error.has_value());
}

std::size_t WatchModel::units_chosen_in(const UniverseLine& line) const {
  return tallies_.of(fixtures_in(line), line.universe).chosen;
}

OptionalSeverity WatchModel::rollup_on(std::optional<std::uint16_t> universe,
                                       const findings::line::LineFindingRows& findings,
                                       const std::vector<findings::assess::UnresolvedUid>& unresolved,
                                       const std::optional<tasks::roster::Roster>& roster, bool twins) const {
  const std::vector<Fixture>& units = actions_.units_on(universe);
  const std::shared_ptr<LineMonitorState> watch = line_monitor();
  if (watch && watch->running()) return rollup(units, findings, unresolved, roster, twins, universe);
  // The units stand in as one mark: their worst reading, and a problem if any is marked.
  const UnitMark mark{tallies_.of(units, universe).worst_read(), marked_on(universe) > 0};
  return appmodel::rollup({std::span(&mark, 1), findings, unresolved, roster, twins, false});
}

OptionalSeverity WatchModel::rollup(
    const std::vector<Fixture>& units, const findings::line::LineFindingRows& findings,
    const std::vector<findings::assess::UnresolvedUid>& unresolved,
    const std::optional<tasks::roster::Roster>& roster, bool twins,
    std::optional<std::uint16_t> universe) const {
  std::vector<UnitMark> marks;
  marks.reserve(units.size());
  Marker marker(readings_.snapshots(), facts_, line_monitor());
  for (const Fixture& unit : units) {
    UnitMark mark;
    if (const auto* read = snapshot_of(readings_.snapshots(), unit.uid))
      mark.read = read->rollup;
    mark.problem = marker.has_problem(unit);
    marks.push_back(mark);
  }
  const std::shared_ptr<LineMonitorState> watch = line_monitor();
  bool silent =
      watch && watch->running() && watch->universe == universe && !watch->silent_now().empty();
  return appmodel::rollup({marks, findings, unresolved, roster, twins, silent});
}

OptionalSeverity WatchModel::line_rollup() const {
  return rollup_on(std::nullopt, line_findings(), reading_.unresolved(), reading_.roster(), false);
}

OptionalSeverity WatchModel::rollup(const UniverseLine& line) const {
  return rollup_on(line.universe, line.line_findings, line.unresolved, line.roster, !line.twins.empty());
}

QCoro::Task<> WatchModel::refresh_line() {
  auto refreshing = refresh_line_after(std::string());
  co_await refreshing;
}

namespace {

// An ask of the line's findings counted out until it is answered or given up.
struct AskOut {
  std::shared_ptr<std::size_t> out;
  explicit AskOut(std::shared_ptr<std::size_t> count) : out(std::move(count)) { ++*out; }
  ~AskOut() { --*out; }
  AskOut(const AskOut&) = delete;
  AskOut& operator=(const AskOut&) = delete;
};

// The version an ask holds: while another is out, the one held now is not
// the one its answer leaves, so the ask is for an edit of whatever that
// answer gives (answers come in the order asked; an edit whose base is not
// the list held then is asked again whole, as any is).
std::uint64_t version_to_ask(bool whole, std::uint64_t held, std::size_t out) {
  if (whole) return 0;
  return out > 0 ? findings::line::LineFindingsEdit::kAfterLastAnswer : held;
}

}  // namespace

// An ask of the single line's findings ends, however its refresh ends: the
// refreshes that wait on it go on, and it is no longer the one out.
struct WatchModel::LineAskEnds {
  QPointer<WatchModel> watch;
  std::shared_ptr<LineAsk> ask;
  LineAskEnds(WatchModel* model, std::shared_ptr<LineAsk> asked) : watch(model), ask(std::move(asked)) {}
  LineAskEnds(const LineAskEnds&) = delete;
  LineAskEnds& operator=(const LineAskEnds&) = delete;
  ~LineAskEnds() {
    if (watch) {
      if (watch->line_ask_out_ == ask) watch->line_ask_out_.reset();
      if (watch->line_ask_next_ == ask) watch->line_ask_next_.reset();
    }
    ask->finish();
  }
};

QCoro::Task<> WatchModel::refresh_line_after(std::string uid) {
  LineOf<client::WatchLine> line = actions_.client();
  if (!line) co_return;
  ModelGuard held = actions_.guard();
  if (!actions_.rig_connection()) {
    // While an ask is out, a refresh waits for the one to follow it, shared
    // by every refresh that comes meanwhile: asked once the one out is
    // answered, it holds all their reads. A crowded line answers a read
    // while the findings of the one before are still worked out, and each
    // answer taken in splices the whole list (the watch's, the views').
    if (std::shared_ptr<LineAsk> following = line_asks_shared_ ? line_ask_next_ : nullptr) {
      auto answered = heard_while(held, following->done.future());
      const std::optional<Heard<void>> heard = co_await answered;
      if (!heard) co_return;
    } else {
      auto ask = std::make_shared<LineAsk>();
      const LineAskEnds ends(this, ask);
      if (std::shared_ptr<LineAsk> out = line_asks_shared_ ? line_ask_out_ : nullptr) {
        line_ask_next_ = ask;
        auto answered = heard_while(held, out->done.future());
        const std::optional<Heard<void>> heard = co_await answered;
        if (!heard) co_return;
        if (line_ask_next_ == ask) line_ask_next_.reset();
      }
      line_ask_out_ = ask;
      // Asked as an edit of the list held; an answer that is no edit of it
      // (another refresh took one in between) is asked again whole.
      for (bool whole : {false, true}) {
        const std::uint64_t version = version_to_ask(whole, line_findings_version_, *line_asks_out_);
        // Findings that do not read stay as they were; nothing is reported.
        bool taken = true;
        {
          const AskOut out(line_asks_out_);
          auto findings = heard_while(held, line->line_findings_edit(line_chosen(), version));
          auto found = co_await findings;
          if (!found) co_return;
          if (found->answer) taken = answer_line_findings(std::move(*found->answer), *line_asks_out_ > 1);
        }
        if (!taken) continue;
        // Answers kept for one that no ask still out can bring (it did not
        // read, or never came): the list is asked whole.
        if (whole || !line_edits_ahead() || *line_asks_out_ > 0) break;
        drop_line_edits_ahead();
      }
    }
  } else {
    // The universes to look at, as they stand now (their numbers and units
    // only: the lines' findings are not copied).
    struct Began {
      std::uint16_t universe;
      std::vector<std::string> uids;
    };
    const auto lists = [&](const UniverseLine& line) {
      return std::find(line.uids.begin(), line.uids.end(), uid) != line.uids.end();
    };
    const auto& lines = facts_.universes();
    const bool one = !uid.empty() && std::any_of(lines.begin(), lines.end(), lists);
    std::vector<Began> began;
    for (const UniverseLine& line : lines)
      if (!one || lists(line)) began.push_back({line.universe, line.uids});
    for (const Began& was : began) {
      const std::vector<std::string> chosen = readings_.chosen(was.uids);
      for (bool whole : {false, true}) {
        // Matched by number, its version as it stands now: the lines may
        // have been rebuilt meanwhile.
        const auto now = std::find_if(facts_.universes().begin(), facts_.universes().end(),
                                      [&](const UniverseLine& line) { return line.universe == was.universe; });
        const std::uint64_t version = version_to_ask(
            whole || now == facts_.universes().end(), now == facts_.universes().end() ? 0 : now->line_findings_version,
            *line_asks_out_);
        // Taken in the order they follow on, as the single line's are.
        bool taken = true;
        {
          const AskOut out(line_asks_out_);
          auto more_findings = heard_while(held, line->line_findings_edit(chosen, version));
          auto found = co_await more_findings;
          if (!found) co_return;
          if (found->answer)
            taken = actions_.edit_line_findings_of(was.universe, std::move(*found->answer), *line_asks_out_ > 1);
        }
        if (!taken) continue;
        // Answers kept for one that no ask still out can bring: the line is asked whole.
        if (whole || !actions_.line_edits_waiting(was.universe) || *line_asks_out_ > 0) break;
        actions_.drop_line_edits_of(was.universe);
      }
    }
  }
  // A unit with no complaint and no reading of one has nothing to read again.
  const std::vector<std::string> complained = knowledge_.complaints_to_read_again();
  for (const std::string& unit : complained) {
    auto reading = answer_while(held, knowledge_.refresh_complaint(unit));
    std::optional<bool> read = co_await reading;
    if (!read) co_return;
  }
}

}  // namespace veltrix::appmodel
