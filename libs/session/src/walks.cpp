// Session: channel walks. One walk per line sits in the walk slot; beside it
// the session keeps the walk's journal and its running-task entry, so that a
// walk cut off by a crash can be filed or picked back up. A show puts one
// level of one channel on the wire, a mark records the technician's verdict;
// both bring the journal up to date. A walk ends by being finished (filed
// under the unit), replaced by a new one (filed as incomplete) or by the
// line's release.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/tasks/sweep/mode_sweep.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace output = tasks::output;
namespace running = state::running;
namespace text = veltrix::text;
namespace walk = tasks::walk;

namespace {

constexpr const char* kNoWalk = "no channel walk in progress";

// What `slot` held; the slot is empty afterwards.
template <class T>
std::optional<T> take(std::optional<T>& slot) {
  // Moving from an optional leaves it engaged with a moved-from value, so the slot is reset
  // explicitly; without that the next caller would take it for a walk still in progress.
  std::optional<T> out;
  if (slot) {
    out.emplace(std::move(*slot));
    slot.reset();
  }
  return out;
}

// Finishing the walk could not take its level off the line: its entry then
// stays in the marker, for recovery to end the output.
bool output_left_on(const walk::WalkRecord& record) {
  // Compares the message id and not the text, so the answer does not depend on the locale the
  // record was written in.
  return std::ranges::any_of(
      record.problems, [](const text::Sentence& s) { return s.id() == "walk-output-not-ended"; });
}

std::string filing_failure(const rdm::Uid& uid, const IoError& error) {
  return "saving the walk of " + uid.to_string() + ": " + error.message();
}

// Where the unit is for this show: the placement the walk checked at its
// first show, else DEVICE_INFO compared with the report the plan came from.
Result<walk::HeldTo, walk::WalkError> placement(const walk::ChannelWalk& walk, rdm::Controller& controller,
                                                const text::Locale& locale) {
  // show sets held_to once a level is on the wire, so the shows after it skip the DEVICE_INFO
  // request and stay on the same placement.
  if (walk.held_to) return *walk.held_to;
  const walk::WalkPlan& plan = walk.plan;
  auto info = rdm::SubDevice(controller, plan.uid).device_info();
  if (!info) return walk::WalkError::output(output::OutputError::rdm(std::move(info).error()));
  const auto changed = [&](const char* field, std::uint16_t from, std::uint16_t to) {
    return walk::WalkError::fixture_changed(text::Sentence(text::Message("walk-fixture-changed")
                                                               .arg("uid", plan.uid.to_string())
                                                               .arg("field", field)
                                                               .arg("from", double(from))
                                                               .arg("to", double(to)),
                                                           locale));
  };
  if (plan.start_address != info->dmx_start_address)
    return changed("start_address", plan.start_address, info->dmx_start_address);
  // The footprint the unit itself reported is preferred to the plan's own. Both sides are capped
  // before they are compared, so two different footprints above kFootprintCap count as equal.
  const std::uint16_t planned = plan.device_info_footprint.value_or(plan.footprint);
  if (std::min(planned, walk::kFootprintCap) != std::min(info->dmx_footprint, walk::kFootprintCap))
    return changed("footprint", planned, info->dmx_footprint);
  if (plan.personality != info->personality_current)
    return changed("personality", plan.personality, info->personality_current);
  // The smaller footprint wins. With a plan footprint of 12, a device_info_footprint of 14 and a
  // unit that still reports 14, the check above passes and the walk is held to 12 slots.
  return walk::HeldTo{info->dmx_start_address, std::min(info->dmx_footprint, plan.footprint)};
}

// One show: the level on the wire and the walk's state moved on, or the
// walk left as it was.
Result<walk::WalkView, walk::WalkError> show(walk::ChannelWalk& walk, rdm::Controller& controller,
                                             const text::Locale& locale, std::uint16_t number,
                                             std::uint32_t step) {
  // Every refusal below returns before `walk` is written to, and its fields change only after the
  // hold has succeeded. New checks belong above that point to keep a failed show without effect on
  // the walk.
  const walk::WalkPlan& plan = walk.plan;
  const walk::WalkChannel* channel = plan.channel(number);
  if (!channel || !channel->walked()) return walk::WalkError::not_shown(number);
  // Steps count from zero: a channel with 3 steps takes 0 to 2.
  if (step >= channel->steps.size()) return walk::WalkError::no_step(number, step);
  const walk::WalkLevel& level = channel->steps[step];

  // The rest of the unit as the plan holds it, what this channel is walked
  // with, then the channel itself.
  std::vector<std::pair<std::uint16_t, std::uint8_t>> levels;
  // A channel listed in `with` gets its value from there, so its rest level must be left out or it
  // would be in the list twice.
  const auto held_with = [&](std::uint16_t other) {
    for (const auto& with : channel->with)
      if (with.channel == other) return true;
    return false;
  };
  // Say channels 1 and 2 rest at 0 and 255, and channel 3 is shown at 90 with channel 2 at 128.
  // The list becomes 1 at 0, 2 at 128, 3 at 90. A channel without a rest level is not listed.
  for (const auto& other : plan.channels)
    if (other.channel != number && other.rest && !held_with(other.channel))
      levels.emplace_back(other.channel, *other.rest);
  for (const auto& with : channel->with) levels.emplace_back(with.channel, with.value);
  levels.emplace_back(number, level.value);

  // The placement is needed before the range check, since the footprint may be smaller than the
  // plan's. The check covers the rest and `with` levels too: with a footprint of 12, a level for
  // channel 13 refuses the show even if the shown channel is 3.
  auto at = placement(walk, controller, locale);
  if (!at) return std::move(at).error();
  for (const auto& [held, value] : levels)
    if (held > at->footprint) return walk::WalkError::past_footprint(held, at->footprint);

  // `levels` is moved away here, so the range check that reads it has to come first.
  output::HoldPlan hold_plan;
  hold_plan.fixture = plan.uid;
  hold_plan.levels = std::move(levels);
  hold_plan.placed = output::Placement{at->start_address, at->footprint};
  if (walk.full_frame) hold_plan.slots = static_cast<std::uint16_t>(rdm::DmxFrame::kSlots);
  // With the placement given, the hold reads no model file.
  static const knowledge::quirks::ProfileLibrary kNoModels;
  auto held = output::hold(controller, hold_plan, kNoModels, locale);
  if (!held) return walk::WalkError::output(std::move(held).error());

  // The level is on the wire, so the walk may move on. Storing the placement makes later shows use
  // this one without asking the unit again.
  walk.held_to = *at;
  walk.current = walk::StepRef{number, step};
  walk.shown.insert(walk::StepRef{number, step});
  walk.last_at_unix_ms = controller.clock().unix_ms();

  walk::WalkView view;
  view.channel = *channel;
  view.step = step;
  view.level = level;
  // Position counts walked channels from 1, not channel numbers. If channels 1, 2 and 4 are walked
  // and 3 is not, showing channel 4 gives position 3 of 3.
  view.position = 1;
  std::size_t walked = 0;
  for (const auto& each : plan.channels) {
    if (!each.walked()) continue;
    ++walked;
    if (each.channel == number) view.position = walked;
  }
  view.count = walked;
  // Read after the insert above, so the list includes the step just shown; the unseen sentence
  // below likewise takes this show into account.
  for (const auto& [shown_channel, shown_step] : walk.shown)
    if (shown_channel == number) view.shown.push_back(shown_step);
  view.unseen = walk::unseen_sentence(walk.unseen(number), locale);
  view.hold = std::move(*held);
  return view;
}

// One mark, refused before anything changes.
Status<walk::WalkError> mark(walk::ChannelWalk& walk, rdm::Controller& controller, const text::Locale& locale,
                             std::uint16_t number, walk::Verdict verdict, const std::optional<std::string>& note) {
  const walk::WalkChannel* channel = walk.plan.channel(number);
  if (!channel || !channel->walked()) return walk::WalkError::not_shown(number);
  // Applies only once something has been shown; before that, a channel can be marked without any
  // output. The mark is refused when the controller no longer holds DMX and the transport can say
  // why it ended: the technician may not have been looking at the walk's level.
  if (walk.current && !controller.transport().held_dmx()) {
    if (auto why = controller.transport().dmx_ended())
      return walk::WalkError::output_taken(
          text::Sentence(text::Message("walk-output-taken").arg("error", *why), locale));
  }
  // Trimmed before it is measured, so surrounding white space does not count towards kNoteMax,
  // which is compared with bytes and not characters. A note of blanks alone is stored as no note.
  std::optional<std::string> kept;
  if (note) {
    const std::string_view trimmed = core::utf8::trim_white_space(*note);
    if (trimmed.size() > walk::kNoteMax) return walk::WalkError::note_too_long(trimmed.size());
    if (!trimmed.empty()) kept = std::string(trimmed);
  }
  // A channel has at most one mark. Marking it again drops the earlier verdict and its note, and
  // the new mark goes to the end of the list.
  std::erase_if(walk.marks, [number](const walk::Mark& m) { return m.channel == number; });
  walk.marks.push_back(walk::Mark{number, verdict, std::move(kept)});
  // Records what was still unseen at the moment of the verdict; marking the channel again
  // overwrites it.
  walk.unseen_at_mark[number] = walk.unseen(number);
  walk.last_at_unix_ms = controller.clock().unix_ms();
  return Unit{};
}

}  // namespace

// The plan is built and the new walk created before the slot is touched, so a snapshot that gives
// no walk throws and leaves the current walk running.
walk::WalkPlan Session::channel_walk_start(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                           bool full_frame) {
  const auto locale = core_->settings->locale.get();
  const auto slots = knowledge::quirks::profile_slots(snapshot, core_->models(), *locale);
  walk::WalkPlan plan = walk::walk_plan(snapshot, slots, *locale);
  auto started = value_or_throw(walk::ChannelWalk::create(plan, snapshot.taken_at_unix_ms, *core_->clock));
  started.full_frame = full_frame;
  // No writer is passed, so replace_channel_walk opens a fresh journal if saving is on.
  replace_channel_walk(std::move(started), std::nullopt);
  return plan;
}

// Puts `walk` in the slot, with its journal and task entry beside it. The slot lock is held
// throughout, so a show or mark waits and then meets the new walk. Locks are taken in the order
// slot, controller, walk_kept_lock; the last is a plain lock that file_walk takes itself, so it
// must not be held when calling it.
void Session::replace_channel_walk(walk::ChannelWalk walk, std::optional<veltrix::tasks::walk::WalkWriter> writer) {
  const auto locale = core_->settings->locale.get();
  std::unique_lock slot(core_->channel_walk_lock);
  // The walk this one replaces ends and is filed, marks and all: it was cut
  // off, so its record says incomplete. A filing failure does not stop the
  // new walk.
  if (auto replaced = take(core_->channel_walk)) {
    // The lambda's scope gives the controller back before the record is filed, so the line is not
    // held during disk work.
    walk::WalkRecord record = [&] {
      auto held = core_->hold_controller();
      return replaced->finish(*held, *locale);
    }();
    record.incomplete = true;
    // Two layers: an empty `filed` means saving is off and is no failure, while a filled one holds
    // either the path or the error.
    if (auto filed = file_walk(record); filed && !*filed)
      std::fprintf(stderr, "veltrix: %s\n", filing_failure(record.uid, filed->error()).c_str());
  } else {
    // With no walk to file, whatever was still kept is dropped here; in the other branch file_walk
    // has already taken it out.
    std::lock_guard kept(core_->walk_kept_lock);
    core_->walk_kept.reset();
  }

  // channel_walk_resume brings its own writer, reopened on the old journal. For other walks a
  // journal is started here, before `walk` is moved into the slot; if that fails, the walk goes on
  // without one.
  if (!writer) {
    const auto store = core_->settings->captures.get();
    if (*store) {
      auto opened = (*store)->start_walk(walk);
      if (opened)
        writer.emplace(std::move(*opened));
      else
        std::fprintf(stderr, "veltrix: could not keep the walk as it goes: %s\n", opened.error().message().c_str());
    }
  }
  // The entry names the journal, which is the file channel_walk_resume later reads to pick the
  // walk up. If begin gives no guard, the walk runs without an entry.
  std::optional<running::TaskGuard> task;
  if (core_->marking) {
    std::optional<std::filesystem::path> journal;
    if (writer) journal = writer->path();
    if (auto guard = core_->marking->begin(running::TaskKind::Walk, walk.plan.uid, std::move(journal))) {
      (void)guard->set_holds_output(true);
      task.emplace(std::move(*guard));
    }
  }
  core_->channel_walk.emplace(std::move(walk));
  std::lock_guard kept(core_->walk_kept_lock);
  core_->walk_kept.reset();
  core_->walk_kept.emplace(WalkKept{std::move(writer), std::move(task), false});
}

// Called by show and mark with the slot lock held, so the walk cannot change during the update. A
// sweep's walk has no writer and returns at once.
void Session::keep_walk(const walk::ChannelWalk& walk) {
  std::lock_guard kept(core_->walk_kept_lock);
  if (!core_->walk_kept || !core_->walk_kept->writer) return;
  auto& writer = core_->walk_kept->writer;
  if (auto written = writer->update(walk); !written) {
    std::fprintf(stderr, "veltrix: could not write %s (%s); this walk is no longer kept as it goes\n",
                 core::utf8::to_valid(writer->path().native()).c_str(), written.error().message().c_str());
    // Dropping the writer stops further attempts and repeated messages. The walk itself is not
    // lost: file_walk then finds no writer and saves the whole record through the store.
    writer.reset();
  }
}

// An empty answer means there was no journal and saving is off; otherwise the result of the
// filing. The kept entry is moved out under its lock and used after the lock is released, so a
// second call cannot finish the same journal twice.
std::optional<Result<std::filesystem::path, IoError>> Session::file_walk(const walk::WalkRecord& record) {
  std::optional<WalkKept> kept = [&] {
    std::lock_guard held(core_->walk_kept_lock);
    return take(core_->walk_kept);
  }();
  if (kept) {
    // keep() has to come before the reset: it makes the entry outlast its guard, which recovery
    // needs when the output is still on.
    if (output_left_on(record) && kept->task) std::move(*kept->task).keep();
    kept->task.reset();
    if (kept->writer) return std::move(*kept->writer).finish(record);
  }
  const auto store = core_->settings->captures.get();
  if (!*store) return std::nullopt;
  return (*store)->save_walk(record);
}

std::optional<walk::WalkRecord> Session::channel_walk_finish() {
  // A step-by-step sweep's walk ends into the sweep's current column, and
  // the sweep goes on.
  const bool sweeps_walk = [&] {
    // The flag is read under a short lock that is released before the sweep's lock is taken,
    // because end_sweep_walk locks walk_kept_lock itself. The order on this path is sweep, slot,
    // kept.
    std::lock_guard kept(core_->walk_kept_lock);
    return core_->walk_kept && core_->walk_kept->sweep;
  }();
  if (sweeps_walk) {
    std::unique_lock sweeping(core_->mode_sweep_lock);
    // If the sweep is gone by now, control falls through and the walk is finished like the
    // technician's own.
    if (core_->mode_sweep) {
      end_sweep_walk(*core_->mode_sweep);
      // end_sweep_walk returns nothing, so the record is read back from the column it was filed
      // in.
      const auto& columns = core_->mode_sweep->columns();
      if (!columns.empty() && columns.back().walk) return columns.back().walk;
      return std::nullopt;
    }
  }
  std::optional<walk::WalkRecord> record;
  {
    // Slot and controller are released at the end of this block, before the filing. An empty slot
    // gives an empty answer here, where show and mark throw.
    std::unique_lock slot(core_->channel_walk_lock);
    auto finished = take(core_->channel_walk);
    if (!finished) return std::nullopt;
    const auto locale = core_->settings->locale.get();
    auto held = core_->hold_controller();
    record = finished->finish(*held, *locale);
  }
  auto filed = file_walk(*record);
  // The walk has already left the slot when this throws, so calling finish again would find
  // nothing to file.
  if (filed && !*filed) throw Error::failed(filing_failure(record->uid, filed->error()));
  if (filed) {
    std::lock_guard held(core_->last_saved_lock);
    // A path is bytes and need not be UTF-8, so it is made valid before it is kept as text.
    core_->last_saved = core::utf8::to_valid((*filed)->native());
  }
  return record;
}

// Everything that reads or checks the old walk comes before the replacement, so a bad task or
// journal throws with the current walk untouched. The task is dismissed last, so that a failure
// earlier on leaves it there for another try.
WalkResumed Session::channel_walk_resume(const std::string& running_path, std::uint64_t task_id) {
  const running::Task task = value_or_throw(running::dead_task(running_path, task_id));
  if (task.kind != running::TaskKind::Walk || !task.file)
    throw Error::failed("that task is not a walk with a journal");
  const std::filesystem::path journal(*task.file);
  const auto lines = value_or_throw(veltrix::tasks::walk::read_walk_journal(journal));
  auto resumed = value_or_throw(walk::ChannelWalk::resume(lines));
  auto writer = value_or_throw(veltrix::tasks::walk::WalkWriter::reopen(journal, resumed));
  // Built before `resumed` is moved into the slot on the next line.
  WalkResumed answer{resumed.plan, resumed.record({}, *core_->clock)};
  replace_channel_walk(std::move(resumed), std::move(writer));
  value_or_throw(running::dismiss(running_path, task_id));
  return answer;
}

// The slot is shared, so this answers for a sweep's walk as well; sweep_walk_open relies on that.
std::optional<rdm::Uid> Session::channel_walk_uid() {
  std::unique_lock slot(core_->channel_walk_lock);
  if (!core_->channel_walk) return std::nullopt;
  return core_->channel_walk->plan.uid;
}

walk::WalkView Session::channel_walk_show(std::uint16_t channel, std::uint32_t step) {
  std::unique_lock slot(core_->channel_walk_lock);
  if (!core_->channel_walk) throw Error::failed(kNoWalk);
  if (core_->is_released()) throw Error::failed(kClosing);
  // This reference points into the slot and is valid only while the slot lock is held.
  auto& walk = *core_->channel_walk;
  auto held = core_->hold_controller();
  const auto locale = core_->settings->locale.get();
  auto view = show(walk, *held, *locale, channel, step);
  // Runs before the error is thrown, so the journal is brought up to date after a failed show as
  // well.
  keep_walk(walk);
  if (!view) throw to_error(view.error());
  return std::move(*view);
}

void Session::channel_walk_mark(std::uint16_t channel, walk::Verdict verdict,
                                const std::optional<std::string>& note) {
  std::unique_lock slot(core_->channel_walk_lock);
  if (!core_->channel_walk) throw Error::failed(kNoWalk);
  auto& walk = *core_->channel_walk;
  {
    // The controller is held for the mark alone and released before the journal is written. A
    // refused mark throws from inside the block, so it never reaches the journal.
    auto held = core_->hold_controller();
    const auto locale = core_->settings->locale.get();
    if (auto marked = mark(walk, *held, *locale, channel, verdict, note); !marked) throw to_error(marked.error());
  }
  keep_walk(walk);
}

std::vector<walk::WalkRecord> Session::walks(const rdm::Uid& uid) const {
  const auto store = core_->settings->captures.get();
  if (!*store) return {};
  return (*store)->walks(uid);
}

void Session::start_sweep_walk(walk::ChannelWalk walk) {
  std::optional<running::TaskGuard> task;
  if (core_->marking) {
    // The entry names no file, so channel_walk_resume turns such a task down: a sweep's walk
    // cannot be picked up by itself.
    if (auto guard = core_->marking->begin(running::TaskKind::Walk, walk.plan.uid, std::nullopt)) {
      (void)guard->set_holds_output(true);
      task.emplace(std::move(*guard));
    }
  }
  std::unique_lock slot(core_->channel_walk_lock);
  core_->channel_walk.reset();
  core_->channel_walk.emplace(std::move(walk));
  std::lock_guard kept(core_->walk_kept_lock);
  core_->walk_kept.reset();
  // No writer, and the last field set to true: that flag is what channel_walk_finish and
  // end_sweep_walk use to tell this walk from the technician's own.
  core_->walk_kept.emplace(WalkKept{std::nullopt, std::move(task), true});
}

void Session::end_sweep_walk(tasks::sweep::ModeSweep& sweep) {
  std::unique_lock slot(core_->channel_walk_lock);
  std::optional<WalkKept> kept = [&]() -> std::optional<WalkKept> {
    std::lock_guard held(core_->walk_kept_lock);
    // Without the sweep flag nothing is taken, so a technician's walk in the same slot stays as it
    // is. A second call also ends here, as the first one emptied the entry.
    if (!core_->walk_kept || !core_->walk_kept->sweep) return std::nullopt;
    return take(core_->walk_kept);
  }();
  if (!kept) return;
  if (auto ended = take(core_->channel_walk)) {
    const auto locale = core_->settings->locale.get();
    auto held = core_->hold_controller();
    walk::WalkRecord record = ended->finish(*held, *locale);
    // As in file_walk, the entry is kept for recovery if the output could not be ended. The record
    // then goes to the sweep and not to the captures store.
    if (output_left_on(record) && kept->task) std::move(*kept->task).keep();
    sweep.record_walk(std::move(record));
  }
  // The walk's task entry goes with `kept`.
}

// Ends the walk when the line is released. Nothing is thrown for a failed filing: it is added to
// `left` after the walk's own problems, so the caller can tell of both.
void Session::release_walk(std::vector<std::string>& left) {
  std::unique_lock slot(core_->channel_walk_lock);
  auto open = take(core_->channel_walk);
  if (!open) {
    std::lock_guard kept(core_->walk_kept_lock);
    core_->walk_kept.reset();
    return;
  }
  const auto locale = core_->settings->locale.get();
  walk::WalkRecord record = [&] {
    auto held = core_->hold_controller();
    return open->finish(*held, *locale);
  }();
  for (const auto& problem : record.problems) left.push_back(problem.text());
  if (auto filed = file_walk(record); filed && !*filed) left.push_back(filing_failure(record.uid, filed->error()));
}

}  // namespace veltrix::session
