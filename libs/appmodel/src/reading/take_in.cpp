// The one door of a unit's new snapshot: a read, an assistant's scan, a
// finished repair and a monitor's baseline all write it here, and each is
// followed by the steps its route names below. A feature that keeps
// something of a fresh snapshot follows a step once (`follow_reads`) and is
// reached from every route that runs that step.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>
#include <algorithm>
#include <array>
#include <span>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

namespace {

using AfterRead = ReadingModel::AfterRead;
using SnapshotFrom = ReadingModel::SnapshotFrom;

// A route's steps: the followers of one step, or the door's own writes of
// the unit's row (`Row`) and the end of its settling (`Settles`).
enum class Step { Records, Identify, Export, Matches, Complaint, Row, Settles, Line };

// What each route runs, in its order.
// - A read settles the unit once its records, export and matches are in,
//   before the line is looked at again; its row stands from discovery.
// - An assistant's scan fetches the complaint a unit lacks first, adds the
//   unit's row when the list lacks it (or takes its new identity), looks at
//   the line, and asks the export last; its quirks and matches are not read.
// - A finished repair takes the closing snapshot's identity into the row
//   it has, then the export, then the line.
// - A monitor's baseline asks the export again and looks at the line.
constexpr std::array kRead{Step::Records, Step::Identify, Step::Export,  Step::Matches,
                           Step::Complaint, Step::Settles, Step::Line};
constexpr std::array kAssistantScan{Step::Complaint, Step::Identify, Step::Row, Step::Line,
                                    Step::Export};
constexpr std::array kFinishedRepair{Step::Identify, Step::Row, Step::Export, Step::Line};
constexpr std::array kMonitor{Step::Export, Step::Line};

std::span<const Step> route_of(SnapshotFrom from) {
  switch (from) {
    case SnapshotFrom::Read: return kRead;
    case SnapshotFrom::AssistantScan: return kAssistantScan;
    case SnapshotFrom::FinishedRepair: return kFinishedRepair;
    case SnapshotFrom::Monitor: return kMonitor;
  }
  return {};
}

AfterRead followed(Step step) {
  switch (step) {
    case Step::Records: return AfterRead::Records;
    case Step::Identify: return AfterRead::Identify;
    case Step::Export: return AfterRead::Export;
    case Step::Matches: return AfterRead::Matches;
    case Step::Complaint: return AfterRead::Complaint;
    default: return AfterRead::Line;
  }
}

// Steps whose followers are asked together when they stand side by side in
// a route (a read's export, GDTF match and complaint): each asks its line
// at once and none reads what another writes. The line answers them in the
// order asked, so what they write lands in the route's order still; only
// the turns between them, each waiting for the line's answer to reach the
// window, go.
bool asked_together(Step step) {
  return step == Step::Export || step == Step::Matches || step == Step::Complaint;
}

// Only an assistant's scan brings a unit the list may lack; the others
// update the row the unit has.
void take_row(std::vector<Fixture>& rows, const std::string& uid, const Snapshot& taken,
              SnapshotFrom from, std::optional<std::uint16_t> universe) {
  auto row = std::find_if(rows.begin(), rows.end(), [&](const Fixture& f) { return f.uid == uid; });
  if (row != rows.end())
    row->identity = taken->identity;
  else if (from == SnapshotFrom::AssistantScan)
    rows.push_back(Fixture{uid, taken->identity, universe});
}

}  // namespace

QCoro::Task<bool> ReadingModel::take_in(std::string uid, Snapshot taken, LineClientPtr line,
                                        SnapshotFrom from, std::optional<std::uint16_t> universe,
                                        std::shared_ptr<QPromise<void>> told_settled) {
  ModelGuard guard = actions_.guard();
  const std::span<const Step> steps = route_of(from);
  const bool settles = std::find(steps.begin(), steps.end(), Step::Settles) != steps.end();
  // The unit's records follow its snapshot, each in a turn of its own: it
  // settles at its route's step, or when the route ends before.
  if (settles) readings_.set_settling(with(readings_.settling(), uid));
  struct Settled {
    QPointer<Readings> readings;
    std::string uid;
    bool done = false;
    std::shared_ptr<QPromise<void>> told;
    void operator()() {
      if (!done) {
        done = true;
        if (readings) readings->set_settling(without(readings->settling(), uid));
      }
      if (told && !told->future().isFinished()) told->finish();
      told.reset();
    }
    ~Settled() { (*this)(); }
  } settled{QPointer<Readings>(&readings_), uid, !settles, std::move(told_settled)};
  readings_.set_snapshot(uid, taken);
  for (std::size_t at = 0; at < steps.size(); ++at) {
    const Step step = steps[at];
    if (asked_together(step) && at + 1 < steps.size() && asked_together(steps[at + 1])) {
      std::vector<AfterRead> together;
      for (; at < steps.size() && asked_together(steps[at]); ++at) together.push_back(followed(steps[at]));
      --at;
      auto following = follow_reads_together(std::move(together), uid, taken, line, guard);
      if (!co_await following) co_return false;
    } else if (step == Step::Settles) {
      settled();
    } else if (step == Step::Row) {
      if (!taken) continue;
      std::vector<Fixture> rows = facts_.fixtures();
      take_row(rows, uid, taken, from, universe);
      actions_.set_fixtures(rows);
    } else {
      auto following = follow_read(followed(step), uid, taken, line, guard);
      if (!co_await following) co_return false;
    }
  }
  co_return true;
}

QCoro::Task<bool> ReadingModel::take_in_baselines(Baselines baselines,
                                                  std::optional<std::uint16_t> universe) {
  ModelGuard guard = actions_.guard();
  std::vector<Fixture> rows = facts_.fixtures();
  SnapshotsByUid snapshots_now = readings_.snapshots();
  // The readings the baselines replace are let go on a background thread:
  // a long line's snapshots take a while to free, and the list's first
  // look at the monitor comes in the same turn.
  std::vector<Snapshot> replaced;
  replaced.reserve(baselines.size());
  for (const auto& [uid, baseline] : baselines) {
    if (std::none_of(rows.begin(), rows.end(), [&](const Fixture& f) { return f.uid == uid; }))
      rows.push_back(Fixture{uid, baseline->identity, universe});
    Snapshot& now = snapshots_now[uid];
    if (now && now != baseline) replaced.push_back(std::move(now));
    now = baseline;
  }
  readings_.set_snapshots(snapshots_now);
  if (!replaced.empty())
    client::start_in_background([replaced = std::move(replaced)]() mutable { replaced.clear(); });
  actions_.set_fixtures(rows);
  auto following = follow_read(AfterRead::Line, {}, nullptr, nullptr, guard);
  co_return co_await following;
}

void ReadingModel::take_identity(const std::string& uid, const rdm::DeviceIdentity& identity) {
  std::vector<Fixture> rows = facts_.fixtures();
  for (Fixture& row : rows)
    if (row.uid == uid) {
      row.identity = identity;
      break;
    }
  actions_.set_fixtures(rows);
  if (auto stored = readings_.snapshots().find(uid);
      stored != readings_.snapshots().end() && stored->second) {
    auto updated = std::make_shared<findings::snapshot::DiagnosticSnapshot>(*stored->second);
    updated->identity = identity;
    readings_.set_snapshot(uid, Snapshot(std::move(updated)));
  }
}

void ReadingModel::show_readings_again() { Q_EMIT readings_.snapshots_changed(); }

}  // namespace veltrix::appmodel
