// WindowRegistry: one window per identifier, raised on reopen.

#include "veltrix/ui/shell/window_registry.hpp"

#include "veltrix/ui/shell/window_table.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/window_size_for_text.hpp"

namespace veltrix::ui {
namespace {

// Every window closes on Escape too, but the line plan, whose Escape is its
// step's Cancel or Back (and first lets go of a unit picked on its maps).
EscapeCloses escape_closes_window(const QString& id) {
  return id == QLatin1String("line-plan") ? EscapeCloses::No : EscapeCloses::Yes;
}

}  // namespace

WindowRegistry::~WindowRegistry() {
  for (auto& [id, window] : open_) delete window.data();
}

void WindowRegistry::set_content(const QString& id, MakeContent make) {
  if (!find_window(id)) throw std::invalid_argument("no window \"" + id.toStdString() + "\"");
  makers_[id] = std::move(make);
}

QWidget* WindowRegistry::open(const QString& id) {
  const WindowSpec* spec = find_window(id);
  const auto maker = makers_.find(id);
  if (!spec || maker == makers_.end())
    throw std::invalid_argument("no window \"" + id.toStdString() + "\" to open");
  QPointer<QWidget>& window = open_[id];
  if (window && window->isHidden()) {
    // Closed and waiting for its deferred delete (or hidden by hand): showing
    // it again would show a window about to go. It is let go, and a fresh
    // one is built.
    QWidget* closing = window.data();
    closing->setObjectName(QString());
    closing->deleteLater();
    window = nullptr;
  }
  if (!window) {
    window = maker->second();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(id);
    window->setWindowTitle(QString::fromUtf8(spec->title));
    if (spec->minimum_size) window->setMinimumSize(*spec->minimum_size);
    window->resize(spec->default_size);
    // Beside a larger text it opens as much larger, within its screen.
    grow_with_text(window, spec->default_size);
    add_close_keys(window, escape_closes_window(id));
    keep_on_screen(window, over_);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* WindowRegistry::window(const QString& id) const {
  const auto found = open_.find(id);
  if (found == open_.end() || !found->second || found->second->isHidden()) return nullptr;
  return found->second.data();
}

}  // namespace veltrix::ui
