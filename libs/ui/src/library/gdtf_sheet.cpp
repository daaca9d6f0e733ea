// GdtfSheet: the heading's answer, the findings, the modes and the folder of one unit's match.

#include "veltrix/ui/library/gdtf_sheet.hpp"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "library/gdtf_parts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/library/gdtf_texts.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// Shows how one unit's personalities map to the console's modes, for the match the library model
// currently holds. The constructor builds the fixed frame and connects to the model; from then on
// each change runs refresh, which ignores states for another unit and states already shown. It
// updates the answer, progress bar and folder line, and has fill rebuild the findings and the
// modes table. The sheet is tied to its unit by the uid read at construction. A state without a
// match counts as still working.
appmodel::GdtfState opened(const appmodel::LibraryModel& model) {
  return model.gdtf().value_or(appmodel::GdtfState{});
}

QTableWidgetItem* match_cell(const QString& text, const ScaledFont& font) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  scaled_item(item, font, 1.0);  // the table's scale once it is filled
  return item;
}

// One row per personality of the matched firmware; the unit's own marked.
QTableWidget* modes_table(const knowledge::gdtf::GdtfMatch& match, QWidget* parent) {
  const QStringList titles{QString(), GdtfSheet::tr("Personality"), GdtfSheet::tr("Console mode"),
                           GdtfSheet::tr("Slots"), GdtfSheet::tr("Fixture calls it")};
  const int rows = static_cast<int>(match.modes.size());
  auto* table = new QTableWidget(rows, static_cast<int>(titles.size()), parent);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control
  table->setObjectName(QStringLiteral("gdtfModes"));
  table->setHorizontalHeaderLabels(titles);
  // The first heading is blank on screen, so a screen reader gets its meaning from this text.
  table->horizontalHeaderItem(0)->setData(Qt::AccessibleTextRole, GdtfSheet::tr("Current"));
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(24);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const ScaledFont body{TextStyle::Body};
  const ScaledFont digits{TextStyle::Body, std::nullopt, false, true};
  const ScaledFont bold{TextStyle::Body, QFont::DemiBold};
  const QColor secondary = secondary_text(parent->palette());
  const QColor fault = severity_colour(SeverityColour::Fault, parent->palette());
  const QColor accent = parent->palette().color(QPalette::Highlight);
  for (int r = 0; r < rows; ++r) {
    const auto& mode = match.modes[static_cast<std::size_t>(r)];
    // The mark is a bare arrow, so the current row also carries words for a screen reader.
    QTableWidgetItem* arrow = match_cell(mode.current ? QStringLiteral("→") : QString(), body);
    if (mode.current) {
      arrow->setForeground(accent);
      arrow->setData(Qt::AccessibleTextRole, GdtfSheet::tr("The unit's own setting"));
    }
    table->setItem(r, 0, arrow);
    table->setItem(r, 1, match_cell(QString::number(mode.personality), digits));
    table->setItem(r, 2, match_cell(QString::fromStdString(mode.mode), mode.current ? bold : body));
    // An unknown footprint leaves the cell blank, where a 0 would read as a real slot count.
    QTableWidgetItem* slots = match_cell(mode.footprint ? QString::number(*mode.footprint) : QString(), digits);
    // A mismatch concerns the unit's present setting, so just the current row turns to the fault
    // colour and the others stay secondary.
    slots->setForeground(mode.current && match.footprint_mismatch ? fault : secondary);
    table->setItem(r, 3, slots);
    QTableWidgetItem* called = match_cell(QString::fromStdString(mode.fixture_name.value_or("")), body);
    called->setForeground(secondary);
    table->setItem(r, 4, called);
  }
  // Comes after the rows are filled, because match_cell makes its items at scale 1.0.
  scale_item_fonts(table);
  apply_columns(table, [](double scale) { return gdtf_mode_columns(scale); });
  table->setFixedHeight(sheet_table_height(rows, kGdtfModesTableCap));
  return table;
}

}  // namespace

// The base class is built before the members, so the title and uid come from the model argument
// through opened and not from model_ or uid_. With nothing open both are empty.
GdtfSheet::GdtfSheet(appmodel::LibraryModel& model, std::function<void(const QString&)> open_help, QWidget* parent)
    : SheetFrame(tr("Console Modes: %1").arg(QString::fromStdString(opened(model).title)),
                 QString::fromStdString(opened(model).uid), parent, 620),
      model_(model),
      uid_(opened(model).uid) {
  setObjectName(QStringLiteral("gdtfSheet"));

  set_symbol(QStringLiteral("slider.horizontal.below.rectangle"), palette_role(QPalette::Highlight));
  // The answer stands at the right of the heading, before the help button.
  answer_box_ = new QWidget(this);
  answer_box_->setObjectName(QStringLiteral("gdtfAnswerBox"));
  auto* answer_column = new QVBoxLayout(answer_box_);
  answer_column->setContentsMargins(0, 0, 0, 0);
  answer_column->setSpacing(2);
  answer_ = plain_label({}, ScaledFont{TextStyle::Title3, QFont::DemiBold}, answer_box_);
  answer_->setObjectName(QStringLiteral("gdtfAnswer"));
  answer_->setAlignment(Qt::AlignRight);
  answer_column->addWidget(answer_, 0, Qt::AlignRight);
  answer_note_ = plain_label({}, ScaledFont{TextStyle::Caption}, answer_box_, true);
  answer_note_->setObjectName(QStringLiteral("gdtfAnswerNote"));
  answer_column->addWidget(answer_note_, 0, Qt::AlignRight);
  heading_row()->addWidget(answer_box_, 0, Qt::AlignTop);
  set_help(QStringLiteral("console-mode"), std::move(open_help));

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("gdtfProgress"));
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setContentsMargins(0, 24, 0, 24);
  body()->addWidget(progress_);
  contents_ = new QWidget(this);
  contents_->setObjectName(QStringLiteral("gdtfContents"));
  auto* column = new QVBoxLayout(contents_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  body()->addWidget(contents_);
  QWidget* line = folder_line(this);
  // The line itself is not kept: refresh gets back to it as the parent of this label, so the label
  // must stay a direct child of the line.
  folder_ = line->findChild<QLabel*>(QStringLiteral("folderPath"));
  count_ = line->findChild<QLabel*>(QStringLiteral("folderCount"));
  body()->addWidget(line);

  cancel_button()->hide();
  manage_ = add_leading_button(tr("Manage Library…"));
  manage_->setObjectName(QStringLiteral("gdtfManageLibrary"));
  connect(manage_, &QPushButton::clicked, this,
          [this] { model_.show_gdtf_library(uid_); });
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("gdtfDone"));
  // Closes the match only while the model is still on this unit. If another unit's sheet is on its
  // way in, clearing the model would take that one's state away.
  connect(done_, &QPushButton::clicked, this, [this] {
    if (model_.gdtf() && model_.gdtf()->uid == uid_)
      model_.close_gdtf();
  });

  connect(&model_, &appmodel::LibraryModel::gdtf_changed, this,
          &GdtfSheet::refresh);
  // The model already holds a state when the sheet is made, so the first drawing does not wait for
  // a signal.
  refresh();
}

void GdtfSheet::refresh() {
  // Cleared, or another unit's sheet on its way in: this one is closing.
  if (!model_.gdtf() || model_.gdtf()->uid != uid_) return;
  const appmodel::GdtfState& state = *model_.gdtf();
  // The same state again changes nothing, and skipping it keeps the modes table and its scroll
  // position.
  if (shown_ && *shown_ == state) return;
  shown_ = state;

  // No answer is a normal case, as while the match is missing; the box is then hidden and its
  // texts cleared.
  const std::optional<GdtfAnswer> said = gdtf_answer(state.match);
  answer_box_->setVisible(said.has_value());
  answer_->setText(said ? said->line : QString());
  answer_note_->setText(said ? said->note : QString());
  // The bar and the contents take turns: a missing match shows the bar, a present one the
  // contents, even if it has no modes.
  progress_->setVisible(!state.match);
  contents_->setVisible(state.match.has_value());
  fill(state);
  // Set whether or not there is a match, so the folder and its count of types can be read while
  // the bar runs.
  set_folder_line(folder_->parentWidget(), state.dir, gdtf_types_line(static_cast<int>(state.library.profiles.size())));
}

// Rebuilds the contents in two parts, first the findings and then the section about the matched
// file and its modes.
void GdtfSheet::fill(const appmodel::GdtfState& state) {
  QLayout* column = contents_->layout();
  // Cleared before the return below, so a state whose match has gone leaves no old rows behind.
  empty_layout(column);
  if (!state.match) return;
  const knowledge::gdtf::GdtfMatch& match = *state.match;

  auto* findings = new QWidget(contents_);
  findings->setObjectName(QStringLiteral("gdtfFindings"));
  auto* finding_column = new QVBoxLayout(findings);
  finding_column->setContentsMargins(0, 0, 0, 0);
  finding_column->setSpacing(6);
  for (const auto& finding : match.findings)
    finding_column->addWidget(
        severity_line(finding.severity, QString::fromStdString(finding.text), ScaledFont{TextStyle::Body}, findings));
  // Files of the library that could not be read follow the findings, in the smaller caption. They
  // come from the whole folder, not just from files concerning this unit.
  for (const auto& problem : state.library.problems) {
    QLabel* line =
        marked_label(QString::fromStdString(problem.text()), ScaledFont{TextStyle::Caption}, findings, true, true);
    line->setObjectName(QStringLiteral("gdtfProblem"));
    finding_column->addWidget(line);
  }
  column->addWidget(findings);

  auto* section = new QWidget(contents_);
  auto* lines = new QVBoxLayout(section);
  lines->setContentsMargins(0, 0, 0, 0);
  // The wider spacing of 6 sets the table off from the lines around it; with text lines alone 4 is
  // enough.
  lines->setSpacing(match.modes.empty() ? 4 : 6);
  if (match.profile) {
    QLabel* file = plain_label(gdtf_file_line(*match.profile), ScaledFont{TextStyle::Caption}, section, true, true);
    file->setObjectName(QStringLiteral("gdtfFileLine"));
    lines->addWidget(file);
  }
  if (!match.modes.empty()) {
    // The object name tells which of the two forms the section has taken, with or without modes.
    section->setObjectName(QStringLiteral("gdtfModesSection"));
    lines->addWidget(modes_table(match, section));
    // Other matches are listed only beneath a modes table, one line for each.
    for (const auto& other : match.others) {
      QLabel* also = plain_label(gdtf_also_line(other), ScaledFont{TextStyle::Caption}, section, true, true);
      also->setObjectName(QStringLiteral("gdtfAlso"));
      lines->addWidget(also);
    }
  } else {
    section->setObjectName(QStringLiteral("gdtfEmptySection"));
    const QString none = gdtf_not_this_model(static_cast<int>(state.library.profiles.size()));
    // Said only when no profile matched and there is a text for this number of types. A matched
    // profile without modes shows just its file line, as the note would contradict it.
    if (!match.profile && !none.isEmpty()) {
      QLabel* line = plain_label(none, ScaledFont{TextStyle::Caption}, section, true, true);
      line->setObjectName(QStringLiteral("gdtfNotThisModel"));
      lines->addWidget(line);
    }
  }
  column->addWidget(section);
}

}  // namespace veltrix::ui
