// ApplyResultView: a block per unit and the totals.

#include "veltrix/ui/repair/apply_result_view.hpp"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/repair/apply_result_rules.hpp"
#include "veltrix/ui/repair/change_row.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {
namespace {

using tasks::template_::SettingOutcome;

// Builds the result of applying a template as a column with one block for each unit and a line of
// totals below. unit_block makes a header of mark, name and uid, then either the reason for
// skipping or a summary and a grid of settings. Words and marks come from the apply result rules
// and grid rows from add_change_row. The view is filled once, in its constructor, and does not
// keep the report.
QWidget* unit_block(const tasks::template_::UnitResult& unit, bool dry_run,
                    const appmodel::TemplateState& state, QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("resultUnit"));
  // The blocks all share one object name, so the uid property is what tells them apart.
  block->setProperty("uid", QString::fromStdString(unit.uid.to_string()));
  QVBoxLayout* column = stack_in(block, 3);
  const ScaledFont callout{TextStyle::Callout};

  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  // Made before the icon, although it stands after it in the header, because the icon takes its
  // size from this label's font height.
  QLabel* name = plain_label(unit_name(unit, state), ScaledFont{TextStyle::Callout, QFont::DemiBold}, block);
  name->setObjectName(QStringLiteral("resultName"));
  const ResultMark mark = unit_icon(unit, dry_run);
  auto* icon = new SymbolImage(
      mark.symbol, mark.colour ? severity_colour(*mark.colour, block->palette()) : secondary_text(block->palette()),
      QFontMetrics(name->font()).height(), block);
  icon->setObjectName(QStringLiteral("resultMark"));
  icon->setAccessibleName(QString());
  header->addWidget(icon, 0, Qt::AlignVCenter);
  header->addWidget(name, 0, Qt::AlignVCenter);
  QLabel* uid = plain_label(QString::fromStdString(unit.uid.to_string()),
                            ScaledFont{TextStyle::Caption, std::nullopt, true}, block, true);
  header->addWidget(uid, 0, Qt::AlignVCenter);
  header->addStretch(1);
  column->addLayout(header);

  // A skipped unit shows its reason and ends here, without a summary or a grid.
  if (unit.skipped) {
    QLabel* why = plain_label(QString::fromStdString(unit.skipped->text()), callout, block, true, true);
    why->setObjectName(QStringLiteral("resultSkipped"));
    column->addWidget(why);
    return block;
  }
  QLabel* summary = plain_label(unit_summary(unit, dry_run), callout, block, true);
  summary->setObjectName(QStringLiteral("resultSummary"));
  column->addWidget(summary);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  int row = 0;
  // Matched settings get no row and appear only in the summary's count. The row index is carried
  // through add_change_row because a setting with a problem takes two rows: if the second of three
  // has one, they start at rows 0, 1 and 3.
  for (const auto& change : unit.changes)
    if (change.outcome != SettingOutcome::Matched) row = add_change_row(grid, row, change, block);
  // The cells use columns 0 to 3, so the empty column 4 takes the spare width and keeps them
  // together at the left.
  grid->setColumnStretch(4, 1);
  column->addLayout(grid);
  return block;
}

}  // namespace

ApplyResultView::ApplyResultView(const tasks::template_::ApplyReport& report,
                                 const appmodel::TemplateState& state, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("applyResult"));
  QVBoxLayout* column = stack_in(this, 10);
  // A report without units leaves just the totals line.
  for (const auto& unit : report.units) column->addWidget(unit_block(unit, report.dry_run, state, this));
  column->addSpacing(4);
  QLabel* totals = plain_label(result_totals(report), ScaledFont{TextStyle::Callout}, this);
  totals->setObjectName(QStringLiteral("resultTotals"));
  column->addWidget(totals);
}

}  // namespace veltrix::ui
