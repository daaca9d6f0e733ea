// ChangeRow: the four cells of a setting and its problem's line.

#include "veltrix/ui/repair/change_row.hpp"

#include "veltrix/ui/repair/apply_result_rules.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"

namespace veltrix::ui {

// Adds one setting to the caller's grid as four cells, name, value before, arrow and wanted value,
// with its problem on a second line if it has one. The caller passes the first free row and must
// go on from the returned one, or the next setting would land on top of this one.
int add_change_row(QGridLayout* grid, int row, const tasks::template_::SettingChange& change, QWidget* parent) {
  const ScaledFont callout{TextStyle::Callout};
  QLabel* name = plain_label(QString::fromStdString(change.name), ScaledFont{TextStyle::Caption, std::nullopt, true},
                             parent, true);
  name->setObjectName(QStringLiteral("changeName"));
  grid->addWidget(name, row, 0);
  // A setting with no earlier reading shows a question mark, so the columns still line up.
  QLabel* before = plain_label(
      change.before_reading ? QString::fromStdString(change.before_reading->text()) : QStringLiteral("?"), callout,
      parent);
  before->setObjectName(QStringLiteral("changeBefore"));
  grid->addWidget(before, row, 1);
  const ChangeArrow arrow = change_arrow(change.outcome);
  QLabel* outcome = plain_label(arrow.text, callout, parent);
  outcome->setObjectName(QStringLiteral("changeArrow"));
  set_text_colour(outcome, arrow.caution ? severity_colour(SeverityColour::Caution, parent->palette())
                                         : secondary_text(parent->palette()));
  grid->addWidget(outcome, row, 2);
  QLabel* wanted = plain_label(QString::fromStdString(change.wanted_reading.text()), callout, parent);
  wanted->setObjectName(QStringLiteral("changeWanted"));
  grid->addWidget(wanted, row, 3);
  if (!change.problem) return row + 1;
  QWidget* problem = symbol_line(QStringLiteral("exclamationmark.triangle"),
                                 QString::fromStdString(change.problem->text()), ScaledFont{TextStyle::Caption},
                                 severity_colour(SeverityColour::Caution, parent->palette()), parent,
                                 QStringLiteral("changeProblem"));
  // Wraps within the three columns rather than widening them.
  problem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Starts at column 1 and spans three, so the problem sits under the values and leaves the name
  // column clear.
  grid->addWidget(problem, row + 1, 1, 1, 3);
  // Two rows are used here: a setting placed at row 4 has its problem at row 5, and the next one
  // starts at row 6.
  return row + 2;
}

}  // namespace veltrix::ui
