// Steps that act at fixed times (identify, the walk, the unlabelled units,
// finishing) do not wait for the model: the operation they call decides
// whether there is anything to do.

#include "veltrix/ui/startup/repair_steps.hpp"

#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/startup/script_values.hpp"
#include "veltrix/ui/startup/step_waits.hpp"
#include "veltrix/ui/toolbox/whole_number.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
namespace symptom = findings::symptom;

// Fills the config sheet from the value and goes as far as its verb: "open" leaves the sheet
// filled in, any other verb brings it to the confirming state, and only "apply" goes on to apply
// it.
QCoro::Task<> config_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto ready = clock.until(
      [&clock] { return idle_with_snapshot(*clock.facts(), *clock.readings()); }, 100ms);
  if (!co_await ready) co_return;
  clock.change_model()->edit_config();
  const ConfigValue value = config_value(context.value);
  // Opening the sheet may keep the model busy, so the fields are filled in only once it is idle
  // again.
  auto idle = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
  if (!co_await idle) co_return;
  appmodel::ChangeModel& change = *clock.change_model();
  // The edit is changed here and takes effect through revise_config_edit. Pieces 101 and 3 set the
  // address to the text "101" and the personality to 3; a missing or non-numeric second piece
  // leaves the personality alone.
  if (auto edit = change.config_edit()) {
    if (!value.pieces.isEmpty()) edit->new_address = value.pieces.at(0).toStdString();
    if (value.pieces.size() >= 2)
      if (auto personality = whole_number(value.pieces.at(1))) edit->new_personality = *personality;
    change.revise_config_edit(*edit);
  }
  if (value.verb == QLatin1String("open")) co_return;
  auto paused = clock.sleep(300ms);
  if (!co_await paused) co_return;
  // Fetched anew after the pause, because the sheet may have been closed or changed meanwhile.
  if (auto edit = clock.change_model()->config_edit()) {
    edit->confirming = true;
    clock.change_model()->revise_config_edit(*edit);
  }
  if (value.verb != QLatin1String("apply")) co_return;
  auto before_apply = clock.sleep(500ms);
  if (!co_await before_apply) co_return;
  clock.change_model()->apply_config_edit();
}

// Types a label for the selected unit. "save:Truss 4" types "Truss 4" and saves it a second later;
// plain "Truss 4" stays typed but unsaved. Unlike the config step it needs no reading of the unit,
// only a selection.
QCoro::Task<> label_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto ready = clock.until(
      [&clock] { return !clock.facts()->busy() && clock.facts()->selected_uid().has_value(); },
      100ms);
  if (!co_await ready) co_return;
  appmodel::ChangeModel& change = *clock.change_model();
  change.edit_label();
  const bool save = context.value.startsWith(QLatin1String("save:"));
  change.type_label((save ? context.value.mid(5) : context.value).toStdString());
  if (!save) co_return;
  auto paused = clock.sleep(1s);
  if (!co_await paused) co_return;
  clock.change_model()->save_label();
}

// Sets a complaint on one unit once that unit has a snapshot. A non-empty VELTRIX_AUTO_UID fixes
// the unit; otherwise the selection is looked up again on each pass, so a later choice counts too.
QCoro::Task<> complaint_step(StepHost host, StepContext context) {
  StepClock clock(host);
  const QString fixed = context.environment.count(QStringLiteral("VELTRIX_AUTO_UID"))
                            ? context.environment.at(QStringLiteral("VELTRIX_AUTO_UID"))
                            : QString();
  std::optional<std::string> unit;
  // There is no limit on the number of looks: the loop ends when the snapshot is in or when a
  // sleep yields false.
  for (;;) {
    auto paused = clock.sleep(200ms);
    if (!co_await paused) co_return;
    unit = fixed.isEmpty() ? clock.facts()->selected_uid()
                           : std::optional<std::string>(fixed.toStdString());
    if (unit && clock.readings()->snapshots().contains(*unit)) break;
  }
  // Turns the names back into symptoms. Unknown names are already dropped, so a value without a
  // known one still sets a complaint, with an empty list.
  std::vector<symptom::Symptom> symptoms;
  for (const std::string& name : complaint_symptoms(context.value))
    for (symptom::Symptom each : symptom::kSymptoms)
      if (symptom::json_name(each) == name) symptoms.push_back(each);
  clock.knowledge_model()->set_complaint(symptoms, *unit);
}

// The context goes unused: the variable is a plain switch, and ScriptRun checks it for "1" before
// starting the step.
QCoro::Task<> identify_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // A unit selected by name can be chosen before the discovery lists it;
  // identify takes only a listed unit.
  auto listed = clock.until([&clock] { return selected_listed(*clock.facts()); }, 100ms);
  if (!co_await listed) co_return;
  clock.output_model()->toggle_identify(std::nullopt);
}

QCoro::Task<> walk_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // The walk goes over the listed units: none before the discovery is in.
  auto listed = clock.until([&clock] { return !clock.facts()->fixtures().empty(); }, 100ms);
  if (!co_await listed) co_return;
  clock.output_model()->identify_each(60s);
}

QCoro::Task<> unlabelled_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // The unlabelled units are among the listed ones, and the label sheet
  // that follows is the selected unit's.
  auto listed = clock.until([&clock] { return selected_listed(*clock.facts()); }, 100ms);
  if (!co_await listed) co_return;
  clock.output_model()->identify_unlabelled();
  // Gives the identify call a second before the label sheet opens.
  auto paused = clock.sleep(1s);
  if (!co_await paused) co_return;
  clock.change_model()->edit_label();
}

// Records a finished repair with a new lamp and the scripted value as its note, then runs it after
// half a second.
QCoro::Task<> finish_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // The finish sheet takes only a listed unit, and its lamp and sensors from
  // the unit's reading; on a loaded machine the line may not be in a second on.
  auto ready = clock.until(
      [&clock] { return idle_with_snapshot(*clock.facts(), *clock.readings()); }, 100ms);
  if (!co_await ready) co_return;
  appmodel::RepairModel& repair = *clock.repair_model();
  repair.finish_repair(std::string());
  // If no finish sheet opened there is nothing to fill in; run_finish is still called below, and
  // the model decides what that does.
  if (auto finish = repair.finish()) {
    finish->new_lamp = true;
    finish->note = context.value.toStdString();
    repair.revise_finish(*finish);
  }
  auto paused = clock.sleep(500ms);
  if (!co_await paused) co_return;
  clock.repair_model()->run_finish();
}

// Shows the repair sheet and, for a "pdf:" value, writes it to a file. When a finish is scripted
// as well, both steps are started in the same pass, so this one holds back until the finish has
// its result and then closes that sheet first.
QCoro::Task<> repair_sheet_step(StepHost host, StepContext context) {
  StepClock clock(host);
  const auto finish = context.environment.find(QStringLiteral("VELTRIX_AUTO_FINISH"));
  // An empty value counts as unset, just as ScriptRun starts the finish step only for a non-empty
  // one. Without that match this step would wait for a result nobody produces.
  const bool finish_wanted = finish != context.environment.end() && !finish->second.isEmpty();
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto ready = clock.until(
      [&clock] { return idle_with_snapshot(*clock.facts(), *clock.readings()); }, 100ms);
  if (!co_await ready) co_return;
  if (finish_wanted) {
    auto finished = clock.until(
        [&clock] {
          const auto& finish = clock.repair_model()->finish();
          return finish && finish->result && !finish->running;
        },
        100ms);
    if (!co_await finished) co_return;
    clock.repair_model()->close_finish();
    auto paused = clock.sleep(500ms);
    if (!co_await paused) co_return;
  }
  clock.repair_model()->show_repair_sheet(std::string());
  // "pdf:out/sheet.pdf" writes to out/sheet.pdf; every other value stops with the sheet on show.
  if (!context.value.startsWith(QLatin1String("pdf:"))) co_return;
  // The wait ends when the sheet's content is built or when the sheet is gone, so both are checked
  // again before the write.
  auto built = clock.until(
      [&clock] {
        const auto& sheet = clock.repair_model()->repair_sheet();
        return !sheet || sheet->sheet.has_value();
      },
      100ms);
  if (!co_await built) co_return;
  const appmodel::RepairModel& repair = *clock.repair_model();
  if (!repair.repair_sheet() || !repair.repair_sheet()->sheet) co_return;
  // Used as written: relative to the working folder, "~" not expanded.
  const QString path = context.value.mid(4);
  appmodel::CoreActions& actions = *clock.actions();
  // A failed write is reported through the model's own error path, with the file name in the
  // message.
  if (!actions.services().platform->write_repair_sheet_pdf(*repair.repair_sheet()->sheet, path))
    actions.fail(appmodel::ClientError(
        QStringLiteral("The repair sheet could not be written to %1.").arg(path).toStdString()));
}

}  // namespace

// Keeps the known symptom names in the order given. Unknown ones are dropped without notice and
// repeated ones stay repeated.
std::vector<std::string> complaint_symptoms(const QString& value) {
  std::vector<std::string> names;
  for (const QString& piece : script_list(value))
    for (symptom::Symptom each : symptom::kSymptoms)
      if (piece.toStdString() == symptom::json_name(each)) names.push_back(piece.toStdString());
  return names;
}

// A value without a verb is taken whole as the list of pieces, with "open" as its verb, so by
// default nothing is applied.
ConfigValue config_value(const QString& value) {
  const auto verb = verb_value(value);
  if (!verb) return {QStringLiteral("open"), script_list(value)};
  return {verb->verb, script_list(verb->argument)};
}

// The names must match those ScriptRun starts: a step is looked up by name, and one that is not
// found is skipped without a message.
void add_repair_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_CONFIG", step_body<config_step>());
  steps.add("VELTRIX_AUTO_LABEL", step_body<label_step>());
  steps.add("VELTRIX_AUTO_COMPLAINT", step_body<complaint_step>());
  steps.add("VELTRIX_AUTO_IDENTIFY", step_body<identify_step>());
  steps.add("VELTRIX_AUTO_WALK", step_body<walk_step>());
  steps.add("VELTRIX_AUTO_UNLABELLED", step_body<unlabelled_step>());
  steps.add("VELTRIX_AUTO_FINISH", step_body<finish_step>());
  steps.add("VELTRIX_AUTO_REPAIR_SHEET", step_body<repair_sheet_step>());
}

}  // namespace veltrix::ui
