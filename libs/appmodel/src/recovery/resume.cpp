// Resuming an interrupted channel walk on the live line: the engine reopens
// the walk's journal, the interrupted-work sheet closes, DMX output the
// model held gives way, and the walk sheet opens on the first channel not
// yet marked (the first walked channel once all are), showing its first
// level. A sheet the resume could not bring to a channel closes again.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/line/recovery_line.hpp"
#include "veltrix/client/tasks/channel_walk.hpp"
#include "veltrix/session/walk_resumed.hpp"

namespace veltrix::appmodel {

std::optional<std::string> RecoveryModel::resume_blocked(
    const state::running::Task& task) const {
  if (output_.channel_walk())
    return QCoreApplication::translate("AppModel", "A channel walk is already open.").toStdString();
  if (!line_connected(facts_, actions_))
    return QCoreApplication::translate("AppModel", "Connect to the line this fixture is on to resume.")
        .toStdString();
  if (!output_.can_send_dmx())
    return QCoreApplication::translate("AppModel", "This connection cannot send DMX.").toStdString();
  if (!unit_on_line(facts_, task))
    return QCoreApplication::translate(
               "AppModel", "This fixture is not on the line. Plug it in and rediscover to resume.")
        .toStdString();
  return std::nullopt;
}

namespace {

// The walk sheet as the resumed record leaves it: every verdict given so far.
ChannelWalkState resumed_sheet(const CoreFacts& facts, const std::string& uid,
                               const session::WalkResumed& resumed) {
  ChannelWalkState sheet;
  sheet.uid = uid;
  sheet.title = uid;
  for (const Fixture& row : facts.fixtures())
    if (row.uid == uid) {
      sheet.title = row.title();
      break;
    }
  sheet.plan = resumed.plan;
  for (const auto& channel : resumed.record.channels)
    if (channel.verdict)
      sheet.marks.insert_or_assign(channel.channel, WalkMark{*channel.verdict, channel.note});
  sheet.running = true;
  return sheet;
}

// The first walked channel without a verdict, else the first walked one;
// none when the plan walks nothing.
std::optional<std::uint16_t> first_to_show(const ChannelWalkState& sheet) {
  const auto walked = client::walked(*sheet.plan);
  for (const auto& channel : walked)
    if (!sheet.marks.contains(channel.channel)) return channel.channel;
  if (!walked.empty()) return walked.front().channel;
  return std::nullopt;
}

}  // namespace

void RecoveryModel::recover_resume(const std::string& run_path, std::uint64_t task_id) {
  auto found = find_recovery_task(recovery(), run_path, task_id);
  if (!found || resume_blocked(found->task) || !found->task.uid) return;
  const std::string uid = found->task.uid->to_string();
  LineOf<client::RecoveryLine> line = actions_.client_for(uid);
  if (!line) return;
  const LineOf<client::OutputLine> walk(line);
  edit_recovery(*this, [](RecoveryState& state) { state.confirming_discard.reset(); });
  actions_.run(
      [this, line, walk, found = *found, uid]() -> QCoro::Task<> {
        ModelGuard guard = actions_.guard();
        auto resuming = answer_while(guard, line->channel_walk_resume(found.run, found.task));
        std::optional<session::WalkResumed> walk_resumed = co_await resuming;
        if (!walk_resumed) co_return;
        const session::WalkResumed& resumed = *walk_resumed;
        output_.set_channel_walk_client(line);
        edit_recovery(*this, [&](RecoveryState& state) {
          state.outcomes.insert_or_assign(found.key, RecoveryOutcome(RecoveryResumed{}));
        });
        close_recovery();
        output_.end_rehold();
        output_.set_dmx_hold(std::nullopt);
        output_.set_dmx_resting({});
        output_.set_dmx_held_sheet(std::nullopt);

        ChannelWalkState sheet = resumed_sheet(facts_, uid, resumed);
        std::optional<std::uint16_t> shown = first_to_show(sheet);
        if (!shown) {
          sheet.running = false;
          output_.set_channel_walk(sheet);
          co_return;
        }
        if (auto mark = sheet.marks.find(*shown); mark != sheet.marks.end())
          sheet.note = mark->second.note.value_or("");
        output_.set_channel_walk(sheet);
        auto showing = answer_while(guard, walk->channel_walk_show(*shown, 0),
                                    [this, uid](const AppModel&) {
                                      return output_.channel_walk() && output_.channel_walk()->uid == uid;
                                    });
        std::optional<tasks::walk::WalkView> view = co_await showing;
        if (!view) co_return;
        ChannelWalkState now = *output_.channel_walk();
        now.view = std::move(*view);
        now.running = false;
        output_.set_channel_walk(now);
      },
      [this] {
        // A sheet that never reached a channel closes again.
        if (output_.channel_walk() && !output_.channel_walk()->record &&
            !output_.channel_walk()->view)
          output_.set_channel_walk(std::nullopt);
      });
}

}  // namespace veltrix::appmodel
