#pragma once
// PlanModel: the line plan: a line's addresses and modes planned, sent and put back.
// Owned by the application model and reached through it (`model.plan_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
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

#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/plan/map_move.hpp"
#include "veltrix/appmodel/plan/plan_undo_sink.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class MonitorModel;
class OutputFacts;
class OutputModel;
class ReadingModel;
class Readings;

class PlanModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions, reads its facts, the readings and what output holds, asks the
  // output model (identify from the plan) and the reading model; all made before it and kept for
  // the core's life.
  PlanModel(CoreActions& actions, const CoreFacts& core_facts, Readings& readings,
            OutputModel& output, OutputFacts& output_facts, ReadingModel& reading,
            const MonitorModel& monitor)
      : actions_(actions),
        core_facts_(core_facts),
        readings_(readings),
        output_(output),
        output_facts_(output_facts),
        reading_(reading),
        monitor_(monitor) {
    follow_line_let_go();
    name_line_holds();
  }

  // The core's facts and the output model it was made with.
  const CoreFacts& core_facts() const { return core_facts_; }
  OutputModel& output_model() const { return output_; }

  // the line plan window
  const std::optional<LinePlanState>& line_plan() const { return line_plan_; }
  // grows to open the line plan window
  int line_plan_window_request() const { return line_plan_window_request_; }
  // universes whose former addresses and modes can be put back
  const std::set<std::uint16_t>& line_put_back() const { return line_put_back_; }

  // --- line plans (a universe of none: the single line). `undo`: the
  // window's undo stack; none registers no undo.
  void show_line_plan(std::optional<std::uint16_t> universe);
  bool can_show_line_plan(std::optional<std::uint16_t> universe) const;
  bool can_plan_line(std::optional<std::uint16_t> universe) const;
  // `put_back`: the engine's plan that puts the line back, entered at once.
  void open_line_plan(std::optional<std::uint16_t> universe,
                      std::optional<tasks::edit::plan::Plan> put_back = std::nullopt);
  LineClientPtr plan_client(std::optional<std::uint16_t> universe) const;
  QCoro::Task<> reread_line_plan();
  void recheck_line_plan();
  void select_plan_unit(const std::optional<std::string>& uid, bool alone);
  void move_plan_unit(const std::string& uid, std::int64_t to);
  void nudge_plan_unit(MapMove::Direction direction, bool flush, PlanUndoSink* undo);
  void drop_plan_unit(const std::string& uid, const PlanFields& was, PlanUndoSink* undo);
  void choose_plan_mode(const std::string& uid, std::int64_t personality, PlanUndoSink* undo);
  void register_plan_undo(const PlanFields& was, PlanUndoSink* undo);
  void register_plan_fields_undo(const std::map<std::string, std::string>& addresses,
                                 const std::map<std::string, std::int64_t>& modes,
                                 PlanUndoSink* undo);
  // Says the block's name and place (announce); none: the held block, else the selection.
  void announce_plan_move(const std::optional<std::vector<std::string>>& uids = std::nullopt);
  // Why no plan can be sent now; none when one can.
  std::optional<std::string> line_plan_blocked() const;
  void apply_line_plan();
  void put_line_back(std::optional<std::uint16_t> universe);
  // Lights the unit's identify or puts it out; a failure becomes the plan's
  // problem "Identify on row {row}: {error}" rather than the banner's. In
  // src/plan/line_plan_actions.cpp.
  void identify_plan_unit(const std::string& uid);

  // --- the open plan as the technician edits it in the window; each does
  // nothing while no plan is open
  // The unit the pointer is over (none: over no unit).
  void hover_plan_unit(const std::optional<std::string>& uid) {
    if (!line_plan_ || line_plan_->hovered == uid) return;
    LinePlanState plan = *line_plan_;
    plan.hovered = uid;
    set_line_plan(plan);
  }
  // The start address typed for the unit; the plan is checked again.
  void type_plan_address(const std::string& uid, const std::string& text) {
    if (!line_plan_) return;
    LinePlanState plan = *line_plan_;
    plan.addresses[uid] = text;
    set_line_plan(plan);
    recheck_line_plan();
  }
  // The grid's filter: only the units that change.
  void show_plan_changes_only(bool on) {
    if (!line_plan_ || line_plan_->changes_only == on) return;
    LinePlanState plan = *line_plan_;
    plan.changes_only = on;
    set_line_plan(plan);
  }
  // A mode chosen from now on moves the units after the unit.
  void reflow_plan_modes(bool on) {
    if (!line_plan_ || line_plan_->reflow == on) return;
    LinePlanState plan = *line_plan_;
    plan.reflow = on;
    set_line_plan(plan);
  }
  // On to the review of the changes before they are sent, and back to editing.
  void review_line_plan() { enter_plan_phase(LinePlanState::Phase::Confirming); }
  void back_to_plan_editing() { enter_plan_phase(LinePlanState::Phase::Editing); }
  // The window closed by the technician.
  void close_line_plan() { set_line_plan(std::nullopt); }

 Q_SIGNALS:
  // A text for screen readers to speak now (the line plan's moves).
  void announce(const QString& text);
  void line_plan_changed();
  void line_plan_window_request_changed();
  void line_put_back_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  // The open plan, which the window edits through the operations above; the
  // undo steps and the send's progress loop, in the model's own lambdas,
  // write it too.
  void set_line_plan(const std::optional<LinePlanState>& value) {
    if (store_changed(line_plan_, value)) Q_EMIT line_plan_changed();
  }
  void enter_plan_phase(LinePlanState::Phase phase) {
    if (!line_plan_) return;
    LinePlanState plan = *line_plan_;
    plan.phase = phase;
    set_line_plan(plan);
  }
  void set_line_plan_window_request(int value) {
    if (store_changed(line_plan_window_request_, value)) Q_EMIT line_plan_window_request_changed();
  }
  void set_line_put_back(const std::set<std::uint16_t>& value) {
    if (store_changed(line_put_back_, value)) Q_EMIT line_put_back_changed();
  }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/plan/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // Names its holds of the line with the core (src/plan/line_holds.cpp).
  void name_line_holds();
  CoreActions& actions_;
  const CoreFacts& core_facts_;
  Readings& readings_;
  OutputModel& output_;
  OutputFacts& output_facts_;
  ReadingModel& reading_;
  const MonitorModel& monitor_;
  std::optional<LinePlanState> line_plan_;
  int line_plan_window_request_{0};
  std::set<std::uint16_t> line_put_back_;
};

}  // namespace veltrix::appmodel
