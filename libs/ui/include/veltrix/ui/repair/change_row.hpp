#pragma once
// ChangeRow: one setting of one unit in a template preview or apply, laid
// out as rows of the caller's four-column grid: the setting's name, its
// reading before ("?" when it was not read), the outcome's arrow and the
// template's reading; then, when the setting has a problem, the problem
// under the last three columns in the caution colour. GUI thread.

#include <QtWidgets/QGridLayout>

#include "veltrix/tasks/template/apply_report.hpp"

namespace veltrix::ui {

// Adds the change's rows to `grid` from row `row` on, their widgets made
// in `parent`; the first row after them.
int add_change_row(QGridLayout* grid, int row, const tasks::template_::SettingChange& change, QWidget* parent);

}  // namespace veltrix::ui
