#pragma once
// AssistantModel: the model of the assistant-connection sheets, made with the
// application model and kept for its life: why the bench's own assistant
// server did not start, and the error the sheets show. Its further state
// and operations arrive with those sheets. GUI thread.

#include <QtCore/QObject>
#include <optional>
#include <string>

#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class CoreFacts;
struct ModelServices;

class AssistantModel : public QObject {
  Q_OBJECT

 public:
  explicit AssistantModel(QObject* parent = nullptr) : QObject(parent) {}

  // The core's services and facts, given by the core that made it and kept
  // for its life; none for one made alone.
  void set_core(const ModelServices& services, const CoreFacts& facts) {
    services_ = &services;
    facts_ = &facts;
  }
  const ModelServices* services() const { return services_; }
  const CoreFacts* facts() const { return facts_; }

  // Called after every unit read; may start a look at the assistant
  // applications to nudge the technician. Returns at once, never fails.
  void note_scan();

  // Why the bench's assistant server did not start (the remote-access
  // section says "The bench's server did not start: " and this); none once
  // a start succeeds.
  const std::optional<std::string>& server_error() const { return server_error_; }
  void set_server_error(const std::optional<std::string>& value) {
    if (store_changed(server_error_, value)) Q_EMIT server_error_changed();
  }
  // An error of the assistant sheets, shown there.
  const std::optional<std::string>& error_message() const { return error_message_; }
  void set_error_message(const std::optional<std::string>& value) {
    if (store_changed(error_message_, value)) Q_EMIT error_message_changed();
  }

 Q_SIGNALS:
  void server_error_changed();
  void error_message_changed();

 private:
  const ModelServices* services_ = nullptr;
  const CoreFacts* facts_ = nullptr;
  std::optional<std::string> server_error_{};
  std::optional<std::string> error_message_{};
};

}  // namespace veltrix::appmodel
