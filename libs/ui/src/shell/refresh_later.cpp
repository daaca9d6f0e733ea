// A refresh run once per turn of the event loop.

#include "veltrix/ui/shell/refresh_later.hpp"

#include <QtCore/QMetaObject>

namespace veltrix::ui {

RefreshLater::RefreshLater(QObject* owner, std::function<void()> refresh)
    : QObject(owner), refresh_(std::move(refresh)) {}

void RefreshLater::ask() {
  if (pending_) return;
  pending_ = true;
  QMetaObject::invokeMethod(this, &RefreshLater::run_queued, Qt::QueuedConnection);
}

void RefreshLater::now() {
  pending_ = false;
  refresh_();
}

void RefreshLater::run_queued() {
  if (pending_) now();
}

}  // namespace veltrix::ui
