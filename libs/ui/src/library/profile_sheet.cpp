// ProfileSheet: header, summary, personalities, problems and buttons.

#include "veltrix/ui/library/profile_sheet.hpp"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

#include "library/sheet_heading.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/library/capture_texts.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {
namespace {

// Lays out a captured model file for a look before it is exported or proposed. The constructor
// takes one copy of the model's offer and builds everything from it top to bottom, so the sheet
// does not follow later changes to the offer. Sections with nothing to say are left out. Problems
// in the capture decide whether it may be proposed, while warnings and read problems are only
// shown. The buttons hand the decision back to the model, which does the work.
constexpr int kProfileSheetWidth = 540;
const ScaledFont kProfileCaption{TextStyle::Caption};

// A caption line with its symbol before it, the text in the symbol's colour
// when `coloured_text`.
QWidget* profile_line(const QString& symbol, const QString& text, const QColor& colour, QWidget* parent,
                      bool coloured_text) {
  QWidget* line = symbol_line(symbol, text, kProfileCaption, colour, parent, {}, 12, coloured_text);
  // Every line shares this object name, and the symbol property below tells one kind from another.
  line->setObjectName(QStringLiteral("profileLine"));
  line->setProperty("symbol", symbol);
  return line;
}

QGroupBox* group(const QString& title, const char* name, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  // Constructing the layout with the box as parent installs it as the box's layout, which is how
  // the callers reach it again through box->layout().
  auto* column = new QVBoxLayout(box);
  column->setSpacing(2);
  return box;
}

}  // namespace

// The frame gets an empty title because the real one needs the model name, which is read from the
// offer in the body.
ProfileSheet::ProfileSheet(appmodel::LibraryModel& library, QWidget* parent)
    : SheetFrame(QString(), std::nullopt, parent, kProfileSheetWidth) {
  setObjectName(QStringLiteral("profileSheet"));
  // With no offer pending an empty capture stands in, so the sheet still builds. value_or also
  // yields a copy, so the reference taken next stays valid for the whole constructor, whatever the
  // model does to its offer.
  const auto capture = library.profile_offer().value_or(appmodel::ProfileCapture{});
  const auto& read = capture.export_;
  // The heading label belongs to the frame and is found by its object name; if none is found, the
  // title is skipped.
  if (auto* heading = findChild<QLabel*>(QStringLiteral("sheetHeading")))
    heading->setText(tr("Model file: %1").arg(QString::fromStdString(read.model)));
  symbol_heading(this, QStringLiteral("doc.text.magnifyingglass"), profile_caption(read));

  QLabel* summary = plain_label(profile_summary(read), ScaledFont{TextStyle::Body}, this, false, true);
  summary->setObjectName(QStringLiteral("profileSummary"));
  body()->addWidget(summary);

  if (!read.file.personalities.empty()) {
    QGroupBox* box = group(tr("Personalities"), "profilePersonalities", this);
    for (const auto& personality : read.file.personalities) {
      auto* row = new QHBoxLayout;
      row->setSpacing(8);  // the number stands apart from the name
      QLabel* number = plain_label(QString::number(personality.number),
                                   ScaledFont{TextStyle::Body, std::nullopt, false, true}, box);
      number->setObjectName(QStringLiteral("profileNumber"));
      number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // One fixed width for all numbers, with the right alignment above, lines up 1 and 12 on
      // their last digit and starts every name at the same place.
      fix_scaled_width(number, 24);
      row->addWidget(number);
      row->addWidget(plain_label(QString::fromStdString(personality.name), ScaledFont{TextStyle::Body}, box));
      row->addStretch(1);
      row->addWidget(plain_label(tr("%1 channels").arg(personality.footprint), ScaledFont{TextStyle::Body}, box, true));
      // The identifier is optional, and a row without one ends at the channel count.
      if (personality.personality_id)
        row->addWidget(plain_label(QString::fromStdString(*personality.personality_id),
                                   ScaledFont{TextStyle::Caption, std::nullopt, true}, box, true));
      // QLayout has no addLayout(), hence the cast. It holds because group() installs a
      // QVBoxLayout on every box it makes.
      static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
    }
    body()->addWidget(box);
  }
  // What could not be read is listed in the ordinary text colour and does not disable Propose….
  if (!read.read_problems.empty()) {
    QGroupBox* box = group(tr("Incomplete"), "profileIncomplete", this);
    for (const auto& problem : read.read_problems)
      box->layout()->addWidget(profile_line(QStringLiteral("exclamationmark.triangle"),
                                           QString::fromStdString(problem.text()),
                                           palette().color(QPalette::WindowText), box, false));
    body()->addWidget(box);
  }
  // Warnings use the secondary colour for symbol and text alike, and leave Propose… enabled.
  for (const auto& warning : read.warnings)
    body()->addWidget(profile_line(QStringLiteral("questionmark.circle"), QString::fromStdString(warning.text()),
                                  secondary_text(palette()), this, true));
  // These are the entries that block publishing: a single one here turns proposable false below.
  for (const auto& problem : read.problems)
    body()->addWidget(profile_line(QStringLiteral("nosign"), QString::fromStdString(problem.text()),
                                  severity_colour(SeverityColour::Fault, palette()), this, true));
  QLabel* where = plain_label(tr("Where it goes: models/%1 in the public PID library. The unit's UID and label are not "
                                 "included.")
                                  .arg(QString::fromStdString(read.suggested_path)),
                              kProfileCaption, this, true, true);
  where->setObjectName(QStringLiteral("profileWhere"));
  body()->addWidget(where);

  // Cancel (Escape) leads the row; Propose… answers Return when it may be published.
  const bool proposable = read.problems.empty();
  // The cancel button already sits in the row, so it is taken out and put back at index 0.
  // removeWidget() only detaches it from the layout; the button itself lives on.
  button_row()->removeWidget(cancel_button());
  button_row()->insertWidget(0, cancel_button());
  // The trailing underscore is needed because export is a reserved word in C++. This button stays
  // enabled even when the file may not be proposed.
  QPushButton* export_ = add_button(tr("Export…"));
  export_->setObjectName(QStringLiteral("profileExport"));
  export_->setToolTip(tr("Save it as a models/ file"));
  QPushButton* propose = add_default_button(tr("Propose…"));
  propose->setObjectName(QStringLiteral("profilePropose"));
  // Enabled and default go together, so Return is not tied to a button that cannot be pressed.
  propose->setEnabled(proposable);
  propose->setDefault(proposable);
  propose->setToolTip(proposable ? tr("Open a prefilled pull request on the public PID library carrying the model file")
                                 : tr("This model file cannot be published — see above"));
  // The model is the context object of these three connections, so Qt drops them when either the
  // button or the model is destroyed, and the captured pointer is not used after the model is
  // gone.
  connect(cancel_button(), &QPushButton::clicked, &library,
          [m = &library] { m->close_profile_offer(); });
  connect(export_, &QPushButton::clicked, &library, [m = &library] { m->export_profile(); });
  connect(propose, &QPushButton::clicked, &library, [m = &library] { m->propose_profile(); });
}

}  // namespace veltrix::ui
