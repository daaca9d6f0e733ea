// RepairSheetView: header, page or progress line, the shop hint and the buttons.

#include "veltrix/ui/repair/repair_sheet_view.hpp"

#include <QtCore/QEvent>
#include <QtCore/QStringList>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/repair/repair_sheet_document.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// Shows the repair sheet on a white page, with a progress line in its place until the model has
// the sheet, and offers printing, saving and closing. The buttons only call the model; its change
// signal leads back to refresh, which redraws from the model's state. shown_ keeps the sheet last
// laid out, so a change of status text alone does not rebuild the page.
constexpr int kPageWidth = 540;
constexpr int kPageHeight = 520;
// In pixels, yet the same number as the 36 points of the printed margin, because the screen layout
// takes a point as a pixel. Change the two together.
constexpr int kPageInset = 36;  // the printed sheet's margins

// The page's edge: a hairline in the secondary colour, faint, around white paper.
QString paper_style(const QPalette& palette) {
  QColor edge = secondary_text(palette);
  // The colour is written with its alpha (HexArgb) below; the plain colour name would drop it and
  // give a solid line.
  edge.setAlphaF(0.3f);
  return QStringLiteral("QTextBrowser#repairSheetPage { border: 1px solid %1; background: white; color: black; }")
      .arg(edge.name(QColor::HexArgb));
}

// Falls back to an empty state, so the constructor can fill its heading even when no sheet is
// open.
appmodel::RepairSheetState opened(const appmodel::RepairModel& model) {
  return model.repair_sheet().value_or(appmodel::RepairSheetState{});
}

}  // namespace

// Blank text counts as no text: both an absent shop and "  " bring up the hint, but only once a
// sheet is on show.
bool shows_shop_hint(bool sheet_shown, const std::optional<std::string>& shop) {
  return sheet_shown && QString::fromStdString(shop.value_or(std::string())).trimmed().isEmpty();
}

RepairSheetView::RepairSheetView(appmodel::RepairModel& model, std::function<void(const QString&)> open_help,
                                 QWidget* parent)
    : SheetFrame(tr("Repair Sheet"), std::nullopt, parent), model_(model) {
  setObjectName(QStringLiteral("repairSheet"));
  const appmodel::RepairSheetState state = opened(model_);

  // The heading: the symbol, the heading over the unit's title and UID, the help link.
  set_symbol(QStringLiteral("doc.text"), palette_role(QPalette::Highlight),
             QStringLiteral("%1 \u00B7 %2").arg(QString::fromStdString(state.title), QString::fromStdString(state.uid)))
      .caption->setObjectName(QStringLiteral("repairSheetCaption"));
  set_help(QStringLiteral("repair-sheet"), std::move(open_help));

  page_ = new QTextBrowser(this);
  page_->setObjectName(QStringLiteral("repairSheetPage"));
  page_->setFixedSize(kPageWidth, kPageHeight);
  page_->setReadOnly(true);
  // Together with the interaction flags below, this leaves the page as text to select and copy; a
  // click does not navigate.
  page_->setOpenLinks(false);
  page_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Paper: white under black text whatever the desktop's colours.
  QPalette paper = page_->palette();
  paper.setColor(QPalette::Base, Qt::white);
  paper.setColor(QPalette::Text, Qt::black);
  page_->setPalette(paper);
  page_->setStyleSheet(paper_style(palette()));
  body()->addWidget(page_, 0, Qt::AlignHCenter);

  reading_ = new QWidget(this);
  reading_->setObjectName(QStringLiteral("repairSheetReading"));
  // The same size as the page, so swapping one for the other does not make the window jump.
  reading_->setFixedSize(kPageWidth, kPageHeight);
  auto* reading_row = new QHBoxLayout(reading_);
  reading_row->setSpacing(8);
  reading_row->addStretch(1);
  auto* spinner = new QProgressBar(reading_);
  // An empty range turns the bar into a busy indicator, as there is no progress to measure.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(60);
  reading_row->addWidget(spinner);
  reading_row->addWidget(plain_label(tr("Reading the unit's history…"), ScaledFont{TextStyle::Body}, reading_, true));
  reading_row->addStretch(1);
  body()->addWidget(reading_, 0, Qt::AlignHCenter);

  hint_ = plain_label(tr("Your shop's name and contact can go at the top: Settings → General → Repair Sheet."),
                      ScaledFont{TextStyle::Caption}, this, true, true);
  hint_->setObjectName(QStringLiteral("repairSheetHint"));
  body()->addWidget(hint_);
  saved_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true, true);
  saved_->setObjectName(QStringLiteral("repairSheetSaved"));
  saved_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body()->addWidget(saved_);

  // Done closes the sheet, so the frame's cancel button is not offered beside it.
  cancel_button()->hide();
  print_ = add_button(tr("Print…"));
  print_->setObjectName(QStringLiteral("repairSheetPrint"));
  save_ = add_button(tr("Save as PDF…"));
  save_->setObjectName(QStringLiteral("repairSheetSave"));
  QPushButton* done = add_default_button(tr("Done"));
  done->setObjectName(QStringLiteral("repairSheetDone"));
  // The model is the connection's context and the lambda holds only the model, so the connection
  // ends when the model is destroyed.
  connect(print_, &QPushButton::clicked, &model_,
          [model = &model_] { model->print_repair_sheet(); });
  connect(save_, &QPushButton::clicked, &model_,
          [model = &model_] { model->save_repair_sheet(); });
  connect(done, &QPushButton::clicked, &model_,
          [model = &model_] { model->close_repair_sheet(); });
  connect(&model_, &appmodel::RepairModel::repair_sheet_changed, this,
          &RepairSheetView::refresh);
  // The sheet may already be loaded before the signal was connected, so the first state is drawn
  // by hand.
  refresh();
}

bool RepairSheetView::event(QEvent* event) {
  // Back from the settings window: the shop's text may have changed there.
  if (event->type() == QEvent::WindowActivate) refresh();
  // The edge colour is written into the style sheet as text and would not follow a new palette by
  // itself.
  if (event->type() == QEvent::PaletteChange) page_->setStyleSheet(paper_style(palette()));
  return SheetFrame::event(event);
}

// Safe to call at any time: without an open sheet it returns and leaves the widgets as they are.
// Otherwise each widget is set from the state, so nothing depends on the order of changes.
void RepairSheetView::refresh() {
  const auto& state = model_.repair_sheet();
  if (!state) return;
  const bool loaded = state->sheet.has_value();
  // Laying out again would lose the reader's scroll position and selection, so it is done only
  // when the sheet itself differs.
  if (state->sheet != shown_) {
    shown_ = state->sheet;
    if (shown_) {
      RepairSheetDocument::build(*page_->document(), *shown_, RepairSheetDocument::Medium::Screen);
      page_->document()->setDocumentMargin(kPageInset);
    } else {
      page_->clear();
    }
  }
  page_->setVisible(loaded);
  reading_->setVisible(!loaded);
  print_->setEnabled(loaded);
  save_->setEnabled(loaded);
  hint_->setVisible(shows_shop_hint(loaded, model_.repair_sheet_shop()));
  // Where the sheet was saved and, under it, why the last print failed.
  QStringList said;
  // The two messages are independent: an earlier save stays on show above a later print failure.
  if (!state->saved_to.empty())
    said << tr("Saved as %1").arg(QString::fromStdString(state->saved_to));
  if (!state->print_failed.empty()) said << QString::fromStdString(state->print_failed);
  saved_->setText(said.join(QLatin1Char('\n')));
  saved_->setVisible(!said.isEmpty());
}

}  // namespace veltrix::ui
