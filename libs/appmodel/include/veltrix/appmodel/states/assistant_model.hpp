#pragma once
// AssistantModel: the model of the assistant-connection sheets, made with the
// application model and kept for its life: why the bench's own assistant
// server did not start, and the error the sheets show. Its further state
// and operations arrive with those sheets. GUI thread.

#include <QtCore/QObject>
#include <QtCore/QProperty>
#include <optional>
#include <string>

namespace veltrix::appmodel {

class AssistantModel : public QObject {
  Q_OBJECT

 public:
  explicit AssistantModel(QObject* parent = nullptr) : QObject(parent) {}

  // Called after every unit read; may start a look at the assistant
  // applications to nudge the technician. Returns at once, never fails.
  void note_scan();

  // Why the bench's assistant server did not start (the remote-access
  // section says "The bench's server did not start: " and this); none once
  // a start succeeds.
  const std::optional<std::string>& server_error() const { return server_error_.value(); }
  void set_server_error(const std::optional<std::string>& value) { server_error_.setValue(value); }
  QBindable<std::optional<std::string>> bindable_server_error() { return &server_error_; }
  // An error of the assistant sheets, shown there.
  const std::optional<std::string>& error_message() const { return error_message_.value(); }
  void set_error_message(const std::optional<std::string>& value) {
    error_message_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_error_message() { return &error_message_; }

 Q_SIGNALS:
  void server_error_changed();
  void error_message_changed();

 private:
  Q_OBJECT_BINDABLE_PROPERTY(AssistantModel, std::optional<std::string>, server_error_,
                             &AssistantModel::server_error_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AssistantModel, std::optional<std::string>, error_message_,
                             &AssistantModel::error_message_changed)
};

}  // namespace veltrix::appmodel
