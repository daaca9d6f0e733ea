// StandardsSheet: the header, the standards against the line, the folder
// line and the buttons, and the forget confirmation.

#include "veltrix/ui/library/standards_sheet.hpp"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "library/sheet_heading.hpp"
#include "library/table_cell.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/ui/library/standards_texts.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/item_look.hpp"
#include "veltrix/ui/toolbox/link_button.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// Cells of a table without selection.
QTableWidgetItem* standards_cell(const QString& text, const QString& help = {},
                                 std::optional<QColor> colour = std::nullopt,
                                 std::optional<QFont> font = std::nullopt) {
  return table_cell(text, help, colour, font, false);
}

constexpr int kStandardsWidth = 1000;
const ScaledFont kStandardsCaption{TextStyle::Caption};


}  // namespace

// Builds each part once; refresh() later decides which of them show. State comes in by signals
// alone: standards_changed from the repair model, and fixtures_changed and busy_changed from the
// facts, all lead to refresh(), which the constructor also calls at its end to set the first view.
// Both facts and repair are kept by reference, so they must outlive the sheet.
StandardsSheet::StandardsSheet(const appmodel::CoreFacts& facts, appmodel::RepairModel& repair, QWidget* parent)
    : SheetFrame(tr("Filed Standards"), std::nullopt, parent, kStandardsWidth), facts_(facts), repair_(repair) {
  setObjectName(QStringLiteral("standardsSheet"));
  symbol_heading(this, QStringLiteral("checklist"),
                 tr("What this bench says every unit of a model should be set to. Filed from a known-good unit in "
                    "“Match Other Units to This…”."));

  loading_ = new QWidget(this);
  loading_->setObjectName(QStringLiteral("standardsLoading"));
  auto* loading_row = new QHBoxLayout(loading_);
  loading_row->setContentsMargins(0, 24, 0, 24);
  auto* spinner = new QProgressBar(loading_);
  // Minimum and maximum both 0 make QProgressBar show a moving busy indicator instead of a share
  // done.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  loading_row->addWidget(spinner);
  body()->addWidget(loading_);

  empty_ = new QWidget(this);
  empty_->setObjectName(QStringLiteral("standardsEmpty"));
  auto* empty_column = new QVBoxLayout(empty_);
  empty_column->setContentsMargins(0, 20, 0, 20);
  empty_column->setSpacing(4);
  empty_column->addWidget(plain_label(tr("Nothing filed yet."), ScaledFont{TextStyle::Body}, empty_));
  empty_column->addWidget(plain_label(tr("Open “Match Other Units to This…” on a unit that is set the way you want "
                                         "every unit of its model set, and use File as Standard."),
                                      kStandardsCaption, empty_, true, true));
  body()->addWidget(empty_);

  table_ = new QTableWidget(0, 7, this);
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control
  table_->setObjectName(QStringLiteral("standardsTable"));
  table_->setHorizontalHeaderLabels(
      {tr("Standard"), tr("Fixture"), tr("Firmware"), tr("Settings"), tr("Read from"), tr("On the line"), QString()});
  // The last column's header shows no text, so its name is given to screen readers through the
  // accessible role.
  table_->horizontalHeaderItem(6)->setData(Qt::AccessibleTextRole, tr("Forget"));
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(24);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows must stay in the order of state.filed. rebuild_table fills cells by row number, and with
  // sorting on, setting an item could move its row before the rest of it is filled.
  table_->setSortingEnabled(false);
  const double s = text_scale_of(this);
  // Widths at a text scale of 1, where the seven add up to 848 of the sheet's 1000. At a scale of
  // 1.5 the first column becomes 300 and the last 42. They are applied once, here; a rebuild of
  // the rows leaves them alone.
  const int widths[] = {200, 150, 92, 58, 170, 150, 28};
  for (int c = 0; c < 7; ++c) table_->setColumnWidth(c, static_cast<int>(widths[c] * s));
  body()->addWidget(table_);
  note_ = new QLabel(markdown_inline_html(tr("A standard is offered to a unit only when the model **and** the firmware "
                                             "match — a firmware can renumber personalities and curves. A unit on "
                                             "other firmware sees no standard offered, even when one is filed for its "
                                             "model; it is filed again from a unit on that firmware.")),
                     this);
  note_->setObjectName(QStringLiteral("standardsNote"));
  note_->setTextFormat(Qt::RichText);
  note_->setWordWrap(true);
  scale_font(note_, kStandardsCaption);
  use_secondary_text(note_);
  body()->addWidget(note_);

  auto* folder_row = new QHBoxLayout;
  folder_row->setSpacing(6);
  auto* mark = new SymbolImage(QStringLiteral("folder"), PaletteColour(secondary_text), 12, this);
  mark->setAccessibleName(QString());
  folder_row->addWidget(mark);
  // A long folder ends in "…" (its tooltip whole) rather than widen the
  // sheet's text past its window at a large text size.
  auto* folder = new ElidedLabel(this);
  folder->setTextFormat(Qt::PlainText);
  scale_font(folder, kStandardsCaption);
  use_secondary_text(folder);
  folder_ = folder;
  folder_->setObjectName(QStringLiteral("standardsFolder"));
  folder_row->addWidget(folder_, 1);
  body()->addLayout(folder_row);

  cancel_button()->hide();
  reveal_ = add_leading_button(tr("Reveal in File Manager"));
  reveal_->setObjectName(QStringLiteral("standardsReveal"));
  QPushButton* done = add_default_button(tr("Done"));
  done->setObjectName(QStringLiteral("standardsDone"));
  // The model is both the captured pointer and the context object of the connection, so the
  // connection ends with the model and the lambda cannot run on a dead pointer.
  connect(reveal_, &QPushButton::clicked, &repair_,
          [m = &repair_] { m->reveal_standards_folder(); });
  // Done does not close the dialog itself. It tells the model, whose standards state is what the
  // window's sheet entry reads to decide whether this sheet is up.
  connect(done, &QPushButton::clicked, &repair_,
          [m = &repair_] { m->close_standards(); });

  using F = appmodel::CoreFacts;
  connect(&repair_, &appmodel::RepairModel::standards_changed, this,
          &StandardsSheet::refresh);
  // A change of fixtures can alter the "On the line" column and so the rows; a change of busy
  // alters only whether the match buttons can be pressed.
  for (auto signal : {&F::fixtures_changed, &F::busy_changed})
    connect(&facts_, signal, this, &StandardsSheet::refresh);
  refresh();
}

// Brings the sheet in step with the model. Without a standards state it returns at once and leaves
// the last content standing. Otherwise one of three parts shows: the loading bar while loading,
// whatever the filed list holds; the empty text for an empty list; the table for the rest.
void StandardsSheet::refresh() {
  const auto& state = repair_.standards();
  if (!state) return;
  const bool loading = state->loading;
  loading_->setVisible(loading);
  empty_->setVisible(!loading && state->filed.empty());
  table_->setVisible(!loading && !state->filed.empty());
  // isVisibleTo(this) asks whether the table would show once the sheet does. isVisible() would
  // answer false during the constructor's call, as the sheet itself is not on screen yet, and the
  // note would stay hidden.
  note_->setVisible(table_->isVisibleTo(this));
  // The rows are rebuilt only when the filed list or the fixtures differ from those of the last
  // build. A change of busy alone keeps the existing cells and buttons and goes on to the loop
  // below.
  if (state->filed != shown_filed_ || facts_.fixtures() != shown_fixtures_) rebuild_table(*state);
  // The match buttons follow the model's busy flag.
  for (auto* match : table_->findChildren<QPushButton*>(QStringLiteral("standardsMatch")))
    match->setEnabled(!facts_.busy());
  // No folder is a normal state: the line then says so, and the reveal button is disabled because
  // there is nothing to open.
  const auto folder = state->folder();
  folder_->setText(folder ? QString::fromStdString(*folder) : tr("no folder"));
  reveal_->setEnabled(folder.has_value());
  refresh_confirmation(*state);
}

// Fills the table anew, one row per filed standard in the list's order. The inputs are recorded
// first, which lets refresh() skip the next pass when nothing has changed. Fonts are worked out
// from the text scale at the time of the build.
void StandardsSheet::rebuild_table(const appmodel::StandardsState& state) {
  shown_filed_ = state.filed;
  shown_fixtures_ = facts_.fixtures();
  const auto& fixtures = *shown_fixtures_;
  const double s = text_scale_of(this);
  const PaletteColour secondary(secondary_text);
  // A cell whose text takes `colour` from the look in use.
  const auto put = [this](int row, int column, QTableWidgetItem* item, const PaletteColour& colour) {
    // The item goes in before its colour is followed, because the colour is tied to the cell by
    // model index and must find the item there.
    table_->setItem(row, column, item);
    follow_item_text(table_, table_->model()->index(row, column), colour);
  };
  const QFont mono = ScaledFont{TextStyle::Caption, std::nullopt, true}.font(s);
  const QFont caption = kStandardsCaption.font(s);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(state.filed.size()));
  // The height is fixed, so the layout will not adapt it to a new number of rows; it has to be set
  // again with each fill.
  table_->setFixedHeight(sheet_table_height(static_cast<int>(state.filed.size()), 300));
  for (int r = 0; r < static_cast<int>(state.filed.size()); ++r) {
    const auto& standard = state.filed[static_cast<std::size_t>(r)];
    const auto& t = standard.template_;
    table_->setItem(r, 0,
                    standards_cell(QString::fromStdString(standard.name),
                                   QString::fromStdString(standard.path.string())));
    table_->setItem(r, 1, standards_cell(standard_fixture(t)));
    put(r, 2,
        standards_cell(standard_firmware(t),
                       tr("A standard is offered only to units of this model running this "
                          "firmware."),
                       std::nullopt, mono),
        secondary);
    put(r, 3, standards_cell(QString::number(t.settings.size())), secondary);
    put(r, 4, standards_cell(standard_read_from(t), {}, std::nullopt, caption), secondary);

    // Column 5 has three forms: a button when a unit runs the standard's firmware, a caution
    // naming the firmware when only units on another one are found, and a dash when the model is
    // not on the line. found.unit indexes this same fixtures list and is used in the first two
    // cases only.
    const OnTheLine found = on_the_line(t, fixtures);
    if (found.kind == OnTheLine::Kind::SameFirmware) {
      const auto& unit = fixtures[found.unit];
      QPushButton* match = link_button(tr("Match units…"), table_, kStandardsCaption, false);
      match->setObjectName(QStringLiteral("standardsMatch"));
      match->setToolTip(tr("%1 is on this firmware: open Match Other Units to This… on it")
                            .arg(QString::fromStdString(unit.title())));
      match->setEnabled(!facts_.busy());
      // The uid is copied for the click handler. unit refers into a list that may be replaced
      // before the click comes.
      const std::string uid = unit.uid;
      connect(match, &QPushButton::clicked, &repair_,
              [m = &repair_, uid] { m->match_others(uid); });
      table_->setCellWidget(r, 5, match);
    } else if (found.kind == OnTheLine::Kind::OtherFirmware) {
      auto* item = standards_cell(other_firmware(fixtures[found.unit]),
                                  tr("This standard is not offered to that unit: it was read from "
                                     "another firmware. File one "
                                     "from a unit running that firmware."),
                                  std::nullopt, caption);
      put(r, 5, item, severity_mark(SeverityColour::Caution));
      follow_item_icon(table_, table_->model()->index(r, 5), QStringLiteral("exclamationmark.triangle"),
                       severity_mark(SeverityColour::Caution));
    } else {
      auto* none = standards_cell(QStringLiteral("—"));
      // The accessible text gives screen readers a word in place of the bare dash.
      none->setData(Qt::AccessibleTextRole, tr("None"));
      put(r, 5, none, secondary);
    }

    auto* forget = new QToolButton(table_);
    forget->setObjectName(QStringLiteral("standardsForget"));
    forget->setAutoRaise(true);
    follow_symbol_icon(forget, QStringLiteral("trash"), palette_role(QPalette::WindowText));
    forget->setText(tr("Forget"));
    forget->setAccessibleName(tr("Forget"));
    forget->setToolTip(tr("Remove this filed standard from the bench"));
    // The whole standard is captured by value rather than its row number, since rows are
    // renumbered by a rebuild. The click only raises the question; delete_standard is called from
    // the confirmation's finished handler.
    connect(forget, &QToolButton::clicked, this,
            [this, standard] { repair_.ask_delete_standard(standard); });
    table_->setCellWidget(r, 6, forget);
  }
}

// Keeps at most one question box, led by state.deleting. Set with no box up, it opens one; set
// with a box up, it leaves that box alone, so repeated refreshes do not stack questions; empty
// with a box up, it takes the box down.
void StandardsSheet::refresh_confirmation(const appmodel::StandardsState& state) {
  if (!state.deleting) {
    if (confirm_) {
      QMessageBox* box = confirm_;
      // Cleared before close(), because close() emits finished at once. The handler then sees that
      // confirm_ is no longer its box and returns, so the model is not told to cancel a question
      // it has already dropped.
      confirm_ = nullptr;
      box->close();
      box->deleteLater();
    }
    return;
  }
  if (confirm_) return;
  // A copy, because the answer comes after this call has returned, when the state may already hold
  // something else.
  const auto standard = *state.deleting;
  confirm_ = new QMessageBox(QMessageBox::Warning, tr("Forget this standard?"), tr("Forget this standard?"),
                             QMessageBox::NoButton, this);
  confirm_->setObjectName(QStringLiteral("standardsConfirm"));
  confirm_->setInformativeText(tr("The file is removed from the bench's templates folder. Units already set from "
                                  "it are not changed, and the settings can be filed again from a known-good "
                                  "unit."));
  QPushButton* forget =
      confirm_->addButton(tr("Forget %1").arg(QString::fromStdString(standard.name)), QMessageBox::DestructiveRole);
  forget->setObjectName(QStringLiteral("standardsConfirmForget"));
  QPushButton* cancel = confirm_->addButton(QMessageBox::Cancel);
  cancel->setObjectName(QStringLiteral("standardsConfirmCancel"));
  scale_icon(cancel, 16);  // as much larger as its text
  // With Cancel as the default, a bare Enter keeps the file; forgetting takes a deliberate choice
  // of the other button.
  confirm_->setDefaultButton(cancel);
  confirm_->setEscapeButton(cancel);
  add_close_keys(confirm_, EscapeCloses::No);  // Escape and Ctrl+W are Cancel; the buttons get access keys
  connect(confirm_, &QMessageBox::finished, this, [this, box = confirm_, forget, standard] {
    if (confirm_ != box) return;  // closed because the model cleared the question
    const bool forgetting = box->clickedButton() == forget;
    // Cleared before the model is called. Should the call below emit standards_changed at once,
    // refresh_confirmation would otherwise find this finished box still recorded and act on it.
    confirm_ = nullptr;
    box->deleteLater();
    if (forgetting)
      repair_.delete_standard(standard.path.string());
    else
      repair_.cancel_delete_standard();  // Cancel, Escape or any other dismissal
  });
  // open() returns at once where exec() would run a nested event loop inside refresh(). The answer
  // arrives through finished.
  confirm_->open();
}

}  // namespace veltrix::ui
