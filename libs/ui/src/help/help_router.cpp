// HelpRouter: the one-shot orders to the help window.

#include "veltrix/ui/help/help_router.hpp"

namespace veltrix::ui {

HelpRouter& HelpRouter::shared() {
  static HelpRouter router;
  return router;
}

void HelpRouter::set_request(std::optional<QString> address) {
  if (address == request_) return;
  request_ = std::move(address);
  Q_EMIT orders_changed();
}

void HelpRouter::set_query(std::optional<QString> text) {
  if (text == query_) return;
  query_ = std::move(text);
  Q_EMIT orders_changed();
}

}  // namespace veltrix::ui
