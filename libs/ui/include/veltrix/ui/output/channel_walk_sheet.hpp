#pragma once
// ChannelWalkSheet: the sheet the main window shows for the model's open
// channel walk while no mode sweep is open: the walk's content, 760 wide at
// text size 1.0, wider with the text up to the screen's, and whole on it.
// While the walk runs Escape, Ctrl+W and the window's close ask whether to
// finish it (Finish, as the footer's button, which files it) or go on
// (Cancel); while a call is in flight, when Finish is off, they do nothing.
// Once the walk is filed they press the summary's "Close". It goes when the model clears the walk
// ("Close", "Repair Sheet…", or a walk that failed to start). Each showing
// and each step puts the keyboard where the walk is acted on first. GUI thread.
//
//   presenter.add({"channelWalkSheet", ..., [&](QWidget* host) {
//     return new ChannelWalkSheet(model.output_model(), model.repair_model(), open_help, host); }, ...});

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <functional>

#include "veltrix/ui/output/walk_keyboard.hpp"

class QMessageBox;

namespace veltrix::appmodel {
class OutputModel;
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ChannelWalkView;

class ChannelWalkSheet final : public QDialog {
  Q_OBJECT

 public:
  ChannelWalkSheet(appmodel::OutputModel& output, appmodel::RepairModel& repair,
                   std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  ChannelWalkView* view() const { return view_; }

  // Escape, Ctrl+W and the window's close: the summary's Close; while the
  // walk runs, the question whether to finish it.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ChannelWalkView* view_;
  WalkKeyboard keyboard_;
  QPointer<QMessageBox> asking_;  // whether to finish, while it is asked
};

}  // namespace veltrix::ui
