#pragma once
// ApplyResultView: what a template preview or apply found, unit by unit: a
// header with the unit's mark, name and UID; why it was left alone, or its
// summary line and one ChangeRow per setting that did not already match;
// and the totals under all units. Draws the report and the sheet state it
// is given (only the candidates, to name units) and calls nothing. GUI thread.

#include <QtWidgets/QWidget>

#include "veltrix/appmodel/states/template_state.hpp"
#include "veltrix/tasks/template/apply_report.hpp"

namespace veltrix::ui {

class ApplyResultView final : public QWidget {
  Q_OBJECT

 public:
  ApplyResultView(const tasks::template_::ApplyReport& report, const appmodel::TemplateState& state,
                  QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
