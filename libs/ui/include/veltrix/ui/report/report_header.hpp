#pragma once
// ReportHeader: the first box of a unit's report: the name line (with
// "brand by UID" when the brand came from the registry), the identify and
// contribute buttons (each only with its callback), the severity badge, and
// the facts grid: identity note, what the rating rests on without status
// messages, identity, counters with their lifetime readings, lifetime notes,
// lamp, sub-devices, RDM version and when it was taken; then the complaint
// picker under "Came in for". The title bar is one row while it fits the
// width, else the buttons move to a second row under the name; the facts
// are four columns while they fit, else two. Updated in
// place; keeps nothing of its own beyond the callbacks it was last given and
// the facts' texts, so new values in the same cells (a unit read again) are
// written into the cells it has.
// GUI thread.

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>
#include <QtCore/QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "veltrix/ui/report/cell_text.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui {

class ComplaintPicker;
class FieldCell;
class SeverityBadge;

class ReportHeader final : public QWidget {
  Q_OBJECT

 public:
  explicit ReportHeader(QWidget* parent = nullptr);

  void set_inputs(const ReportInputs& inputs);
  // The width the report has for the header, scrolled or not: the facts
  // take two columns where four do not fit it (the header itself is never
  // narrower than the four columns it holds, so its own width cannot tell).
  void set_room(int room);

  // True while the buttons sit on a row of their own under the name.
  bool narrow() const { return narrow_; }
  QLabel* name() const { return name_; }
  QPushButton* identify_button() const { return identify_; }
  QPushButton* contribute_button() const { return contribute_; }
  ComplaintPicker* complaint_picker() const { return picker_; }
  QWidget* complaint_row() const { return complaint_row_; }
  SeverityBadge* badge() const { return badge_; }
  // The facts grid's layout (4 columns, 2 where 4 do not fit, 1 where 2 do not).
  QGridLayout* facts() const { return facts_; }
  int fact_columns() const { return fact_columns_; }
  // How many times the facts grid was built anew, since it was made; a
  // change of values only is written into its cells in place.
  int fact_builds() const { return fact_builds_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A fact cell's label, value, value tooltip and object name.
  struct FactCellText {
    QString label;
    CellText value;
    QString tooltip = {};
    QString name = {};
  };
  static std::vector<FactCellText> fact_cells(const ReportInputs& inputs);
  static QStringList fact_notes(const ReportInputs& inputs);
  void fill_facts(const ReportInputs& inputs);
  // Places the buttons on the name's row when it fits `width`, else under
  // it; `again` places every part even when the layout stays.
  void arrange(int width, bool again = false);
  int facts_width(int columns) const;
  void place_facts(int width);

  // The facts in their order: a cell, or a row across the grid.
  struct FactPart {
    QWidget* widget;
    bool full_width;
    Qt::Alignment alignment;
  };

  QGridLayout* title_bar_;
  QWidget* name_line_;
  QLabel* name_;
  QLabel* brand_note_;
  QWidget* buttons_;
  QPushButton* identify_;
  QPushButton* contribute_;
  SeverityBadge* badge_ = nullptr;
  std::optional<findings::assess::Severity> badge_severity_;
  QGridLayout* facts_;
  QWidget* complaint_row_;
  ComplaintPicker* picker_;
  std::function<void()> on_toggle_identify_;
  std::function<void()> on_contribute_;
  bool narrow_ = false;
  std::vector<FactPart> fact_parts_;
  int fact_columns_ = 4;
  // What the grid shows now: its cells' texts (with their widgets) and its notes' texts.
  std::vector<FactCellText> fact_cells_;
  std::vector<FieldCell*> cell_widgets_;
  QStringList fact_notes_;
  int fact_builds_ = 0;
  int room_ = 0;
};

}  // namespace veltrix::ui
