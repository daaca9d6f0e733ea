// Trying the template on the chosen units (a dry run: nothing is sent), or
// applying it: then every unit the apply touched is read again, so its
// report shows what it holds now, and the line's findings follow.

#include <algorithm>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "template_line.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/line/repair_line.hpp"

namespace veltrix::appmodel {

using tasks::template_::ApplyReport;
using tasks::template_::SettingOutcome;
using tasks::template_::UnitResult;

namespace {

// Every unit with a setting that did not already match: one changed, one
// refused or left unverified, one that would not read. Counting only the
// settings changed would leave a unit whose change did not take with a
// reading that says what it held before.
std::vector<std::string> touched(const ApplyReport& report) {
  std::vector<std::string> uids;
  for (const UnitResult& unit : report.units)
    if (std::any_of(unit.changes.begin(), unit.changes.end(),
                    [](const auto& change) { return change.outcome != SettingOutcome::Matched; }) ||
        unit.changed > 0)
      uids.push_back(unit.uid.to_string());
  return uids;
}

}  // namespace

void RepairModel::run_template(bool dry_run) {
  std::optional<TemplateStep> step =
      begin_template_step(*this, actions_, &RepairModel::set_template_sheet);
  if (!step) return;
  auto open = step->open;

  actions_.run(
      [this, line = step->line, key = step->key, uids = step->began.chosen(), dry_run,
       open]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto applying = answer_while(held, line->apply_template(key, uids, dry_run));
        const std::optional<ApplyReport> applied = co_await applying;
        if (!applied) co_return;
        const ApplyReport& report = *applied;
        if (open()) change_template_sheet(*this, &RepairModel::set_template_sheet,
                                          [&](TemplateState& s) { s.result = report; });
        if (!dry_run) {
          // One after the other, in the report's order; a read that fails ends the step.
          for (const std::string& uid : touched(report)) {
            auto reading = answer_while(held, reading_.snapshot(uid));
            std::optional<bool> read = co_await reading;
            if (!read) co_return;
          }
          auto line_refresh = answer_while(held, watch_.refresh_line());
          std::optional<bool> refreshed = co_await line_refresh;
          if (!refreshed) co_return;
        }
        if (open()) change_template_sheet(*this, &RepairModel::set_template_sheet,
                                          [](TemplateState& s) { s.running = false; });
      },
      [this, open] {
        if (open()) change_template_sheet(*this, &RepairModel::set_template_sheet,
                                          [](TemplateState& s) { s.running = false; });
      });
}

}  // namespace veltrix::appmodel
