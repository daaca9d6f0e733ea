#pragma once
// HelpRouter: where any view asks the help window to show a topic address
// (`request`) or run a search (`query`). Each is a one-shot order: the help
// window takes it and clears it, so the same order later is seen again.
// One per process (shared()); GUI thread.

#include <optional>

#include <QtCore/QObject>
#include <QtCore/QString>

namespace veltrix::ui {

class HelpRouter final : public QObject {
  Q_OBJECT

 public:
  static HelpRouter& shared();

  const std::optional<QString>& request() const { return request_; }
  const std::optional<QString>& query() const { return query_; }
  // Setting the value it already holds tells nobody.
  void set_request(std::optional<QString> address);
  void set_query(std::optional<QString> text);

 Q_SIGNALS:
  void orders_changed();

 private:
  std::optional<QString> request_;
  std::optional<QString> query_;
};

}  // namespace veltrix::ui
