// ChannelWalkSheet: the walk's content in a sheet of its own.

#include "veltrix/ui/output/channel_walk_sheet.hpp"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/ui/output/channel_walk_view.hpp"

namespace veltrix::ui {
namespace {

constexpr int kWalkSheetWidth = 760;

}  // namespace

ChannelWalkSheet::ChannelWalkSheet(appmodel::OutputModel& output, appmodel::RepairModel& repair,
                                   std::function<void(const QString&)> open_help, QWidget* parent)
    : QDialog(parent),
      view_(new ChannelWalkView(output, repair, std::move(open_help), this)),
      keyboard_(this, view_) {
  setWindowModality(Qt::WindowModal);
  setFixedWidth(kWalkSheetWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->addWidget(view_);
  column->addStretch(1);
  // The sheet fits what the walk shows now: the landing, the walk or the summary.
  connect(&output, &appmodel::OutputModel::channel_walk_changed, this, [this] {
    adjustSize();
    keyboard_.place();
  });
}

void ChannelWalkSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  keyboard_.place(true);
}

}  // namespace veltrix::ui
