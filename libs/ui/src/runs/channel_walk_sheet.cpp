// ChannelWalkSheet: the walk's content in a sheet of its own.

#include "veltrix/ui/runs/channel_walk_sheet.hpp"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/ui/runs/channel_walk_view.hpp"

namespace veltrix::ui {
namespace {

constexpr int kWalkSheetWidth = 760;

}  // namespace

ChannelWalkSheet::ChannelWalkSheet(appmodel::AppModel& model, std::function<void(const QString&)> open_help,
                                   QWidget* parent)
    : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  setFixedWidth(kWalkSheetWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  view_ = new ChannelWalkView(model, std::move(open_help), this);
  column->addWidget(view_);
  column->addStretch(1);
  // The sheet fits what the walk shows now: the landing, the walk or the summary.
  connect(&model.output_model(), &appmodel::OutputModel::channel_walk_changed, this, [this] {
    adjustSize();
    place_keyboard();
  });
}

void ChannelWalkSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  place_keyboard(true);
}

void ChannelWalkSheet::place_keyboard(bool moved) {
  if (!isVisible()) return;
  // A control that goes off hands the keyboard to the next in the chain
  // (the note, where Space would type): it comes back when one is on again.
  if (placed_ && !placed_->isEnabled()) displaced_ = true;
  QWidget* now = focusWidget();
  // Until the walk first has a control to act on, the dialog's own choice
  // of focus is no one's.
  const bool left_alone = !placed_ || !now || now == placed_ || displaced_ ||
                          !now->isVisibleTo(this) || !now->isEnabled();
  if (!moved && !left_alone) return;
  QWidget* home = view_->keyboard_home();
  if (!home) return;
  placed_ = home;
  displaced_ = false;
  if (home != now) home->setFocus(Qt::OtherFocusReason);
}

}  // namespace veltrix::ui
