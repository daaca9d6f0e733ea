// The presence watch: while a single line is connected and nothing else
// holds it, the chosen units are asked every presence_every whether they
// still answer, and each unit that stopped is remembered with the moment the
// watch first noticed it.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/line/watch_line.hpp"

namespace veltrix::appmodel {

namespace {

// One cycle's probe: the chosen units of the line in list order and those of
// them already silent; none when the line is not the watch's, is held, or has
// no chosen unit.
struct Probe {
  std::vector<std::string> uids;
  std::vector<std::string> silent;
};

// What the loop reads besides the watch model: the core's actions and facts,
// the readings and the reading model, all of which outlive the watch model.
struct Sources {
  const CoreActions* actions;
  const CoreFacts* facts;
  const Readings* readings;
  const ReadingModel* reading;
};

std::optional<Probe> probe_for(const WatchModel& watch, const Sources& held,
                               const LineOf<client::WatchLine>& line) {
  if (held.actions->client() != line || watch.line_holder()) return std::nullopt;
  std::vector<std::string> all;
  for (const Fixture& unit : held.facts->fixtures()) all.push_back(unit.uid);
  Probe probe{held.readings->chosen(all), {}};
  if (probe.uids.empty()) return std::nullopt;
  for (const std::string& uid : probe.uids)
    if (watch.silent_since().contains(uid)) probe.silent.push_back(uid);
  return probe;
}

// `note_silent` writes the units silent now, the watch model's own write.
QCoro::Task<> presence_loop(QPointer<WatchModel> model, Sources held,
                            LineOf<client::WatchLine> line, std::shared_ptr<ModelClock> clock,
                            TaskHandle self, std::function<void(TimesByUid)> note_silent) {
  while (!self.cancelled()) {
    // The interval is read afresh before every wait; a binding set past the
    // setter's floor is floored here.
    if (!model) co_return;  // the watch ends with the model, letting its line go
    auto wait = sleep_for(self, *clock,
                          std::max(model->presence_every(), WatchModel::kShortestPresenceEvery));
    co_await wait;
    if (!model || self.cancelled()) co_return;
    std::optional<Probe> probe = probe_for(*model, held, line);
    if (!probe) continue;
    const OptionalTime searched = held.reading->searched_at();
    std::vector<session::Presence> answers;
    try {
      auto probing = answer_of(line->presence(probe->uids, probe->silent));
      answers = co_await probing;
    } catch (...) {
      continue;  // a failed probe is not reported; the next cycle asks again
    }
    if (!model || self.cancelled()) co_return;
    // Answers that straddle a new discovery, or arrive after the line
    // changed, are about units no longer listed: dropped.
    if (held.reading->searched_at() != searched || held.actions->client() != line) continue;
    TimesByUid silent = model->silent_since();
    const auto now = clock->now();
    for (const session::Presence& answer : answers) {
      const std::string uid = answer.uid.to_string();
      if (held.readings->left_alone().contains(uid)) continue;
      if (answer.answering)
        silent.erase(uid);
      else
        silent.emplace(uid, now);  // an earlier entry keeps its first moment
    }
    note_silent(silent);
  }
}

}  // namespace

void WatchModel::watch_presence(LineClientPtr client) {
  if (presence_watch()) presence_watch()->cancel();
  QPointer<WatchModel> model(this);
  auto clock = actions_.services().clock;
  Sources held{&actions_, &facts_, &readings_, &reading_};
  std::function<void(TimesByUid)> note_silent = [model](TimesByUid silent) {
    if (model) model->set_silent_since(silent);
  };
  TaskHandle watch = start_task([model, held, client, clock, note_silent](TaskHandle self) -> QCoro::Task<> {
    return presence_loop(model, held, client, clock, self, note_silent);
  });
  // The model going ends the wait at once, so the line is let go with it.
  QObject::connect(this, &QObject::destroyed, [watch] { watch.cancel(); });
  set_presence_watch(watch);
}

OptionalTime WatchModel::not_answering(const std::string& uid) const {
  auto entry = silent_since().find(uid);
  if (entry == silent_since().end()) return std::nullopt;
  auto read = readings_.snapshots().find(uid);
  if (read != readings_.snapshots().end() && read->second) {
    std::chrono::system_clock::time_point taken{
        std::chrono::milliseconds(read->second->taken_at_unix_ms)};
    if (taken > entry->second) return std::nullopt;  // read since it fell silent
  }
  return entry->second;
}

}  // namespace veltrix::appmodel
