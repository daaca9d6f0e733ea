#pragma once
// The lines the line plan window lists: a problem (a refusal or a clash,
// with an error dot and its row), a stack ("Rows 2–4. …"), a change of one
// unit ("Address 001–012  →  040–051"), a unit's result of sending, and a
// scrolling list that holds such lines 4 points apart. Texts from the
// engine are shown verbatim. GUI thread.

#include <QtWidgets/QScrollArea>

#include "veltrix/appmodel/states/line_plan_state.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

class QVBoxLayout;

namespace veltrix::ui {

// A dot of `severity` before `text` (callout, wrapping).
QWidget* dot_line(Severity severity, const QString& text, QWidget* parent);
// The stack's rows and sentence after the stack symbol.
QWidget* stack_line(const std::vector<std::int64_t>& rows, const QString& text, QWidget* parent);
// One change: its row, the unit, and its address and mode lines.
QWidget* change_line(const appmodel::LinePlanState& plan, const tasks::edit::plan::LineUnit& unit,
                     const tasks::edit::plan::Setting& from, const tasks::edit::plan::Setting& to,
                     QWidget* parent);
// "Address {old}  →  <b>{new}</b>" when the addresses differ; empty otherwise.
QString address_change(const tasks::edit::plan::Setting& from, const tasks::edit::plan::Setting& to);
// "Mode {old}  →  <b>{new}</b>" when the personalities differ; empty otherwise.
QString mode_change(const tasks::edit::plan::LineUnit& unit, const tasks::edit::plan::Setting& from,
                    const tasks::edit::plan::Setting& to);

// A vertically scrolling list of lines.
class LineList final : public QScrollArea {
  Q_OBJECT

 public:
  explicit LineList(const QString& name, QWidget* parent = nullptr);
  // Drops the lines shown and shows these.
  void set_lines(const std::vector<QWidget*>& lines);
  int count() const;
  QWidget* line(int index) const;
  // The list's height follows its lines up to `cap` points.
  void set_height_cap(int cap);

 private:
  QWidget* body_;
  QVBoxLayout* lines_;
  int cap_ = 0;
};

}  // namespace veltrix::ui
