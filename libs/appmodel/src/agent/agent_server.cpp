// The bench's assistant server over the connected line or rig: started when
// a connection is adopted (on all interfaces at port 8120 when remote
// assistants are allowed, else on loopback with a fresh password), stopped
// on disconnect, a new remote password on request, and an assistant's drive
// stopped. The passwords are never stored here: the loopback one is the
// engine's at every start, the remote one sits in the engine's credential
// store; the model only holds the one to show.
//
// A start that finishes after its connection went (the epoch moved on, or
// the line was released to quit) shows nothing and stops the server it
// started; a stop on a host whose
// start still runs waits for that start, so a rig's stop (a background job
// like its start) never overtakes it.

#include <qcoro/qcorofuture.h>

#include "answer_while.hpp"
#include "agent/agent_server_host.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/client/line/agent_line.hpp"

namespace veltrix::appmodel {

namespace {

constexpr const char* kRemoteAddress = "0.0.0.0:8120";

// The model's own writers of what it shows of the server, handed to the start.
struct ServerWriters {
  void (AgentModel::*url)(const std::optional<std::string>&);
  void (AgentModel::*password)(const std::optional<std::string>&);
  void (AgentModel::*remote)(bool);
};

QCoro::Task<> stop_after(AgentServerHost host, QFuture<void> starting) {
  // However the start ended (failed, or dropped with its line), the stop goes.
  try {
    auto started = answer_of(std::move(starting));
    co_await started;
  } catch (...) {
  }
  try {
    auto stopping = answer_of(host.stop());
    co_await stopping;
  } catch (...) {
    // A line let go meanwhile took its server with it.
  }
}

QCoro::Task<> apply_start(QPointer<AgentModel> model, ServerWriters write, AssistantModel* assistants,
                          ModelGuard guard, AgentServerHost host, QFuture<std::string> starting,
                          bool remote) {
  std::optional<std::string> url;
  std::string failure;
  try {
    // The start is awaited by a stop on the same host too.
    auto answering = shared_answer_of(std::move(starting));
    url = co_await answering;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (!model) co_return;
  // Re-checked by hand: a server started for a line let go is stopped, so its
  // address is wanted whether the guard holds or not.
  if (!guard.holds()) {
    if (url) stop_after(host, QFuture<void>());
    co_return;
  }
  if (!url) {
    (model->*write.url)(std::nullopt);
    (model->*write.password)(std::nullopt);
    (model->*write.remote)(false);
    assistants->note_server_failed(failure);
    co_return;
  }
  // A password that does not read is shown as none.
  auto asking = heard_while(guard, host.password());
  std::optional<Heard<std::optional<std::string>>> password = co_await asking;
  if (!model || !password) co_return;
  (model->*write.url)(url);
  (model->*write.password)(password->answer.value_or(std::nullopt));
  (model->*write.remote)(remote);
  assistants->note_server_started();
  model->poll_agent_scans();
}

// Starts the server on the host, where the "allowRemoteAssistants" setting
// says, and notes the start so a stop on the same host waits for it.
void begin_start(AgentModel& model, ServerWriters write, const CoreActions& actions,
                 AgentServerHost host, std::map<const void*, QFuture<void>>& starts) {
  const bool remote = model.allows_remote_assistants();
  QFuture<std::string> starting =
      host.start(remote ? std::optional<std::string>(kRemoteAddress) : std::nullopt);
  starts.insert_or_assign(host.key(), starting.then([](const std::string&) {}));
  apply_start(QPointer<AgentModel>(&model), write, &actions.assistants(), actions.guard(), host,
              starting, remote);
}

}  // namespace

bool AgentModel::allows_remote_assistants() const {
  return actions_.services().settings->flag(setting_keys::kAllowRemoteAssistants).value_or(false);
}

void AgentModel::set_allows_remote_assistants(bool on) {
  actions_.services().settings->set(setting_keys::kAllowRemoteAssistants, on);
}

void AgentModel::start_agent_server(LineClientPtr line) {
  if (!line) return;
  const ServerWriters write{&AgentModel::set_agent_server_url, &AgentModel::set_agent_server_password,
                            &AgentModel::set_agent_server_remote};
  begin_start(*this, write, actions_, AgentServerHost::line(std::move(line)), agent_starts_);
}

void AgentModel::start_agent_server(std::shared_ptr<client::RigConnection> rig) {
  if (!rig) return;
  const ServerWriters write{&AgentModel::set_agent_server_url, &AgentModel::set_agent_server_password,
                            &AgentModel::set_agent_server_remote};
  begin_start(*this, write, actions_, AgentServerHost::rig(std::move(rig)), agent_starts_);
}

void AgentModel::stop_agent_server() {
  if (agent_scan_task()) agent_scan_task()->abandon();
  set_agent_scan_task(std::nullopt);
  set_agent_server_url(std::nullopt);
  set_agent_server_password(std::nullopt);
  set_agent_server_remote(false);
  set_agent_monitor_uids({});
  set_agent_driving(false);
  std::optional<AgentServerHost> host = AgentServerHost::of(actions_);
  if (!host) return;
  QFuture<void> starting;
  if (auto pending = agent_starts_.extract(host->key())) starting = pending.mapped();
  stop_after(*host, starting);
}

void AgentModel::new_agent_server_password() {
  std::optional<AgentServerHost> host = AgentServerHost::of(actions_);
  if (!host) return;
  auto making = [](QPointer<AgentModel> model, AssistantModel* assistants, ModelGuard guard,
                   QFuture<std::string> asking) -> QCoro::Task<> {
    auto answering = heard_while(guard, std::move(asking));
    std::optional<Heard<std::string>> password = co_await answering;
    if (!model || !password) co_return;
    if (password->failure) {
      try {
        std::rethrow_exception(password->failure);
      } catch (const std::exception& error) {
        assistants->note_error(error.what());
      }
    } else if (model->agent_server_remote()) {
      model->set_agent_server_password(password->answer);
    }
  };
  making(QPointer<AgentModel>(this), &actions_.assistants(), actions_.guard(),
         host->new_remote_password());
}

void AgentModel::stop_agent_drive() {
  if (LineOf<client::AgentLine> line = actions_.client()) line->cancel_agent_drive();
  for (const auto& [universe, line] : lines_of<client::AgentLine>(actions_.rig_lines()))
    line->cancel_agent_drive();
}

}  // namespace veltrix::appmodel
