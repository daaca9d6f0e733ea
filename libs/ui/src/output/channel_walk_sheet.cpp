// ChannelWalkSheet: the walk's content in a sheet of its own.

#include "veltrix/ui/output/channel_walk_sheet.hpp"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/ui/output/channel_walk_view.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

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
  WindowFit* fit = keep_on_screen(this, nullptr, FitSize::Content);
  follow_text_scale(this, [this, fit](double scale) {
    setFixedWidth(fit->width_within(static_cast<int>(std::lround(kWalkSheetWidth * scale))));
  });
  add_close_keys(this, EscapeCloses::No);  // Escape is the dialog's own: reject()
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

void ChannelWalkSheet::reject() {
  auto* close = findChild<QPushButton*>(QStringLiteral("walkClose"));
  if (close && close->isVisibleTo(this) && close->isEnabled()) close->click();
}

void ChannelWalkSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  keyboard_.place(true);
}

}  // namespace veltrix::ui
