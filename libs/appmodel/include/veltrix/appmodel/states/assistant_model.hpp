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

class AppModel;
class CoreFacts;
struct ModelServices;

class AssistantModel : public QObject {
  Q_OBJECT

 public:
  explicit AssistantModel(QObject* parent = nullptr) : QObject(parent) {}

  // The core's services and facts, given by the core that made it (the
  // application model) and kept for its life; none for one made alone.
  const ModelServices* services() const { return services_; }
  const CoreFacts* facts() const { return facts_; }

  // Called after every unit read; may start a look at the assistant
  // applications to nudge the technician. Returns at once, never fails.
  void note_scan();

  // Why the bench's assistant server did not start (the remote-access
  // section says "The bench's server did not start: " and this); none once
  // a start succeeds.
  const std::optional<std::string>& server_error() const { return server_error_; }
  // An error of the assistant sheets, shown there.
  const std::optional<std::string>& error_message() const { return error_message_; }

  // --- what the others tell it
  // The bench's assistant server started: no reason it did not.
  void note_server_started() { set_server_error(std::nullopt); }
  // The bench's assistant server did not start, for this reason.
  void note_server_failed(const std::string& why) { set_server_error(why); }
  // An assistant connection or the server's password failed: the sheets show it.
  void note_error(const std::string& text) { set_error_message(text); }
  // The sheets' error alert closed by the technician.
  void dismiss_error() { set_error_message(std::nullopt); }

 Q_SIGNALS:
  void server_error_changed();
  void error_message_changed();

 private:
  // The writers of the fields above: this model's alone (tests through their
  // own TestAccess); its core by the application model that makes it.
  friend struct TestAccess;
  friend class AppModel;
  void set_core(const ModelServices& services, const CoreFacts& facts) {
    services_ = &services;
    facts_ = &facts;
  }
  void set_server_error(const std::optional<std::string>& value) {
    if (store_changed(server_error_, value)) Q_EMIT server_error_changed();
  }
  void set_error_message(const std::optional<std::string>& value) {
    if (store_changed(error_message_, value)) Q_EMIT error_message_changed();
  }

  const ModelServices* services_ = nullptr;
  const CoreFacts* facts_ = nullptr;
  std::optional<std::string> server_error_{};
  std::optional<std::string> error_message_{};
};

}  // namespace veltrix::appmodel
