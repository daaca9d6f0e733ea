#pragma once
// BehaviourSheet: the result of one unit's behaviour check, 640 wide: the
// verdict ("{n} broken" in the fault colour, or "follows the rules" in the
// pass colour: conformance, not health), the report's summary and what is
// on file for the unit's model, every rule with its outcome (what the unit
// did under a failed or skipped one) and the notes on file for it, and
// where the report and its wire log were filed, with "Show Wire Log" and
// "Reveal in File Manager". While the check runs a progress indicator
// stands in for all of it and only "Done" shows. It keeps nothing of its
// own: it shows the model's behaviour state as it changes, "Copy" calls the
// model's copy and "Done" clears the state. GUI thread.
//
//   presenter.add({"behaviourSheet", ..., [&](QWidget* host) {
//     return new BehaviourSheet(model, open_help, host); }, ...});

#include <functional>
#include <optional>

#include "veltrix/appmodel/states/behaviour_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::appmodel {
struct ModelServices;
class LibraryModel;
class WireLogModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class BehaviourSheet final : public SheetFrame {
  Q_OBJECT

 public:
  // `wire_log` shows the wire log a check saved; `services` reveals its files.
  BehaviourSheet(appmodel::LibraryModel& library, appmodel::WireLogModel& wire_log,
                 const appmodel::ModelServices& services, std::function<void(const QString&)> open_help,
                 QWidget* parent = nullptr);

  QLabel* verdict() const { return verdict_; }
  QWidget* waiting() const { return waiting_; }
  QWidget* result() const { return result_; }
  QPushButton* copy_button() const { return copy_; }
  QPushButton* done_button() const { return done_; }
  QPushButton* wire_log_button() const { return wire_log_; }
  QPushButton* reveal_button() const { return reveal_; }

 private:
  void refresh();
  void fill(const appmodel::BehaviourState& state);

  appmodel::LibraryModel& library_;
  appmodel::WireLogModel& wire_log_model_;
  const appmodel::ModelServices& services_;
  std::optional<appmodel::BehaviourState> shown_;
  QWidget* verdict_box_;
  QLabel* verdict_;
  QWidget* waiting_;
  QWidget* result_;
  QPushButton* copy_;
  QPushButton* done_;
  QPushButton* wire_log_ = nullptr;
  QPushButton* reveal_ = nullptr;
};

}  // namespace veltrix::ui
