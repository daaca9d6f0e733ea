// The line plan's undo steps: "Move Unit" puts back the address texts a
// move replaced, "Change Mode" the addresses and modes a reflowing mode
// change replaced. Each step is its own inverse: undoing it keeps what it
// replaced, so redoing puts that back. Steps act only on an open plan in
// editing; otherwise they are spent.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <memory>

#include "veltrix/appmodel/plan/plan_model.hpp"

namespace veltrix::appmodel {

namespace {

bool on_gui_thread() {
  return !QCoreApplication::instance() ||
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

void PlanModel::register_plan_undo(const PlanFields& was, PlanUndoSink* undo) {
  if (!undo) return;
  auto stored = std::make_shared<PlanFields>(was);
  QPointer<PlanModel> self(this);
  undo->add(QCoreApplication::translate("LinePlan", "Move Unit"), [self, stored]() -> bool {
    Q_ASSERT(on_gui_thread());
    if (!self || !self->line_plan() || self->line_plan()->phase != LinePlanState::Phase::Editing)
      return false;
    LinePlanState plan = *self->line_plan();
    std::vector<std::string> uids;
    for (const auto& [uid, text] : *stored)
      if (plan.unit(uid)) uids.push_back(uid);
    if (uids.empty()) return false;
    PlanFields now = plan.fields(uids);
    for (const std::string& uid : uids) {
      const std::optional<std::string>& text = stored->at(uid);
      if (text)
        plan.addresses[uid] = *text;
      else
        plan.addresses.erase(uid);  // back to its current address
    }
    const bool renew = plan.held && stored->contains(plan.held->uid);
    // The spoken block: the restored units in row order.
    std::vector<std::string> spoken;
    for (const auto& unit : plan.units)
      if (stored->contains(unit.uid.to_string())) spoken.push_back(unit.uid.to_string());
    *stored = std::move(now);
    self->set_line_plan(plan);
    self->recheck_line_plan();
    if (renew && self->line_plan()) {
      LinePlanState held = *self->line_plan();
      held.held =
          LinePlanState::Held{held.held->uid, held.held->uids, held.fields(held.held->uids), false};
      self->set_line_plan(held);
    }
    self->announce_plan_move(spoken);
    return true;
  });
}

void PlanModel::register_plan_fields_undo(const std::map<std::string, std::string>& addresses,
                                          const std::map<std::string, std::int64_t>& modes,
                                          PlanUndoSink* undo) {
  if (!undo) return;
  auto stored = std::make_shared<
      std::pair<std::map<std::string, std::string>, std::map<std::string, std::int64_t>>>(addresses,
                                                                                          modes);
  QPointer<PlanModel> self(this);
  undo->add(QCoreApplication::translate("LinePlan", "Change Mode"), [self, stored]() -> bool {
    Q_ASSERT(on_gui_thread());
    if (!self || !self->line_plan() || self->line_plan()->phase != LinePlanState::Phase::Editing)
      return false;
    LinePlanState plan = *self->line_plan();
    std::swap(plan.addresses, stored->first);
    std::swap(plan.modes, stored->second);
    plan.held.reset();
    self->set_line_plan(plan);
    self->recheck_line_plan();
    return true;
  });
}

}  // namespace veltrix::appmodel
