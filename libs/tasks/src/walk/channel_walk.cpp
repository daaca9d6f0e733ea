/*
 * Builds the state of a channel walk from a plan or from its journal, and turns that state into
 * the record that gets filed. create starts fresh, while resume replays the journal lines in order
 * over the plan found in the first one. Levels shown, marks, and the levels still unseen at each
 * mark are kept apart, and record_at joins them by channel. finish ends the output before it makes
 * the record; interrupted makes one from the last journalled time without touching any output.
 */
#include "veltrix/tasks/walk/channel_walk.hpp"

#include <algorithm>
#include <utility>

#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::tasks::walk {

namespace {

// A plan may also list channels that are only rested. create and resume both refuse a plan made up
// of nothing else, as its record would have no channels.
bool walks_something(const WalkPlan& plan) {
  return std::any_of(plan.channels.begin(), plan.channels.end(),
                     [](const WalkChannel& c) { return c.walked(); });
}

}  // namespace

Result<ChannelWalk, WalkError> ChannelWalk::create(WalkPlan plan,
                                                   std::optional<std::uint64_t> about_unix_ms,
                                                   rdm::Clock& clock) {
  if (!walks_something(plan)) return WalkError::no_channels(plan.uid);
  ChannelWalk walk;
  walk.about_unix_ms = about_unix_ms;
  walk.plan = std::move(plan);
  walk.started_at_unix_ms = clock.unix_ms();
  return walk;
}

Result<ChannelWalk, WalkError> ChannelWalk::resume(std::span<const WalkJournalLine> lines) {
  // An empty journal and one that opens with another kind of line both leave this null, and both
  // are refused: without the plan, later lines have nothing to refer to.
  const StartedLine* opening = lines.empty() ? nullptr : std::get_if<StartedLine>(&lines.front());
  if (opening == nullptr) return WalkError::not_journal();
  const WalkStarted& started = opening->walk;
  if (!walks_something(started.plan)) return WalkError::no_channels(started.plan.uid);
  ChannelWalk walk;
  walk.about_unix_ms = started.about_unix_ms;
  walk.plan = started.plan;
  walk.started_at_unix_ms = started.started_at_unix_ms;
  walk.last_at_unix_ms = started.started_at_unix_ms;
  walk.full_frame = started.full_frame;
  for (const WalkJournalLine& line : lines.subspan(1)) {
    std::uint64_t at = 0;
    if (const auto* shown = std::get_if<ShownLine>(&line)) {
      // shown is a set, so a level journalled twice counts once.
      walk.shown.insert({shown->shown.channel, shown->shown.step});
      at = shown->shown.at_unix_ms;
    } else if (const auto* marked = std::get_if<MarkLine>(&line)) {
      const WalkMark& mark = marked->mark;
      if (std::none_of(walk.plan.channels.begin(), walk.plan.channels.end(),
                       [&](const WalkChannel& c) { return c.channel == mark.channel && c.walked(); }))
        return WalkError::not_shown(mark.channel);
      // The later mark wins. Erasing the old one first keeps a single entry per channel, which
      // matters because record_at takes the first match it finds.
      std::erase_if(walk.marks, [&](const Mark& m) { return m.channel == mark.channel; });
      walk.marks.push_back({mark.channel, mark.verdict, mark.note});
      walk.unseen_at_mark[mark.channel] = mark.unseen;
      at = mark.at_unix_ms;
    } else {
      // Only shown and mark lines may follow the opening, so a second opening line ends up here.
      return WalkError::not_journal();
    }
    // The maximum keeps the time from running backwards if the clock was set back: lines at 1000,
    // 1500 and 1400 leave 1500.
    walk.last_at_unix_ms = std::max(walk.last_at_unix_ms, at);
  }
  return walk;
}

WalkRecord ChannelWalk::record(std::vector<text::Sentence> problems, rdm::Clock& clock) const {
  return record_at(std::move(problems), clock.unix_ms());
}

WalkRecord ChannelWalk::interrupted() const {
  // No end was ever recorded, so the last journalled action stands in for the finish time and
  // incomplete says so.
  WalkRecord r = record_at({}, last_at_unix_ms);
  r.incomplete = true;
  return r;
}

WalkRecord ChannelWalk::record_at(std::vector<text::Sentence> problems,
                                  std::uint64_t finished_at_unix_ms) const {
  WalkRecord r;
  r.uid = plan.uid;
  r.about_unix_ms = about_unix_ms;
  r.started_at_unix_ms = started_at_unix_ms;
  r.finished_at_unix_ms = finished_at_unix_ms;
  r.personality = plan.personality;
  r.source = plan.source;
  r.profile_file = plan.profile_file;
  for (const WalkChannel& c : plan.channels) {
    if (!c.walked()) continue;
    WalkedChannel w;
    w.channel = c.channel;
    w.name = c.name;
    w.name_source = c.name_source;
    w.with = c.with;
    const auto mark = std::find_if(marks.begin(), marks.end(),
                                   [&](const Mark& m) { return m.channel == c.channel; });
    // A channel without a mark still gets its entry, with the verdict left absent, so the record
    // shows how far the walk got.
    if (mark != marks.end()) {
      w.verdict = mark->verdict;
      w.note = mark->note;
    }
    // This is the list as it stood when the mark was made, not a fresh count, so a level shown
    // afterwards doesn't alter what the verdict was based on.
    if (const auto unseen = unseen_at_mark.find(c.channel); unseen != unseen_at_mark.end())
      w.unseen = unseen->second;
    r.channels.push_back(std::move(w));
  }
  r.problems = std::move(problems);
  return r;
}

std::vector<WalkLevel> ChannelWalk::unseen(std::uint16_t channel) const {
  std::vector<WalkLevel> out;
  const WalkChannel* c = plan.channel(channel);
  // A channel outside the plan gives an empty list, the same answer as one whose steps have all
  // been shown.
  if (c == nullptr) return out;
  for (std::size_t step = 0; step < c->steps.size(); ++step)
    if (!shown.contains({channel, step})) out.push_back(c->steps[step]);
  return out;
}

WalkRecord ChannelWalk::finish(rdm::Controller& controller, const text::Locale& locale) {
  std::vector<text::Sentence> problems;
  // Clearing current while reading it means a second call finds nothing up and doesn't stop the
  // output again.
  const std::optional<StepRef> was_up = std::exchange(current, std::nullopt);
  if (was_up) {
    auto stopped = output::stop(controller, locale);
    if (!stopped) {
      const std::string error = output::OutputError::rdm(std::move(stopped).error()).message();
      // A failed stop is reported inside the record, not returned as an error, so the marks made
      // during the walk still reach the caller.
      problems.emplace_back(text::Message("walk-output-not-ended").arg("error", error), locale);
    }
  }
  return record(std::move(problems), controller.clock());
}

}  // namespace veltrix::tasks::walk
