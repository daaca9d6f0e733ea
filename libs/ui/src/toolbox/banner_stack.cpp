// BannerStack: stacked banners that take at most a share of the pane and scroll past it.

#include "veltrix/ui/toolbox/banner_stack.hpp"

#include <QtCore/QEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/ui/toolbox/whole_height.hpp"

namespace veltrix::ui {
namespace {

// The least the stack keeps of its banners where the pane is short: about
// two lines of a banner, whatever their text.
constexpr int kBannerStackLeast = 48;

}  // namespace

BannerStack::BannerStack(QWidget* pane, double share) : QScrollArea(pane), pane_(pane), share_(share) {
  setObjectName(QStringLiteral("bannerStack"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("bannerStackContent"));
  content_->setAutoFillBackground(false);
  column_ = new QVBoxLayout(content_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  setWidget(content_);
  content_->installEventFilter(this);
  if (pane_) pane_->installEventFilter(this);
  hide();
}

void BannerStack::add(QWidget* banner) {
  column_->addWidget(banner);
  keep_whole_height(banner);
  banner->installEventFilter(this);
  follow();
}

int BannerStack::banners_height() const {
  const int width = viewport()->width() > 0 ? viewport()->width() : content_->sizeHint().width();
  return column_->hasHeightForWidth() ? column_->totalHeightForWidth(width) : column_->totalMinimumSize().height();
}

int BannerStack::most_height() const {
  if (!pane_ || pane_->height() <= 0) return banners_height();
  const int share = static_cast<int>(pane_->height() * share_);
  // Past its share where that shows the banners, or the first of them,
  // whole within four fifths of the pane: a banner a little taller than
  // its share (a large text in a low window) had scrolled with its buttons
  // out of sight. The body keeps a fifth, and scrolls.
  const int whole = pane_->height() * 4 / 5;
  if (const int all = banners_height(); all <= whole) return std::max(share, all);
  const int width = viewport()->width() > 0 ? viewport()->width() : content_->sizeHint().width();
  for (int i = 0; i < column_->count(); ++i) {
    QWidget* banner = column_->itemAt(i)->widget();
    if (!banner || banner->isHidden()) continue;
    const int first = banner->hasHeightForWidth() ? banner->heightForWidth(width) : banner->sizeHint().height();
    return first <= whole ? std::max(share, first) : share;
  }
  return share;
}

QSize BannerStack::sizeHint() const {
  return {content_->sizeHint().width(), std::min(banners_height(), most_height())};
}

QSize BannerStack::minimumSizeHint() const {
  return {0, std::min({banners_height(), most_height(), kBannerStackLeast})};
}

bool BannerStack::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (watched != content_ && watched != pane_) follow();
      break;
    case QEvent::LayoutRequest:
      if (watched == content_) follow();
      break;
    case QEvent::Resize:
      if (watched == pane_ || watched == content_) follow();
      break;
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}

void BannerStack::follow() {
  bool any = false;
  for (int i = 0; i < column_->count(); ++i)
    if (QWidget* banner = column_->itemAt(i)->widget(); banner && !banner->isHidden()) any = true;
  // At most its share, never less than what it asks for where there is room.
  setMaximumHeight(std::max(1, std::min(banners_height(), most_height())));
  if (any == isHidden()) setVisible(any);
  updateGeometry();
}

}  // namespace veltrix::ui
