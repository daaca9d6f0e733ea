#pragma once
// OutputModel: output on the line: DMX held from the sheet, identify and identify walks, the
// channel walk, the mode sweep. Owned by the application model and reached through it
// (`model.output_model()`); each field has its change signal, and an equal write stays silent. What
// other features follow of it (the lit units, whether the line sends DMX, whether output is held or a
// walk, sweep or sheet is open) is kept in or written to the core's `OutputFacts`. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/states/channel_walk_state.hpp"
#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/appmodel/states/identify_walk_state.hpp"
#include "veltrix/appmodel/states/sweep_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::session {
struct WalkResumed;
}  // namespace veltrix::session

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class KnowledgeModel;
class MonitorModel;
class ReadingModel;
class Readings;

class OutputModel final : public QObject {
  Q_OBJECT

 public:
  // Writes `facts`, which the core keeps beside it and which outlives it; acts through the core's
  // actions and reads its facts, the readings and the reading, knowledge and monitor models, all
  // made before it and kept for the core's life. Names its holds of the line with the core.
  OutputModel(CoreActions& actions, OutputFacts& facts,
              const CoreFacts& core_facts, Readings& readings, ReadingModel& reading,
              KnowledgeModel& knowledge, const MonitorModel& monitor)
      : actions_(actions),
        facts_(facts),
        core_facts_(core_facts),
        readings_(readings),
        reading_(reading),
        knowledge_(knowledge),
        monitor_(monitor) {
    follow_line_let_go();
    follow_reading();
    name_line_holds();
  }

  // What other features follow of output, written by this model.
  OutputFacts& facts() const { return facts_; }

  // units whose identify is lit; kept in the facts
  const std::set<std::string>& identifying() const { return facts_.identifying(); }
  // units lit by identifying the unlabelled ones; kept in the facts
  const std::set<std::string>& unlabelled_lit() const { return facts_.unlabelled_lit(); }
  // What the line may hold lit: the units shown lit and every unit a
  // switch-on (or the lighting of the unlabelled) was asked of whose answer
  // the model has not heard, which a line let go or released to quit may
  // still run (src/output/identify.cpp).
  std::set<std::string> lit_or_lighting() const;
  // the identify walk in progress; the facts follow whether it steps
  const std::shared_ptr<IdentifyWalkState>& walk() const { return walk_; }
  // the mode sweep sheet
  const std::optional<SweepState>& sweep() const { return sweep_; }
  // the DMX output sheet
  const std::optional<DmxState>& dmx() const { return dmx_; }
  // the channel walk sheet
  const std::optional<ChannelWalkState>& channel_walk() const { return channel_walk_; }
  // the connected line can send DMX; kept in the facts
  bool can_send_dmx() const { return facts_.can_send_dmx(); }
  // DMX output held now
  const std::optional<tasks::output::HoldReport>& dmx_hold() const { return dmx_hold_; }
  // channels left at rest in the DMX sheet
  const std::set<std::uint16_t>& dmx_resting() const { return dmx_resting_; }
  // the DMX sheet as last held on the line
  const std::optional<DmxState>& dmx_held_sheet() const { return dmx_held_sheet_; }
  // holds the DMX sheet's changed levels again
  const std::optional<TaskHandle>& dmx_rehold() const { return dmx_rehold_; }
  // changed DMX levels wait to be held
  bool dmx_pending() const { return dmx_pending_; }
  // the line an identify walk runs on
  const LineClientPtr& walk_client() const { return walk_client_; }
  // the line DMX output is held on
  const LineClientPtr& dmx_client() const { return dmx_client_; }
  // the line a channel walk runs on
  const LineClientPtr& channel_walk_client() const { return channel_walk_client_; }
  // watches held DMX output
  const std::optional<TaskHandle>& dmx_watch() const { return dmx_watch_; }
  // the holds the DMX sheet asked so far (a watch's question tells of the
  // output as it stands after them, the line running calls in order)
  std::uint64_t dmx_holds_asked() const { return dmx_holds_asked_; }
  // a re-hold ended as the hold ended on the line, its request still on its
  // way: once the line takes it, it is stopped there
  const std::optional<TaskHandle>& dmx_rehold_outliving() const { return dmx_rehold_outliving_; }

  // --- what other features' work tells output
  // Whether the line just adopted can send DMX, as connecting asked it.
  void note_can_send_dmx(bool can_send) { facts_.set_can_send_dmx(can_send); }
  // The unit's identify was put out by another feature's work (a label
  // written): it leaves the lit set.
  void note_put_out(const std::string& uid);
  // Every lit unit was put out by the quit's release: the lit set empties.
  void note_all_put_out() { facts_.set_identifying({}); }

  // --- recovery of interrupted work
  void end_rehold();
  // The hold ended on the line itself (the watch heard it): the re-hold
  // ends as end_rehold has it, and a request of it still on its way, which
  // holds the output again as the line takes it, is stopped once answered.
  void end_rehold_after_hold_ended();
  // The watch's question of `line`, asked once `holds` holds had been
  // asked, heard the output ended. A hold asked after the question stands:
  // the line put it up after the end it told, which was of the output
  // before; nothing ends and this is false. Else the hold ends as the
  // release ends it, the re-hold as end_rehold_after_hold_ended has it, and
  // a first hold on `line` asked before the question and answered after it
  // holds nothing; true.
  bool note_output_ended(std::uint64_t holds, const LineClientPtr& line);

  // --- the sheets as the technician edits and closes them
  // The open DMX sheet as edited; nothing while it is closed.
  void edit_dmx_sheet(const DmxState& sheet) {
    if (dmx_) set_dmx(sheet);
  }
  // The DMX sheet closed by the technician: what it held stays held.
  void close_dmx_sheet() { set_dmx(std::nullopt); }
  // The open sweep sheet as edited; nothing while it is closed.
  void edit_sweep_sheet(const SweepState& sheet) {
    if (sweep_) set_sweep(sheet);
  }
  // The sweep's window closed by the technician, whatever its phase (the
  // sheet's own buttons go through `close_sweep`).
  void dismiss_sweep_sheet() { set_sweep(std::nullopt); }
  // The channel walk's window closed by the technician (its own buttons go
  // through `finish_channel_walk` and `close_channel_walk`).
  void dismiss_channel_walk_sheet() { set_channel_walk(std::nullopt); }
  // The channel walk's note as the technician writes it; nothing without a walk.
  void write_walk_note(const std::string& note) {
    if (!channel_walk_) return;
    std::optional<ChannelWalkState> walk = channel_walk_;
    walk->note = note;
    set_channel_walk(walk);
  }

  // --- DMX output
  // The hold ended, released or found ended on the line: nothing held, no
  // channel at rest, no held sheet, and the open sheet no longer held or
  // placed (src/output/hold_ended.cpp).
  void note_hold_ended();
  // A re-hold's request, answered after the hold ended on `line`, put the
  // output back there and its stop failed: `sheet` is held as `report` says
  // (watched on a rig), to be released (src/output/dmx_rehold.cpp).
  void note_hold_put_back(const LineClientPtr& line, const tasks::output::HoldReport& report,
                          const DmxState& sheet);
  void send_dmx(const std::optional<std::string>& uid);
  void run_dmx();
  void dmx_levels_changed();
  void release_dmx();
  void watch_dmx(LineClientPtr client);

  // --- identify and identify walks
  void toggle_identify(const std::optional<std::string>& uid,
                       std::function<void(const ClientError&)> failing = {});
  void identify_unlabelled();
  void identify_each(std::chrono::milliseconds hold);
  void stop_walk();
  // Keeps the lit set in step with a fresh snapshot: the unit is counted lit
  // or not as the snapshot says, or as its known identify quirk says where it
  // has one; a snapshot that says nothing changes nothing.
  void note_identify(const findings::snapshot::DiagnosticSnapshot& snapshot);

  // --- channel walk
  void walk_channels(const std::string& uid);
  void walk_show(std::uint16_t channel, std::uint32_t step);
  void walk_mark(const std::string& verdict);
  void walk_next_level();
  void finish_channel_walk();
  void close_channel_walk();
  // A walk an earlier run left unfinished, resumed on `line`: held first (the
  // model's DMX output gives way), then its sheet shown on the first channel
  // not yet marked at its first level; a sheet the resume could not bring to
  // a channel is dropped (src/output/resumed_walk.cpp).
  void hold_resumed_walk(LineClientPtr line);
  QCoro::Task<> show_resumed_walk(std::string uid, LineClientPtr line, session::WalkResumed resumed);
  void drop_unreached_walk();

  // --- mode sweep
  void open_sweep(const std::string& uid);
  // Whether a mode sweep may be opened on a unit now (an empty uid: the selected
  // one): the unit is read, has personalities to sweep and a place on the line, no
  // action runs, and nothing else holds the line (held DMX output, a channel walk,
  // a running monitor, a sweep already open). For the menus and the fixture list.
  bool can_sweep(const std::string& uid) const;
  void run_sweep();
  // The sweep sheet's "Stop": asks the line serving the open sweep's unit to
  // stop the unattended sweep it runs. The ask goes past the line's queue
  // (the sweep call holds it for the whole sweep), so it takes effect while
  // that call runs: the engine finishes the mode in hand, puts the unit back
  // and the sweep ends with its record. Nothing happens without an open
  // sweep or a line for its unit.
  void stop_sweep();
  // A walked sweep is changing mode (starting, or between two modes): a
  // stop, an early end or a close then waits for the mode to be entered,
  // and the sweep ends there, the unit put back and the record filed.
  bool sweep_changes_mode() const;
  QCoro::Task<> enter_next_mode();
  void next_sweep_mode();
  void end_sweep_early();
  QCoro::Task<> finish_mode_sweep();
  void sweep_failed();
  void close_sweep();

  // A walk's step (or its stop) put out one unit and lit another: one the
  // line lit after a running discovery put it out stays lit whatever the
  // discovery then tells, until the walk puts it out, and one the line put
  // out after that stays out (the discovery may have read it lit between).
  void note_walk_lit(const std::optional<std::string>& put_out,
                     const std::optional<std::string>& lit) {
    if (put_out) {
      lit_since_put_out_.erase(*put_out);
      if (put_out_done_.contains(*put_out)) out_since_put_out_.insert(*put_out);
    }
    if (lit) {
      out_since_put_out_.erase(*lit);
      if (put_out_done_.contains(*lit)) lit_since_put_out_.insert(*lit);
    }
  }
  // What was asked of the units of a line let go.
  void forget_identify_asked() {
    identify_asked_.clear();
    lighting_.clear();
    identify_answered_.clear();
    lit_since_put_out_.clear();
    out_since_put_out_.clear();
    put_out_asked_.clear();
    put_out_done_.clear();
  }

 Q_SIGNALS:
  void walk_changed();
  void sweep_changed();
  void dmx_changed();
  void channel_walk_changed();
  void dmx_hold_changed();
  void dmx_resting_changed();
  void dmx_held_sheet_changed();
  void dmx_rehold_changed();
  void dmx_pending_changed();
  void walk_client_changed();
  void dmx_client_changed();
  void channel_walk_client_changed();
  void dmx_watch_changed();

 private:
  // The writers of what is kept in the facts: this model's alone (tests
  // through their own TestAccess).
  friend struct TestAccess;
  void set_sweep(const std::optional<SweepState>& value) {
    if (!store_changed(sweep_, value)) return;
    facts_.set_sweep_open(sweep_.has_value());
    Q_EMIT sweep_changed();
  }
  void set_dmx(const std::optional<DmxState>& value) {
    if (!store_changed(dmx_, value)) return;
    facts_.set_dmx_sheet_open(dmx_.has_value());
    Q_EMIT dmx_changed();
  }
  void set_channel_walk(const std::optional<ChannelWalkState>& value) {
    if (!store_changed(channel_walk_, value)) return;
    facts_.set_channel_walk_open(channel_walk_.has_value());
    Q_EMIT channel_walk_changed();
  }
  void set_walk(const std::shared_ptr<IdentifyWalkState>& value) {
    if (!store_changed(walk_, value)) return;
    follow_walk();
    Q_EMIT walk_changed();
  }
  void set_walk_client(const LineClientPtr& value) {
    if (store_changed(walk_client_, value)) Q_EMIT walk_client_changed();
  }
  void set_dmx_client(const LineClientPtr& value) {
    if (store_changed(dmx_client_, value)) Q_EMIT dmx_client_changed();
  }
  void set_channel_walk_client(const LineClientPtr& value) {
    if (store_changed(channel_walk_client_, value)) Q_EMIT channel_walk_client_changed();
  }
  void set_dmx_watch(const std::optional<TaskHandle>& value) {
    if (store_changed(dmx_watch_, value)) Q_EMIT dmx_watch_changed();
  }
  // The DMX hold's report, resting channels, held sheet and re-hold: written
  // by the hold, the re-hold loop (handed these writers) and whatever ends
  // the hold.
  void set_dmx_hold(const std::optional<tasks::output::HoldReport>& value) {
    if (!store_changed(dmx_hold_, value)) return;
    facts_.set_dmx_held(dmx_hold_.has_value());
    Q_EMIT dmx_hold_changed();
  }
  void set_dmx_resting(const std::set<std::uint16_t>& value) {
    if (store_changed(dmx_resting_, value)) Q_EMIT dmx_resting_changed();
  }
  void set_dmx_held_sheet(const std::optional<DmxState>& value) {
    if (store_changed(dmx_held_sheet_, value)) Q_EMIT dmx_held_sheet_changed();
  }
  void set_dmx_rehold(const std::optional<TaskHandle>& value) {
    if (store_changed(dmx_rehold_, value)) Q_EMIT dmx_rehold_changed();
  }
  void set_dmx_rehold_outliving(const std::optional<TaskHandle>& value) {
    dmx_rehold_outliving_ = value;
  }
  // A re-hold's request counts among the holds asked, and once it answered
  // it is the standing hold: a release or a watch's question asked before
  // it, which the line ran first, ends nothing of what it put up.
  std::uint64_t note_hold_asked() { return ++dmx_holds_asked_; }
  void set_dmx_hold_asked_at(std::uint64_t number) { dmx_hold_asked_at_ = number; }
  void set_dmx_pending(bool value) {
    if (store_changed(dmx_pending_, value)) Q_EMIT dmx_pending_changed();
  }
  void set_identifying(const std::set<std::string>& value) { facts_.set_identifying(value); }
  void set_unlabelled_lit(const std::set<std::string>& value) { facts_.set_unlabelled_lit(value); }
  void set_can_send_dmx(bool value) { facts_.set_can_send_dmx(value); }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/output/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // Keeps the lit set in step with each read and each discovery
  // (src/output/follow_reading.cpp).
  void follow_reading();
  // In src/output/line_holds.cpp.
  void name_line_holds();
  // Writes into the facts whether the walk now held steps, now and on each change of its own.
  void follow_walk();
  // Ends `walk` in the model: its loop abandoned (a step in flight not
  // waited for), shown stopped with nothing lit; the line is asked by the
  // caller (src/output/identify_walk.cpp).
  static void halt_walk(IdentifyWalkState& walk);

  CoreActions& actions_;
  OutputFacts& facts_;
  const CoreFacts& core_facts_;
  Readings& readings_;
  ReadingModel& reading_;
  KnowledgeModel& knowledge_;
  const MonitorModel& monitor_;
  std::map<std::string, bool> identify_asked_;
  // One entry per switch-on (or lighting of the unlabelled) asked of a unit
  // and not heard yet: an answer that comes after the line was let go or
  // released to quit is never heard, and the unit stays in until the line's
  // let-go forgets it.
  std::multiset<std::string> lighting_;
  // The units lit by a switch on asked after a discovery last asked to put
  // them out: the line ran it after the discovery's, so they stay lit
  // whatever the discovery then tells. Each switch asked is numbered, and
  // each unit's last put-out keeps its number.
  std::set<std::string> lit_since_put_out_;
  // The same of a switch off: out whatever the discovery then read.
  std::set<std::string> out_since_put_out_;
  std::uint64_t identify_switches_ = 0;
  // Each unit's latest switch answered, by its number: the answer of an
  // earlier one coming after it writes nothing, the line having run the
  // switches in the order they were asked.
  std::map<std::string, std::uint64_t> identify_answered_;
  // Counts the channel walks that took DMX output over: a first hold asked
  // before one and answered after it holds nothing the sheet shows.
  std::uint64_t dmx_taken_over_ = 0;
  // Counts the holds the sheet asked, and which of them the standing hold
  // is: a release ends a hold asked before it, which the line ran first,
  // and not one asked after it.
  std::uint64_t dmx_holds_asked_ = 0;
  std::uint64_t dmx_hold_asked_at_ = 0;
  // The line the latest first hold (run_dmx) was asked on: a hold answered
  // after a later one was asked on another of a rig's lines stands for no
  // sheet there.
  LineClientPtr dmx_latest_hold_line_;
  // The lines of the first holds asked and not yet answered, once each per
  // hold (shared: a hold given up as the model goes takes itself off): the
  // let-go stops output on each, also where a sheet since moved to another
  // unit asked its own elsewhere.
  std::shared_ptr<std::vector<LineClientPtr>> dmx_first_holds_out_ =
      std::make_shared<std::vector<LineClientPtr>>();
  // Counts the releases asked; the one not yet answered (0: none) and the
  // holds asked before it: a level change of a hold it ends asks no
  // re-hold, which the line would run after the release.
  std::uint64_t dmx_releases_asked_ = 0;
  std::uint64_t dmx_release_on_its_way_ = 0;
  std::uint64_t dmx_released_holds_ = 0;
  // The holds asked before the latest question of the watch that heard the
  // output ended, and its line: a first hold of those on that line,
  // answered after it, holds nothing.
  std::uint64_t dmx_ended_after_ = 0;
  LineClientPtr dmx_ended_on_;
  std::map<std::string, std::uint64_t> put_out_asked_;
  // The units whose put-out the running discovery asked and the line
  // answered, put out or failed: an identify walk's step answered after it
  // lit its unit after the put-out, whatever the discovery then reads.
  std::set<std::string> put_out_done_;
  std::shared_ptr<IdentifyWalkState> walk_;
  QMetaObject::Connection walk_running_followed_;
  std::optional<SweepState> sweep_;
  // The progress poll of an unattended sweep, while its call runs.
  std::optional<TaskHandle> sweep_progress_;
  // Stop was pressed while a walked sweep changed mode: it ends once the
  // mode is entered.
  bool sweep_stop_asked_ = false;
  // A walked sweep is starting or stepping to its next mode.
  bool sweep_changing_ = false;
  struct ChangingMode;
  std::optional<DmxState> dmx_;
  std::optional<ChannelWalkState> channel_walk_;
  std::optional<tasks::output::HoldReport> dmx_hold_;
  std::set<std::uint16_t> dmx_resting_;
  std::optional<DmxState> dmx_held_sheet_;
  std::optional<TaskHandle> dmx_rehold_;
  std::optional<TaskHandle> dmx_rehold_outliving_;
  LineClientPtr dmx_rehold_line_;  // the line the latest re-hold asks
  bool dmx_pending_{false};
  LineClientPtr walk_client_;
  LineClientPtr dmx_client_;
  LineClientPtr channel_walk_client_;
  std::optional<TaskHandle> dmx_watch_;
  LineClientPtr dmx_watched_;  // the line dmx_watch_ asks
};

}  // namespace veltrix::appmodel
