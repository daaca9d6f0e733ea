// A channel walk an earlier run left unfinished, picked back up on the live
// line (the recovery model asks the engine to reopen its journal): DMX output
// the model held gives way, and the walk sheet opens on the first channel not
// yet marked (the first walked channel once all are), showing its first
// level. A sheet the resume could not bring to a channel closes again.

#include <qcoro/qcorofuture.h>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/tasks/channel_walk.hpp"
#include "veltrix/session/walk_resumed.hpp"

namespace veltrix::appmodel {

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

void OutputModel::hold_resumed_walk(LineClientPtr line) {
  set_channel_walk_client(std::move(line));
  end_rehold();
  set_dmx_hold(std::nullopt);
  set_dmx_resting({});
  set_dmx_held_sheet(std::nullopt);
}

QCoro::Task<> OutputModel::show_resumed_walk(std::string uid, LineClientPtr line,
                                             session::WalkResumed resumed) {
  const LineOf<client::OutputLine> walk(line);
  ModelGuard guard = actions_.guard();
  ChannelWalkState sheet = resumed_sheet(core_facts_, uid, resumed);
  std::optional<std::uint16_t> shown = first_to_show(sheet);
  if (!shown) {
    sheet.running = false;
    set_channel_walk(sheet);
    co_return;
  }
  if (auto mark = sheet.marks.find(*shown); mark != sheet.marks.end())
    sheet.note = mark->second.note.value_or("");
  set_channel_walk(sheet);
  auto showing = answer_while(guard, walk->channel_walk_show(*shown, 0),
                              [this, uid] { return channel_walk() && channel_walk()->uid == uid; });
  std::optional<tasks::walk::WalkView> view = co_await showing;
  if (!view) co_return;
  ChannelWalkState now = *channel_walk();
  now.view = std::move(*view);
  now.running = false;
  set_channel_walk(now);
}

void OutputModel::drop_unreached_walk() {
  if (channel_walk() && !channel_walk()->record && !channel_walk()->view)
    set_channel_walk(std::nullopt);
}

}  // namespace veltrix::appmodel
