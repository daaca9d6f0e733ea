// QuitHandshake: release the line, or give up at the limit, then quit once.

#include "veltrix/ui/shell/quit_handshake.hpp"

#include <QtCore/QFutureWatcher>
#include <QtCore/QTimer>

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/release_limit.hpp"

namespace veltrix::ui {

std::chrono::milliseconds QuitHandshake::engine_release_limit() { return appmodel::release_limit(); }

QuitHandshake::QuitHandshake(Release release, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent), release_(std::move(release)), limit_(limit) {}

void QuitHandshake::set_model(const appmodel::CoreFacts* facts, appmodel::ConnectModel* connect) {
  facts_ = facts;
  connect_ = connect;
}

void QuitHandshake::request() {
  if (replied_ || waiting_) return;
  Q_EMIT requested();
  if (!facts_ || !connect_ || facts_->connection().kind != appmodel::Connection::Kind::Connected) {
    reply();
    return;
  }
  waiting_ = true;
  // The limit: a single-shot timer on the monotonic clock.
  auto* limit = new QTimer(this);
  limit->setSingleShot(true);
  limit->setTimerType(Qt::PreciseTimer);
  connect(limit, &QTimer::timeout, this, [this] {
    if (!replied_) ran_out_ = true;
    reply();
  });
  limit->start(limit_);
  // The release: whatever it reports, its end is the answer.
  auto* watcher = new QFutureWatcher<void>(this);
  connect(watcher, &QFutureWatcher<void>::finished, this, &QuitHandshake::reply);
  watcher->setFuture(release_(*connect_));
}

void QuitHandshake::reply() {
  if (replied_) return;
  replied_ = true;
  waiting_ = false;
  Q_EMIT approved();
}

}  // namespace veltrix::ui
