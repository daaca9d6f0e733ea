#pragma once
// ComplaintPicker: the "Came in for" menu of a unit's report: a borderless
// button labelled with the chosen symptoms (or the invitation to choose),
// whose menu holds one check per offered symptom and, while any is chosen,
// "Clear Complaint" under a divider. It keeps nothing: a switched check
// calls back with its symptom and at once shows the inputs' state again, so
// the check follows only once the owner passes the new symptoms. Where the
// report is narrower than the names, they end in an ellipsis (the whole
// names as its tooltip); its text stays the whole names. GUI thread.

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "veltrix/appmodel/knowledge/symptom_name.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::ui {

class ComplaintPicker final : public QToolButton {
  Q_OBJECT

 public:
  explicit ComplaintPicker(QWidget* parent = nullptr);

  // `on_toggle` and `on_clear` may be empty: the control then does nothing.
  void set_inputs(const std::vector<session::SymptomName>& options,
                  const std::vector<findings::symptom::Symptom>& chosen,
                  std::function<void(findings::symptom::Symptom)> on_toggle,
                  std::function<void()> on_clear);

  // The symptoms' checks, in option order, then "Clear Complaint" while shown.
  QList<QAction*> symptom_actions() const { return symptom_actions_; }
  QAction* clear_action() const { return clear_; }

  QSize minimumSizeHint() const override;
  // What is drawn now: the names, or their start and an ellipsis.
  QString shown_text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The width the button's frame and padding take beside its text.
  int frame_width() const;
  void explain();

  void show_chosen();

  QMenu* menu_;
  QList<QAction*> symptom_actions_;
  QAction* divider_;
  QAction* clear_;
  std::vector<session::SymptomName> options_;
  std::vector<findings::symptom::Symptom> chosen_;
  std::function<void(findings::symptom::Symptom)> on_toggle_;
  std::function<void()> on_clear_;
};

}  // namespace veltrix::ui
