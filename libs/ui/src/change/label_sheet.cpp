// LabelSheet: the label field, what it is for, the model's note and the buttons.

#include "veltrix/ui/change/label_sheet.hpp"

#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// What a unit keeps of DEVICE_LABEL.
constexpr qsizetype kDeviceLabelLength = 32;

// Runs before the sheet's members exist, hence the model as an argument. Without an open label
// edit the heading is empty.
QString label_heading(const appmodel::ChangeModel& model) {
  const auto& state = model.label_edit();
  return state ? LabelSheet::tr("Label for %1").arg(QString::fromStdString(state->title)) : QString();
}

std::optional<QString> label_uid(const appmodel::ChangeModel& model) {
  const auto& state = model.label_edit();
  return state ? std::optional<QString>(QString::fromStdString(state->uid)) : std::nullopt;
}

}  // namespace

LabelSheet::LabelSheet(appmodel::ChangeModel& model, QWidget* parent)
    : EditSheet(label_heading(model), label_uid(model), parent, 420), model_(model) {
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("labelField"));
  field_->setAccessibleName(tr("Device label"));
  field_->setPlaceholderText(tr("Position on the truss, e.g. truss 2 #4"));
  field_->installEventFilter(this);
  // Each keystroke goes straight to the model, which holds the text. textEdited stays silent for
  // setText(), so refresh() can write the label back without starting a loop.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.type_label(text.toStdString());
  });
  body()->addWidget(field_);
  set_first_focus(field_);
  QLabel* about = plain_label(tr("Written to the fixture as DEVICE_LABEL (up to 32 characters). It is what the "
                                 "sidebar, the report and the next visit's \"who is missing\" call this unit."),
                              ScaledFont{TextStyle::Caption}, this, true, true);
  about->setObjectName(QStringLiteral("labelAbout"));
  body()->addWidget(about);
  // Told as it is typed: the unit keeps 32 characters, the rest is passed on and lost.
  too_long_ = plain_label({}, ScaledFont{TextStyle::Caption}, this, false, true);
  too_long_->setObjectName(QStringLiteral("labelTooLong"));
  set_text_colour(too_long_, severity_colour(SeverityColour::Caution, palette()));
  // Hidden until refresh() finds a label over the limit.
  too_long_->hide();
  body()->addWidget(too_long_);
  note_ = symbol_line(QStringLiteral("exclamationmark.triangle"), {}, ScaledFont{TextStyle::Callout},
                      severity_colour(SeverityColour::Caution, palette()), this, QStringLiteral("labelNote"));
  // symbol_line() returns the whole line, so its text label is fetched by object name. The name
  // has to match the one passed just above: findChild() gives null otherwise, and refresh() uses
  // the pointer unchecked.
  note_text_ = note_->findChild<QLabel*>(QStringLiteral("labelNote"));
  body()->addWidget(note_);

  QPushButton* save = add_default_button(tr("Set Label"));
  save->setObjectName(QStringLiteral("setLabel"));
  // Goes to the model directly, with no use of the sheet in the lambda.
  connect(save, &QPushButton::clicked, &model_,
          [model = &model_] { model->save_label(); });
  connect(&model_, &appmodel::ChangeModel::label_edit_changed, this,
          &LabelSheet::refresh);
  // Draws the state the edit already has, since the signal only tells of later changes.
  refresh();
}

bool LabelSheet::eventFilter(QObject* watched, QEvent* event) {
  // Return in the field saves, once; it does not also press the default button.
  if (watched == field_ && is_return_press(event)) {
    model_.save_label();
    return true;
  }
  return EditSheet::eventFilter(watched, event);
}

void LabelSheet::refresh() {
  const auto& state = model_.label_edit();
  if (!state) return;
  const QString label = QString::fromStdString(state->label);
  // Writing equal text again would send the cursor to the end while the user is typing in the
  // middle.
  if (field_->text() != label) field_->setText(label);
  // Counts code points and not QString's UTF-16 units: an emoji stored as a surrogate pair is one
  // here, and the cut after 32 cannot split it.
  const QList<uint> points = label.toUcs4();
  const qsizetype length = points.size();
  too_long_->setVisible(length > kDeviceLabelLength);
  // 32 characters pass without a word; 33 bring up the message, which quotes the first 32. The
  // quoted text goes in last, so a "%1" typed in the label is not taken for a place to fill.
  if (length > kDeviceLabelLength)
    too_long_->setText(tr("%1 characters: the fixture keeps the first %2, “%3”.")
                           .arg(length)
                           .arg(kDeviceLabelLength)
                           .arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), kDeviceLabelLength)));
  // The model's note is separate from the length message, so both can show at once.
  note_->setVisible(state->note.has_value());
  note_text_->setText(QString::fromStdString(state->note.value_or("")));
}

}  // namespace veltrix::ui
