// TemplateSheet: reading, the form (source, settings, candidates) and the results.

#include "veltrix/ui/repair/template_sheet.hpp"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/repair/apply_result_view.hpp"
#include "veltrix/ui/repair/template_rules.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/wrapped_choice.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// Lets the user copy one unit's settings to others: it picks a source, lists the settings and
// candidates, then shows the result of a preview or an apply. Clicks go to the model, and refresh
// draws the model's state back into the widgets, with steps and buttons decided by the template
// rules. Each changing part sits in a box whose content is rebuilt only when the data behind it
// differs from the shown_ copy. The ticks are set apart from that, on each refresh of the form.
QString template_heading(const appmodel::RepairModel& model) {
  const auto& state = model.template_sheet();
  return state ? TemplateSheet::tr("Match other units to %1").arg(QString::fromStdString(state->title)) : QString();
}

// A box whose one child is replaced as the state changes.
QWidget* box_in(QWidget* parent, const QString& name) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  // replace_in adds the content through the box's layout, so the box needs one from the start.
  stack_in(box, 0);
  return box;
}

// The pointer comes in by reference, so the caller's member follows the swap and is not left on
// the deleted widget. The old child is destroyed at once, not later; deleting null does nothing,
// which covers the first call.
void replace_in(QWidget* box, QWidget*& child, QWidget* by) {
  delete child;
  child = by;
  if (by) box->layout()->addWidget(by);
}

QLabel* subheading(const QString& text, QWidget* parent) {
  return plain_label(text, ScaledFont{TextStyle::Subheadline, QFont::DemiBold}, parent);
}

// The candidates as the toggles draw them: everything but the choice.
std::vector<appmodel::TemplateCandidate> shapes(std::vector<appmodel::TemplateCandidate> candidates) {
  // The list was taken by value, so clearing the choice here leaves the caller's candidates as
  // they were.
  for (auto& candidate : candidates) candidate.chosen = false;
  return candidates;
}

}  // namespace

// Builds the parts of all the steps once and leaves the boxes empty; refresh fills them and
// decides what is visible. The heading is read from the model only here, while the subtitle is
// renewed on each refresh.
TemplateSheet::TemplateSheet(appmodel::RepairModel& model, QWidget* parent)
    : EditSheet(template_heading(model), std::nullopt, parent, 560), model_(model) {
  subtitle_ = plain_label({}, ScaledFont{TextStyle::Caption, std::nullopt, true}, this, true);
  subtitle_->setObjectName(QStringLiteral("templateSubtitle"));
  body()->addWidget(subtitle_);

  reading_ = new QWidget(this);
  reading_->setObjectName(QStringLiteral("templateReading"));
  auto* reading_row = new QHBoxLayout(reading_);
  reading_row->setContentsMargins(0, 0, 0, 0);
  reading_row->setSpacing(8);
  auto* spinner = new QProgressBar(reading_);
  // An empty range makes the bar a busy indicator, since the reading has no known length.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(60);
  reading_row->addWidget(spinner);
  reading_row->addWidget(plain_label(tr("Reading its settings…"), ScaledFont{TextStyle::Body}, reading_, true));
  reading_row->addStretch(1);
  body()->addWidget(reading_);

  form_ = new QWidget(this);
  form_->setObjectName(QStringLiteral("templateForm"));
  QVBoxLayout* form = stack_in(form_, 12);
  sources_ = new QWidget(form_);
  sources_->setObjectName(QStringLiteral("templateSources"));
  QVBoxLayout* source_column = stack_in(sources_, 6);
  source_column->addWidget(plain_label(tr("Settings from"), ScaledFont{TextStyle::Body}, sources_));
  source_box_ = box_in(sources_, QStringLiteral("sourceChoices"));
  source_column->addWidget(source_box_);
  source_column->addWidget(plain_label(tr("A filed standard is what this bench says every unit of this model should "
                                          "be on. It is read from the captures folder, not from a fixture."),
                                       ScaledFont{TextStyle::Caption}, sources_, true, true));
  form->addWidget(sources_);
  settings_box_ = box_in(form_, QStringLiteral("templateSettings"));
  form->addWidget(settings_box_);
  form->addWidget(divider(form_));
  candidates_box_ = box_in(form_, QStringLiteral("templateCandidates"));
  form->addWidget(candidates_box_);
  just_filed_ = symbol_line(QStringLiteral("checkmark.circle"), {}, ScaledFont{TextStyle::Callout},
                            severity_colour(SeverityColour::Pass, palette()), form_, QStringLiteral("justFiled"));
  // Looks the label up by the name passed to symbol_line just above, so the two strings have to
  // stay the same.
  just_filed_text_ = just_filed_->findChild<QLabel*>(QStringLiteral("justFiled"));
  form->addWidget(just_filed_);
  body()->addWidget(form_);

  result_box_ = box_in(this, QStringLiteral("templateResult"));
  body()->addWidget(result_box_);

  file_ = add_leading_button(tr("File as Standard"));
  file_->setObjectName(QStringLiteral("fileStandard"));
  file_->setToolTip(
      tr("Keep these settings in the captures folder as what every unit of this model and firmware should be on."));
  preview_ = add_button(tr("Preview"));
  preview_->setObjectName(QStringLiteral("templatePreview"));
  apply_ = add_default_button(tr("Apply"));
  apply_->setObjectName(QStringLiteral("templateApply"));
  // Done and Apply are both added as default buttons. refresh then gives the default to Done while
  // it is shown and to Apply otherwise, so Return follows the step.
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("templateDone"));
  connect(file_, &QPushButton::clicked, &model_,
          [model = &model_] { model->file_template_as_standard(); });
  // Preview and Apply make the same model call, and only the flag tells them apart.
  connect(preview_, &QPushButton::clicked, &model_,
          [model = &model_] { model->run_template(true); });
  connect(apply_, &QPushButton::clicked, &model_,
          [model = &model_] { model->run_template(false); });
  connect(done_, &QPushButton::clicked, &model_,
          [model = &model_] { model->close_template_sheet(); });
  connect(&model_, &appmodel::RepairModel::template_sheet_changed, this,
          &TemplateSheet::refresh);
  // The signal reports later changes only, so the state at opening is drawn here.
  refresh();
}

// Returns early when the model has no template sheet, leaving the widgets as they are. Otherwise
// visibility and buttons are set first, then only the part that belongs to the current step is
// filled.
void TemplateSheet::refresh() {
  const auto& state = model_.template_sheet();
  if (!state) return;
  const TemplateStep step = template_step(*state);
  subtitle_->setText(template_subtitle(*state));
  reading_->setVisible(step == TemplateStep::Reading);
  form_->setVisible(step == TemplateStep::Form);
  result_box_->setVisible(step == TemplateStep::PreviewResult || step == TemplateStep::AppliedResult);
  set_running(state->running);

  const TemplateControls controls = template_controls(*state);
  // Hidden controls get their enabled state as well, so nothing stale is left when a later step
  // shows them again.
  const auto show = [](QWidget* control, ControlState as) {
    control->setVisible(as.shown);
    control->setEnabled(as.enabled);
  };
  show(sources_, controls.source);
  show(file_, controls.file);
  show(cancel_button(), controls.cancel);
  show(preview_, controls.preview);
  show(apply_, controls.apply);
  show(done_, controls.done);
  (controls.done.shown ? done_ : apply_)->setDefault(true);

  // The step doubles as a guarantee: Form means the template is present, and a result step means
  // the result is. The functions called here dereference those without testing again.
  if (step == TemplateStep::Form) {
    refresh_sources(*state);
    refresh_settings(*state);
    refresh_candidates(*state);
    just_filed_->setVisible(state->just_filed.has_value());
    just_filed_text_->setText(
        tr("Filed as the standard for this model: %1").arg(QString::fromStdString(state->just_filed.value_or(""))));
  } else if (step != TemplateStep::Reading) {
    refresh_result(*state);
  }
}

void TemplateSheet::refresh_sources(const appmodel::TemplateState& state) {
  // The options are rebuilt only when the list of filed standards changes. While it stays the
  // same, a click moves the tick without destroying the button that was clicked.
  if (shown_filed_ != state.filed) {
    shown_filed_ = state.filed;
    auto* choices = new QWidget(source_box_);
    QVBoxLayout* column = stack_in(choices, 2);
    // The group is a child of the panel, so it goes when replace_in deletes the panel; the member
    // already points at the new group by then.
    source_group_ = new QButtonGroup(choices);
    source_group_->setExclusive(true);
    // Adds one option and stores its key as a property, which the loop at the end compares with
    // the model's source.
    const auto add = [&](const QString& text, const std::string& key) {
      auto* option = new WrappedRadioButton(text, choices);
      option->setObjectName(QStringLiteral("sourceOption"));
      option->setProperty("key", QString::fromStdString(key));
      source_group_->addButton(option);
      column->addWidget(option);
      // clicked comes from the user alone, not from setChecked. The key is captured by value
      // because the handler outlives this call. refresh runs even if the model reports no change,
      // which puts the tick back if the model kept its old source.
      connect(option, &QRadioButton::clicked, this, [this, key] {
        model_.use_template(key);
        refresh();
      });
    };
    // The key of this option must equal what an absent source path becomes below, or no option
    // would be ticked for the unit itself.
    add(tr("This unit"), std::string());
    for (const auto& saved : state.filed)
      add(tr("Filed standard · %1").arg(QString::fromStdString(saved.name)), saved.path.string());
    replace_in(source_box_, source_choices_, choices);
  }
  // The picker shows whatever the model holds, whatever was clicked.
  const QString key = QString::fromStdString(state.source.path.value_or(std::string()));
  // An exclusive group does not let its checked button be unchecked directly; checking the
  // matching option is what clears the previous one.
  for (QAbstractButton* option : source_group_->buttons()) {
    const QSignalBlocker quiet(option);
    option->setChecked(option->property("key").toString() == key);
  }
}

void TemplateSheet::refresh_settings(const appmodel::TemplateState& state) {
  // The whole template is compared, so new readings or problems rebuild the panel, and an
  // unchanged one keeps its widgets. The caller must have made sure that a template is present.
  if (shown_template_ == state.template_) return;
  shown_template_ = state.template_;
  const auto& offered = *state.template_;
  auto* settings = new QWidget(settings_box_);
  QVBoxLayout* column = stack_in(settings, 12);
  if (!offered.settings.empty()) {
    QLabel* heading = subheading(tr("Settings to copy (%1)").arg(static_cast<qulonglong>(offered.settings.size())), settings);
    heading->setObjectName(QStringLiteral("settingsHeading"));
    column->addWidget(heading);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    // Name and reading share a row; the counter moves on only when the reading, the second of the
    // two, is added.
    int row = 0;
    for (const auto& setting : offered.settings) {
      grid->addWidget(plain_label(QString::fromStdString(setting.name),
                                  ScaledFont{TextStyle::Caption, std::nullopt, true}, settings, true),
                      row, 0);
      QLabel* reading = plain_label(QString::fromStdString(setting.reading.text()), ScaledFont{TextStyle::Callout},
                                    settings, false, true);
      reading->setObjectName(QStringLiteral("settingReading"));
      grid->addWidget(reading, row++, 1);
    }
    // The readings take the spare width, which leaves the column of names as narrow as its text.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addWidget(
        plain_label(tr("The DMX address is never copied."), ScaledFont{TextStyle::Caption}, settings, true, true));
  } else {
    QLabel* none = plain_label(tr("This unit lists no writable settings a template can carry."),
                               ScaledFont{TextStyle::Body}, settings, true, true);
    none->setObjectName(QStringLiteral("noSettings"));
    column->addWidget(none);
  }
  const QColor caution = severity_colour(SeverityColour::Caution, palette());
  // Problems are listed whether or not there are settings, so a unit with nothing to copy can
  // still show why.
  for (const auto& problem : offered.problems)
    column->addWidget(symbol_line(QStringLiteral("exclamationmark.triangle"), QString::fromStdString(problem.text()),
                                  ScaledFont{TextStyle::Callout}, caution, settings,
                                  QStringLiteral("templateProblem")));
  // The new panel is complete before it replaces the old one.
  replace_in(settings_box_, settings_, settings);
}

void TemplateSheet::refresh_candidates(const appmodel::TemplateState& state) {
  // The comparison ignores the choice. If it counted, ticking a box could rebuild the list and
  // delete that check box while its own signal is still being handled.
  if (shown_candidates_ != shapes(state.candidates)) {
    shown_candidates_ = shapes(state.candidates);
    auto* list = new QWidget(candidates_box_);
    QVBoxLayout* column = stack_in(list, 6);
    if (state.candidates.empty()) {
      QLabel* none = plain_label(tr("No other units are on the line."), ScaledFont{TextStyle::Body}, list, true);
      none->setObjectName(QStringLiteral("noCandidates"));
      column->addWidget(none);
    } else {
      column->addWidget(subheading(tr("Units to bring to it"), list));
      for (const auto& candidate : state.candidates) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* toggle = new QCheckBox(list);
        toggle->setObjectName(QStringLiteral("candidate"));
        // The UID ties the check box to its candidate, so the loop below can find it without
        // relying on the order of the list.
        toggle->setProperty("uid", QString::fromStdString(candidate.uid));
        toggle->setAccessibleName(QString::fromStdString(candidate.title));
        // toggled also fires when code changes the tick, which is why the loop below blocks
        // signals. The UID is copied into the handler, because the candidate belongs to a state
        // that may be gone by the time of a click.
        connect(toggle, &QCheckBox::toggled, this,
                [this, uid = candidate.uid](bool on) { model_.choose_template_unit(uid, on); });
        row->addWidget(toggle, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        lines->addWidget(
            plain_label(QString::fromStdString(candidate.title), ScaledFont{TextStyle::Body}, list, false, true));
        QLabel* second = plain_label(candidate_second_line(candidate),
                                     ScaledFont{TextStyle::Caption, std::nullopt, true}, list, true, true);
        second->setObjectName(QStringLiteral("candidateLine"));
        lines->addWidget(second);
        row->addLayout(lines, 1);
        column->addLayout(row);
      }
      column->addWidget(plain_label(tr("Only units of the same model on the same firmware are offered: a firmware "
                                       "can renumber personalities and curves."),
                                    ScaledFont{TextStyle::Caption}, list, true, true));
    }
    replace_in(candidates_box_, candidates_, list);
  }
  // Each toggle shows the choice of its candidate, found by UID.
  for (QCheckBox* toggle : candidates_->findChildren<QCheckBox*>(QStringLiteral("candidate"))) {
    const std::string uid = toggle->property("uid").toString().toStdString();
    const appmodel::TemplateCandidate* found = nullptr;
    for (const auto& candidate : state.candidates)
      if (candidate.uid == uid) found = &candidate;
    // Without this, setting the tick from the model would send the choice straight back to the
    // model.
    const QSignalBlocker quiet(toggle);
    // A box with no matching candidate is cleared and disabled. An unfit candidate is disabled
    // too, but its tick still shows what the model holds.
    toggle->setChecked(found && found->chosen);
    toggle->setEnabled(found && !found->unfit);
  }
}

void TemplateSheet::refresh_result(const appmodel::TemplateState& state) {
  // Candidates are compared along with the result, because the result view is built from the whole
  // state. Here the choice counts, so a changed tick rebuilds the view.
  auto now = std::make_pair(*state.result, state.candidates);
  if (shown_result_ == now) return;
  // now is moved from here, so the view below is built from state and not from it.
  shown_result_ = std::move(now);
  replace_in(result_box_, result_, new ApplyResultView(*state.result, state, result_box_));
}

}  // namespace veltrix::ui
