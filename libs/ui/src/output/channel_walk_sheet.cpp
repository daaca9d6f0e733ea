// ChannelWalkSheet: the walk's content in a sheet of its own.

#include "veltrix/ui/output/channel_walk_sheet.hpp"

#include <QtWidgets/QMessageBox>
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
    setFixedWidth(fit->width_within(static_cast<int>(std::lround(kWalkSheetWidth * text_ratio(scale)))));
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
  const auto usable = [this](const char* name) -> QPushButton* {
    auto* b = findChild<QPushButton*>(QString::fromLatin1(name));
    return b && b->isVisibleTo(this) && b->isEnabled() ? b : nullptr;
  };
  if (QPushButton* close = usable("walkClose")) {
    close->click();
    return;
  }
  QPushButton* finish = usable("walkFinish");
  if (!finish || asking_) return;
  // Asked as the footer tells it: Finish files what is marked; Cancel goes on.
  asking_ = new QMessageBox(QMessageBox::Question, tr("Finish the channel walk?"), tr("Finish the channel walk?"),
                            QMessageBox::NoButton, this);
  asking_->setObjectName(QStringLiteral("walkFinishQuestion"));
  asking_->setInformativeText(tr("Finish ends output and files what you have marked; a channel you never marked "
                                 "is filed as not checked."));
  QPushButton* yes = asking_->addButton(tr("Finish"), QMessageBox::AcceptRole);
  yes->setObjectName(QStringLiteral("walkFinishQuestionFinish"));
  QPushButton* no = asking_->addButton(QMessageBox::Cancel);
  no->setObjectName(QStringLiteral("walkFinishQuestionCancel"));
  scale_icon(no, 16);  // as much larger as its text
  asking_->setDefaultButton(yes);
  asking_->setEscapeButton(no);
  add_close_keys(asking_, EscapeCloses::No);  // Escape and Ctrl+W are Cancel
  asking_->setAttribute(Qt::WA_DeleteOnClose);
  connect(asking_, &QMessageBox::finished, this, [this, box = asking_.data(), yes] {
    asking_.clear();  // asked again at the next Escape, even before the box is gone
    if (box->clickedButton() != yes) return;
    // What the question was asked about may have moved on meanwhile.
    auto* now = findChild<QPushButton*>(QStringLiteral("walkFinish"));
    if (now && now->isVisibleTo(this) && now->isEnabled()) now->click();
  });
  asking_->open();
}

void ChannelWalkSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  keyboard_.place(true);
}

}  // namespace veltrix::ui
