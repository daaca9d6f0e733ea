// The channel walk: a unit's DMX channels stepped through one level at a
// time while the technician watches the fixture and marks each channel
// "pass", "fail" or "skip". The engine plans the walk, drives the levels,
// keeps the journal and files the finished walk under the unit; the sheet's
// state here only follows it. A result that arrives after the sheet closed
// is dropped.

#include "veltrix/client/tasks/channel_walk.hpp"

#include <qcoro/qcorofuture.h>

#include <algorithm>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

namespace {

// Whether the walk of `uid` is the open sheet.
bool walk_open(const OutputModel& output, const std::string& uid) {
  return output.channel_walk() && output.channel_walk()->uid == uid;
}

// The sheet's re-check after a wait: the walk of `uid` is still the open sheet.
auto walk_of(const OutputModel& output, const std::string& uid) {
  return [&output, uid] { return walk_open(output, uid); };
}

// The model's own writer of the walk sheet, handed to the helpers here.
using WalkWriter = void (OutputModel::*)(const std::optional<ChannelWalkState>&);

// A failed call of the walk of `uid` leaves it open for another try.
std::function<void()> stop_running(OutputModel& output, const std::string& uid, WalkWriter write) {
  return [&output, uid, write] {
    if (!walk_open(output, uid)) return;
    ChannelWalkState walk = *output.channel_walk();
    walk.running = false;
    (output.*write)(walk);
  };
}

// The DMX output a walk takes over, stopped on `holder` ahead of the walk's
// start: `stopping` awaited, and on its failure the failure told and the
// stop asked once more (told too should it fail again), while the guard holds.
QCoro::Task<> stop_held_output(ModelGuard held, LineOf<client::OutputLine> holder,
                               QFuture<std::string> stopping, CoreActions* core) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto ending = heard_while(held, stopping);
    std::optional<Heard<std::string>> ended = co_await ending;
    if (!ended || !ended->failure) co_return;
    core->fail(ended->failure);
    if (attempt == 0) stopping = holder->stop_dmx();
  }
}

// White space and line breaks taken off both ends; none when nothing is left.
std::optional<std::string> walk_note_trimmed(const std::string& note) {
  constexpr const char* kSpace = " \t\n\r\f\v";
  const auto first = note.find_first_not_of(kSpace);
  if (first == std::string::npos) return std::nullopt;
  const auto last = note.find_last_not_of(kSpace);
  return note.substr(first, last - first + 1);
}

}  // namespace

bool ChannelWalkState::all_marked() const {
  if (!plan) return false;
  return std::all_of(plan->channels.begin(), plan->channels.end(), [&](const auto& channel) {
    return !client::walked(channel) || marks.contains(channel.channel);
  });
}

void OutputModel::walk_channels(const std::string& uid) {
  const std::optional<std::string> unit =
      uid.empty() ? core_facts_.selected_uid() : std::optional(uid);
  if (!unit) return;
  auto row = std::find_if(core_facts_.fixtures().begin(), core_facts_.fixtures().end(),
                          [&](const Fixture& f) { return f.uid == *unit; });
  if (row == core_facts_.fixtures().end()) return;
  LineOf<client::OutputLine> line = actions_.client_for(*unit);
  if (!line) return;

  // The walk drives the unit's slots on its own line: DMX output there
  // leaves the DMX sheet, and a hold standing (or a first hold on its way)
  // ends on the line first, queued ahead of the walk's start, so that no
  // output the model no longer shows is left up when the walk lights
  // nothing or ends without a step up. A stop that failed is told and
  // asked again before the walk shows anything. Output held on another of
  // a rig's universes is no part of the walk: it stays held, shown and
  // watched, and that line is asked nothing.
  LineClientPtr held_line;  // the line of the hold standing
  if (dmx_hold()) held_line = dmx_client() ? dmx_client() : actions_.client_for(*unit);
  LineClientPtr first_line;  // the line of the sheet's first hold on its way
  if (dmx() && dmx()->running) first_line = actions_.client_for(dmx()->uid);
  const bool takes_held = dmx_hold() && (!held_line || line == held_line);
  const bool takes_first = first_line && line == first_line;
  LineOf<client::OutputLine> holder;
  std::optional<QFuture<std::string>> stopping;
  if ((takes_held && held_line) || takes_first) {
    holder = line;
    stopping = holder->stop_dmx();
  }
  if (takes_first) ++dmx_taken_over_;  // its answer shows nothing held
  if (takes_held || !dmx_hold()) {
    end_rehold();
    note_hold_ended();  // an open DMX sheet no longer says "held"
  }

  // Until its start answers the walk is on its unit's line, not on the
  // line of a walk before it (a rig's other universe).
  set_channel_walk_client(nullptr);
  ChannelWalkState opening;
  opening.uid = *unit;
  opening.title = row->title();
  opening.running = true;
  set_channel_walk(opening);
  actions_.run(
      [this, line, unit = *unit, holder, stopping]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto starting =
            answer_while(held, line->channel_walk_start(unit, false), walk_of(*this, unit));
        std::optional<tasks::walk::WalkPlan> plan;
        std::exception_ptr refused;
        try {
          plan = co_await starting;
        } catch (...) {
          refused = std::current_exception();
        }
        // The line answered the stop queued ahead (a real line answers in
        // order): one that failed is told and asked again now, before the
        // walk shows anything.
        if (stopping && stopping->isFinished()) {
          auto taking = stop_held_output(held, holder, *stopping, &actions_);
          co_await taking;
        }
        if (refused) std::rethrow_exception(refused);
        if (!plan || !walk_open(*this, unit) || !held.holds()) co_return;
        set_channel_walk_client(line);
        ChannelWalkState walk = *channel_walk();
        walk.plan = plan;
        set_channel_walk(walk);
        std::vector<tasks::walk::WalkChannel> walked = client::walked(*plan);
        if (!walked.empty()) {
          auto showing = answer_while(held, line->channel_walk_show(walked.front().channel, 0),
                                      walk_of(*this, unit));
          std::optional<tasks::walk::WalkView> view = co_await showing;
          if (!view) co_return;
          walk = *channel_walk();
          walk.view = view;
          set_channel_walk(walk);
        }
        walk = *channel_walk();
        walk.running = false;
        set_channel_walk(walk);
      },
      [this, unit = *unit, held = actions_.guard()] {
        if (!walk_open(*this, unit)) return;
        // A walk the line started (its first show failed) is finished there
        // as its sheet closes; one never started just closes.
        if (channel_walk()->plan && held.holds())
          close_channel_walk();
        else
          set_channel_walk(std::nullopt);
      });
}

void OutputModel::walk_show(std::uint16_t channel, std::uint32_t step) {
  if (!channel_walk() || channel_walk()->running) return;
  LineOf<client::OutputLine> line =
      channel_walk_client() ? channel_walk_client() : actions_.client_for(channel_walk()->uid);
  if (!line) return;
  ChannelWalkState walk = *channel_walk();
  if (!walk.view || walk.view->channel.channel != channel) {
    auto mark = walk.marks.find(channel);
    walk.note = mark != walk.marks.end() && mark->second.note ? *mark->second.note : std::string();
  }
  walk.running = true;
  set_channel_walk(walk);
  const std::string uid = walk.uid;
  actions_.run(
      [this, line, uid, channel, step]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto showing =
            answer_while(held, line->channel_walk_show(channel, step), walk_of(*this, uid));
        std::optional<tasks::walk::WalkView> view = co_await showing;
        if (!view) co_return;
        ChannelWalkState walk = *channel_walk();
        walk.view = view;
        walk.running = false;
        set_channel_walk(walk);
      },
      stop_running(*this, uid, &OutputModel::set_channel_walk));
}

void OutputModel::walk_next_level() {
  if (!channel_walk() || !channel_walk()->view) return;
  const tasks::walk::WalkView& view = *channel_walk()->view;
  const std::size_t levels = std::max<std::size_t>(view.channel.steps.size(), 1);
  walk_show(view.channel.channel, static_cast<std::uint32_t>((view.step + 1) % levels));
}

void OutputModel::walk_mark(const std::string& verdict) {
  if (!channel_walk() || !channel_walk()->view || !channel_walk()->plan ||
      channel_walk()->running)
    return;
  auto read = tasks::walk::read_verdict(verdict);
  if (!read) {
    actions_.fail(
        ClientError("unknown verdict \"" + verdict + "\": a channel is marked pass, fail or skip"));
    return;
  }
  LineOf<client::OutputLine> line =
      channel_walk_client() ? channel_walk_client() : actions_.client_for(channel_walk()->uid);
  if (!line) return;
  ChannelWalkState walk = *channel_walk();
  const std::int64_t channel = walk.view->channel.channel;
  if (*read == tasks::walk::Verdict::Pass && walk.view->unseen &&
      walk.pass_warned != channel) {
    walk.pass_warned = channel;  // the sheet offers "Pass Anyway"
    set_channel_walk(walk);
    return;
  }
  walk.pass_warned.reset();
  const std::optional<std::string> note = walk_note_trimmed(walk.note);
  walk.running = true;
  set_channel_walk(walk);
  const std::string uid = walk.uid;
  actions_.run(
      [this, line, uid, channel, given = *read, note]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto marking =
            answer_while(held, line->channel_walk_mark(channel, given, note), walk_of(*this, uid));
        std::optional<bool> marked = co_await marking;
        if (!marked) co_return;
        ChannelWalkState walk = *channel_walk();
        walk.marks.insert_or_assign(channel, WalkMark{given, note});
        walk.running = false;
        set_channel_walk(walk);
        if (!walk.plan) co_return;
        // The next unmarked channel after the marked one, then before it.
        std::vector<tasks::walk::WalkChannel> walked = client::walked(*walk.plan);
        auto at = std::find_if(walked.begin(), walked.end(),
                               [&](const auto& c) { return c.channel == channel; });
        std::vector<tasks::walk::WalkChannel> order;
        if (at != walked.end()) {
          order.assign(std::next(at), walked.end());
          order.insert(order.end(), walked.begin(), at);
        } else {
          order = walked;
        }
        for (const auto& next : order)
          if (!walk.marks.contains(next.channel)) {
            walk_show(next.channel, 0);
            break;
          }
      },
      stop_running(*this, uid, &OutputModel::set_channel_walk));
}

void OutputModel::finish_channel_walk() {
  // A walk with its record is finished: the line holds no walk to finish,
  // and its answer (no record) would show the walk running again.
  if (!channel_walk() || channel_walk()->record) return;
  LineOf<client::OutputLine> line =
      channel_walk_client() ? channel_walk_client() : actions_.client_for(channel_walk()->uid);
  if (!line) return;
  ChannelWalkState walk = *channel_walk();
  walk.running = true;
  set_channel_walk(walk);
  const std::string uid = walk.uid;
  actions_.run(
      [this, line, uid]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto finishing = answer_while(held, line->channel_walk_finish(), walk_of(*this, uid));
        std::optional<std::optional<tasks::walk::WalkRecord>> record = co_await finishing;
        if (!record) co_return;
        ChannelWalkState walk = *channel_walk();
        walk.view.reset();
        // A finish asked while an earlier one was on its way finds no walk
        // left on the line: the earlier one's record stands.
        if (*record || !walk.record) walk.record = *record;
        walk.running = false;
        set_channel_walk(walk);
      },
      stop_running(*this, uid, &OutputModel::set_channel_walk));
}

void OutputModel::close_channel_walk() {
  if (!channel_walk()) return;
  // Released to quit, the line's release ends the walk: nothing is asked of it.
  if (!channel_walk()->record && actions_.guard().holds()) {
    if (LineOf<client::OutputLine> line = channel_walk_client()
                                              ? channel_walk_client()
                                              : actions_.client_for(channel_walk()->uid))
      actions_.run([this, line]() -> QCoro::Task<> {
        // The record is filed by the engine; the sheet is gone. A line let
        // go meanwhile ended the walk with it.
        ModelGuard held = actions_.guard();
        auto finishing = answer_while(held, line->channel_walk_finish());
        co_await finishing;
      });
  }
  set_channel_walk(std::nullopt);
}

}  // namespace veltrix::appmodel
