// The output feature lets go of a line. What the line still holds is ended
// on it in the background, each call keeping its client until it has run:
// every lit identify, and every one being lit, is put out through the
// client that lit it (looked up while the clients are still set), held DMX
// output, a first hold still in flight and a re-hold's request on its way
// after the hold ended are stopped on the line they were asked of (a first
// hold in flight also where the sheet since moved to a unit elsewhere), and a channel
// walk not yet filed is finished (one already filed holds its record and is
// not finished again). The identify walk is stopped the same way, before
// its unit is put out. Then the DMX watch and a
// pending re-hold end, the sheets of DMX and the channel walk close and the
// line's clients are let go. A mode sweep sheet still running or walking is
// ended, not closed: it goes back to its setup (or shows the record it has)
// with the reason, so Close and Escape work at once; what the sweep's call
// answers afterwards writes nothing.
//
// Released to quit, the loops stop (the identify walk's steps, its step in
// flight not waited for, the DMX watch,
// a re-hold, the sweep's progress poll), a swept unit's read no longer holds
// its sheet open, and everything else stays: the engine's release ends what
// the line holds, and the quit itself puts out the lit identify once the
// line is released.

#include <algorithm>
#include <set>
#include <vector>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/appmodel/states/identify_walk_state.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

void OutputModel::follow_line_let_go() {
  connect(&core_facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void OutputModel::let_go_of_line(LineLetGo& going) {
  if (dmx_watch()) dmx_watch()->cancel();
  if (sweep_progress_) sweep_progress_->cancel();
  if (going.quitting) {
    if (walk() && walk()->task) walk()->task->abandon();
    end_rehold();
    // A swept unit's read after its record came in no longer reaches the
    // sheet: it shows its record as it is, and can be closed.
    if (std::optional<SweepState> sheet = sweep(); sheet && sheet->rereading) {
      sheet->rereading = false;
      set_sweep(sheet);
    }
    return;
  }
  // The identify walk stops on its line with the rest, in the background:
  // an action run here waits under the next line's guard, which the line
  // never answering would keep waiting for good. Its lit unit is put out
  // below with the lit set.
  if (std::shared_ptr<IdentifyWalkState> walking = walk(); walking && walking->running()) {
    halt_walk(*walking);
    if (LineOf<client::OutputLine> line = walk_client() ? walk_client() : actions_.client())
      going.end_on(line, line->identify_walk_stop());
  }

  // A unit being lit, or output being held, as the line goes is put out
  // too: the line answers the switch first, then the end queued behind it.
  std::set<std::string> lit = lit_or_lighting();
  for (const auto& [uid, on] : identify_asked_)
    if (on) lit.insert(uid);
  for (const std::string& uid : lit)
    if (LineOf<client::OutputLine> line = actions_.client_for(uid))
      going.end_on(line, line->set_identify_lit(uid, false));
  set_identifying({});
  const bool outliving = dmx_rehold_outliving() && !dmx_rehold_outliving()->done().isFinished();
  // Each line output may stand on is stopped once: the standing hold's,
  // a hold or walk before its start answered on its unit's line (a rig's
  // universe, not its first line's, nor that of a hold ended before it),
  // and the line of a re-hold's request on its way after the hold ended.
  std::vector<LineOf<client::OutputLine>> output_lines;
  auto stop_on = [&output_lines](LineOf<client::OutputLine> line) {
    if (line && std::find(output_lines.begin(), output_lines.end(), line) == output_lines.end())
      output_lines.push_back(line);
  };
  if (dmx_hold())
    stop_on(dmx_client() ? dmx_client()
                         : (dmx() ? actions_.client_for(dmx()->uid) : actions_.client()));
  if (dmx() && dmx()->running) stop_on(actions_.client_for(dmx()->uid));
  for (const LineClientPtr& line : *dmx_first_holds_out_) stop_on(line);
  if (outliving) stop_on(dmx_rehold_line_ ? dmx_rehold_line_ : dmx_client());
  for (const LineOf<client::OutputLine>& line : output_lines) going.end_on(line, line->stop_dmx());
  if (channel_walk() && !channel_walk()->record)
    if (LineOf<client::OutputLine> line = channel_walk_client()
                                              ? channel_walk_client()
                                              : actions_.client_for(channel_walk()->uid))
      going.end_on(line, line->channel_walk_finish());

  set_channel_walk(std::nullopt);
  end_rehold();
  set_dmx_rehold_outliving(std::nullopt);
  // No client of the line is kept past its let-go, not even one kept only
  // to be compared with (the latest hold's line, the line whose end the
  // watch heard, the line it watched): the session (a widget's port, a
  // rig's universe) stays open as long as one is.
  dmx_rehold_line_ = nullptr;
  if (!planted(PlantedFault::let_go_keeps_compared_lines)) {
    dmx_latest_hold_line_ = nullptr;
    dmx_ended_on_ = nullptr;
    dmx_watched_ = nullptr;
  }
  set_dmx_watch(std::nullopt);
  set_dmx_hold(std::nullopt);
  set_dmx_resting({});
  set_dmx_held_sheet(std::nullopt);
  set_dmx(std::nullopt);
  set_can_send_dmx(false);
  set_walk_client(nullptr);
  set_dmx_client(nullptr);
  set_channel_walk_client(nullptr);
  forget_identify_asked();
  set_walk(nullptr);

  sweep_stop_asked_ = false;
  sweep_changing_ = false;
  if (std::optional<SweepState> sheet = sweep();
      sheet && (sheet->phase == SweepState::Phase::Running ||
                sheet->phase == SweepState::Phase::Walking || sheet->rereading)) {
    sheet->phase = sheet->record ? SweepState::Phase::Done : SweepState::Phase::Setup;
    sheet->entered.reset();
    sheet->rereading = false;
    if (!sheet->record) sheet->error = unanswered_call().message();
    set_sweep(sheet);
  }
}

}  // namespace veltrix::appmodel
