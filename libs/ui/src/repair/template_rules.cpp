// Template rules: the step, the subtitle, a candidate's second line and the controls.

#include "veltrix/ui/repair/template_rules.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

namespace veltrix::ui {

// Derives from the template state alone what the template sheet shows, without touching a widget.
// template_step checks in order: no template yet means reading, a template without a result means
// the form, and a result is a preview or an applied one by its dry_run flag. template_controls
// builds on that step, so buttons and visible part agree.
TemplateStep template_step(const appmodel::TemplateState& state) {
  if (!state.template_) return TemplateStep::Reading;
  if (!state.result) return TemplateStep::Form;
  return state.result->dry_run ? TemplateStep::PreviewResult : TemplateStep::AppliedResult;
}

QString template_subtitle(const appmodel::TemplateState& state) {
  QString line = QString::fromStdString(state.uid);
  if (!state.template_) return line;
  QStringList names;
  for (const auto& name : {state.template_->manufacturer, state.template_->model})
    if (name) names << QString::fromStdString(*name);
  line += QStringLiteral(" · ") + names.join(QLatin1Char(' '));
  if (state.template_->software_version)
    line += QCoreApplication::translate("TemplateSheet", ", firmware %1")
                .arg(QString::fromStdString(*state.template_->software_version));
  return line;
}

// The UID stands in when there is no subtitle; a reason for being unfit follows after a dash.
QString candidate_second_line(const appmodel::TemplateCandidate& candidate) {
  QString line = QString::fromStdString(candidate.subtitle.value_or(candidate.uid));
  if (candidate.unfit) line += QStringLiteral(" — ") + QString::fromStdString(*candidate.unfit);
  return line;
}

// Each pair is shown, then enabled. Controls a step does not mention keep their default state.
// While a run is going, idle disables the buttons, except cancel during reading.
TemplateControls template_controls(const appmodel::TemplateState& state) {
  const bool idle = !state.running;
  const bool any_chosen = !state.chosen().empty();
  const bool has_settings = state.template_ && !state.template_->settings.empty();
  TemplateControls controls;
  switch (template_step(state)) {
    case TemplateStep::Reading:
      controls.cancel = {true, true};
      break;
    case TemplateStep::Form:
      controls.source = {!state.filed.empty(), idle && !state.filed.empty()};
      controls.file = {true, idle && has_settings};
      controls.cancel = {true, idle};
      // With a unit chosen but no settings to copy, Preview and Apply stay visible but disabled.
      controls.preview = {true, idle && any_chosen && has_settings};
      controls.apply = {true, idle && any_chosen && has_settings};
      break;
    case TemplateStep::PreviewResult:
      controls.cancel = {true, idle};
      controls.apply = {true, idle && any_chosen};
      break;
    case TemplateStep::AppliedResult:
      controls.done = {true, idle};
      break;
  }
  return controls;
}

}  // namespace veltrix::ui
