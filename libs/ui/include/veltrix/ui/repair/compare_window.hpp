#pragma once
// CompareWindow: the "compare" window, a unit's current reading beside one
// of its earlier visits: the unit's UID with the worst change's badge, the
// "Against" picker of earlier visits, and, once the engine has compared,
// the summary and one row per change (its severity's dot and its sentence,
// temperatures in the technician's unit), or "Nothing changed between the
// two reports.". It shows the model's compare offer: a new offer (another
// unit) replaces what it shows; shown without an offer, or when the model
// drops the offer, it closes; closing it drops the offer. Picking a visit
// asks the model to compare again. GUI thread.

#include <QtCore/QMetaObject>
#include <QtWidgets/QWidget>
#include <memory>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/states/compare_state.hpp"

class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace veltrix::appmodel {
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class CompareWindow final : public QWidget {
  Q_OBJECT

 public:
  // `facts` gives the temperature unit the changes are shown in.
  CompareWindow(const appmodel::CoreFacts& facts, appmodel::RepairModel& repair, QWidget* parent = nullptr);

  QComboBox* picker() const { return picker_; }

  QSize sizeHint() const override { return {640, 440}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void offer_changed();
  void watch(const std::shared_ptr<appmodel::CompareState>& state);
  void refresh();
  void refresh_picker(const appmodel::CompareState& state);
  void refresh_result(const appmodel::CompareState& state);

  const appmodel::CoreFacts& facts_;
  appmodel::RepairModel& repair_;
  std::shared_ptr<appmodel::CompareState> shown_;
  QMetaObject::Connection chosen_watch_;
  QMetaObject::Connection comparison_watch_;
  QMetaObject::Connection unreadable_watch_;

  QLabel* uid_ = nullptr;
  QWidget* badge_holder_ = nullptr;
  QComboBox* picker_ = nullptr;
  QProgressBar* waiting_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* unreadable_ = nullptr;
  QLabel* nothing_ = nullptr;
  QScrollArea* changes_area_ = nullptr;
  QWidget* changes_ = nullptr;
};

}  // namespace veltrix::ui
