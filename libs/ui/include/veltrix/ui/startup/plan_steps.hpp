#pragma once
// The scripted line plan (VELTRIX_AUTO_LINE_PLAN): the plan of the selected
// universe (or the line) opened, its units laid out by an arrangement word
// ("sequence", "reflow", "stack", "stackheld", "held", "overlap") and then,
// by the action word before a ":", left open, brought to its confirmation,
// sent ("apply"), or sent and put back ("putback"). A layout may run past
// channel 512: the plan's check then refuses it and nothing is sent.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_plan_steps(ScriptSteps& steps);

// The action and arrangement words of a line plan value.
struct PlanValue {
  QString action;
  QString arrangement;
};
PlanValue plan_value(const QString& value);

}  // namespace veltrix::ui
