#pragma once
// AssistantConnections: the application's one record of the assistant
// applications that can be pointed at the bench's standalone server
// (veltrix-mcp): which are installed and connected, which one is being
// connected or disconnected, what connecting asks of the technician (a link
// or file opened, a snippet to paste, nothing, or a step inside the
// assistant), and whether to invite the technician to connect one (the
// nudge). It lives as a child of the model's AssistantModel, which keeps the
// two errors the assistant views show; reach it with
// assistant_connections(model.assistants()). GUI thread; the registration's
// calls run as background jobs and are awaited.
//
//   AssistantConnections& assistants = assistant_connections(model.assistants());
//   assistants.connect(assistants::Assistant::Cursor);   // busy() = Cursor until it ends
//
// Without a located server (locate_assistant_server) every operation does
// nothing and the nudge is never offered. "assistantNudgeAnswered" in the
// settings store, once true, keeps the nudge away for good.

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/assistants/assistant.hpp"
#include "veltrix/assistants/status.hpp"
#include "veltrix/assistants/step.hpp"
#include "veltrix/client/services/assistant_server.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class CoreFacts;
struct ModelServices;

// The three registration calls, each a background job; by default the
// server's own (tests answer them).
struct AssistantRegistration {
  std::function<QFuture<std::vector<assistants::Status>>()> status;
  std::function<QFuture<assistants::Step>(assistants::Assistant)> connect;
  std::function<QFuture<assistants::Step>(assistants::Assistant)> disconnect;

  static AssistantRegistration of(const client::AssistantServer& server);
};

class AssistantConnections final : public QObject {
  Q_OBJECT

 public:
  // `owner` is the model's AssistantModel; the core that made it gives it
  // the settings store, the desktop's services and the temperature unit
  // failures are written in.
  AssistantConnections(AssistantModel& owner, std::optional<client::AssistantServer> server,
                       AssistantRegistration registration);

  // Fixed for the object's life; none: this build has no assistant server.
  const std::optional<client::AssistantServer>& server() const { return server_; }

  // ==== Observed members, each with its signal; an equal write stays silent.
  // Written by this object's own work alone; the sheets close through the
  // operations below.
  // the last status list the engine returned, in its order
  const std::vector<assistants::Status>& statuses() const { return statuses_; }
  // the assistant whose connect or disconnect runs
  const std::optional<assistants::Assistant>& busy() const { return busy_; }
  // a configuration snippet to show (the snippet sheet)
  const std::optional<std::string>& snippet() const { return snippet_; }
  // the assistant only removable inside itself (the "Disconnect in the assistant" alert)
  const std::optional<assistants::Assistant>& manual_disconnect() const { return manual_disconnect_; }
  // the assistant connected last in this run (the first-question hint)
  const std::optional<assistants::Assistant>& just_connected() const { return just_connected_; }
  // why the last status refresh failed
  const std::optional<std::string>& status_error() const { return status_error_; }
  // whether the main window shows the nudge banner
  bool show_nudge() const { return show_nudge_; }

  // ==== Reads of the statuses.
  // The installed entries, in order.
  std::vector<assistants::Status> shown() const;
  // Some entry is connected (one of kind Other counts).
  bool any_connected() const;
  // Some entry other than Other is installed.
  bool any_installed() const;
  // The first entry of that kind.
  std::optional<assistants::Status> status_of(assistants::Assistant kind) const;

  // ==== Operations.
  // Fetches the status list; a failure goes to status_error, the list stays.
  QCoro::Task<> refresh();
  // Both return at once; busy() holds the kind until the work ends (one kind
  // only: a second action replaces it, whichever ends first clears it). A
  // failure goes to the AssistantModel's error_message.
  void connect(assistants::Assistant kind);
  void disconnect(assistants::Assistant kind);
  // After each stored snapshot: refreshes, then shows the nudge when an
  // assistant application is installed and none connected, or marks the
  // nudge answered when one is connected already.
  void note_scan();
  // Either answer of the nudge banner: hidden, and answered for good.
  void answer_nudge();
  // An `open` step's text: "/..." is a file, anything else a URL; a text
  // that is no URL sets error_message "Could not open <text>.".
  void open(const std::string& text);
  // The snippet sheet closed by the technician.
  void close_snippet() { set_snippet(std::nullopt); }
  // The "Disconnect in the assistant" alert closed by the technician.
  void dismiss_manual_disconnect() { set_manual_disconnect(std::nullopt); }

 Q_SIGNALS:
  void statuses_changed();
  void busy_changed();
  void snippet_changed();
  void manual_disconnect_changed();
  void just_connected_changed();
  void status_error_changed();
  void show_nudge_changed();

 private:
  // The writers of the members above: this object's alone (tests through
  // their own TestAccess).
  friend struct TestAccess;
  void set_statuses(const std::vector<assistants::Status>& value) {
    if (store_changed(statuses_, value)) Q_EMIT statuses_changed();
  }
  void set_busy(const std::optional<assistants::Assistant>& value) {
    if (store_changed(busy_, value)) Q_EMIT busy_changed();
  }
  void set_snippet(const std::optional<std::string>& value) {
    if (store_changed(snippet_, value)) Q_EMIT snippet_changed();
  }
  void set_manual_disconnect(const std::optional<assistants::Assistant>& value) {
    if (store_changed(manual_disconnect_, value)) Q_EMIT manual_disconnect_changed();
  }
  void set_just_connected(const std::optional<assistants::Assistant>& value) {
    if (store_changed(just_connected_, value)) Q_EMIT just_connected_changed();
  }
  void set_status_error(const std::optional<std::string>& value) {
    if (store_changed(status_error_, value)) Q_EMIT status_error_changed();
  }
  void set_show_nudge(bool value) {
    if (store_changed(show_nudge_, value)) Q_EMIT show_nudge_changed();
  }
  void run(assistants::Assistant kind, std::function<QCoro::Task<>()> work);
  std::string failure_text(const std::exception_ptr& failure) const;
  // Whether the bench is releasing its line to quit: what answers then opens nothing.
  bool quitting() const;

  AssistantModel& owner_;
  const ModelServices* services_;  // the owner's core's; none for an owner made alone
  const CoreFacts* facts_;          // likewise
  std::optional<client::AssistantServer> server_;
  AssistantRegistration registration_;

  std::vector<assistants::Status> statuses_{};
  std::optional<assistants::Assistant> busy_{};
  std::optional<std::string> snippet_{};
  std::optional<assistants::Assistant> manual_disconnect_{};
  std::optional<assistants::Assistant> just_connected_{};
  std::optional<std::string> status_error_{};
  bool show_nudge_{false};
};

// The AssistantModel's connections, made on first use with the server found
// beside this program (locate_assistant_server) and its registration.
AssistantConnections& assistant_connections(AssistantModel& owner);
// Replaces them with these (a test's registration, or a build's own server).
AssistantConnections& install_assistant_connections(AssistantModel& owner,
                                                    std::optional<client::AssistantServer> server,
                                                    AssistantRegistration registration);

}  // namespace veltrix::appmodel
