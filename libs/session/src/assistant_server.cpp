// Session: the assistant server over this line, started and stopped by the
// application, with its passwords: a fresh one on loopback at every start,
// the stored remote password on any other address.
#include <nlohmann/json.hpp>

#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/state/secrets/os_store.hpp"
#include "veltrix/state/secrets/password.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/mcp/captures/store.hpp"
#include "veltrix/mcp/http/bench_routes.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace http = mcp::http;
namespace secrets = state::secrets;

// Made only after serve_http has succeeded, so a non-null server_ always has a handle that can
// give its URL and password.
struct ServerSlot::Server {
  std::shared_ptr<http::McpEndpoint> endpoint;
  http::Handle handle;
  // Remembered from the start, so that a new remote password is not pushed onto a server running
  // with its own generated one.
  bool loopback = true;

  // The server stops first: the calls under way stop short and answer
  // (Services::stopping), then the sessions end.
  void stop() {
    handle.stop();
    endpoint->close();
  }
};

ServerSlot::ServerSlot() = default;

ServerSlot::~ServerSlot() { stop(); }

std::optional<std::string> ServerSlot::url() {
  std::lock_guard held(lock_);
  if (!server_) return std::nullopt;
  return server_->handle.url();
}

std::optional<std::string> ServerSlot::password() {
  std::lock_guard held(lock_);
  if (!server_) return std::nullopt;
  return server_->handle.password();
}

// The lock is held until the server is down, so a start or a question for the URL waits and never
// meets one half stopped. A second stop finds the slot empty and does nothing.
void ServerSlot::stop() {
  std::lock_guard held(lock_);
  if (!server_) return;
  std::unique_ptr<Server> taken = std::move(server_);
  taken->stop();
}

Session::Session(std::shared_ptr<SessionCore> core) : core_(std::move(core)) {}

Session::~Session() = default;

// The system store is made at the first use, unless use_remote_secrets has put another in its
// place. The reference outlives the lock, and replacing the store ends it, so a replacement
// belongs before the first use.
secrets::Secrets& Session::remote_secrets() {
  std::lock_guard held(remote_secrets_lock_);
  if (!remote_secrets_)
    remote_secrets_ = std::make_unique<secrets::OsStore>(
        secrets::OsStore::assistants(state::files::data_dir()));
  return *remote_secrets_;
}

void Session::use_remote_secrets(std::unique_ptr<secrets::Secrets> store) {
  std::lock_guard held(remote_secrets_lock_);
  remote_secrets_ = std::move(store);
}

std::string Session::mcp_remote_password() {
  auto password = secrets::assistants_password(remote_secrets());
  if (!password) throw Error::failed(password.error().message());
  return std::move(*password);
}

std::string Session::mcp_start(const std::optional<std::string>& addr) {
  return serve(server_, addr, [this] { return app_line(); });
}

// The slot's lock is held for the whole start: of two starts at once, one makes the server and the
// other gets its URL. Nothing is put in the slot until the server runs, so a start that throws can
// be tried again.
std::string Session::serve(ServerSlot& slot, const std::optional<std::string>& addr,
                           const std::function<std::shared_ptr<mcp::line::Line>()>& make_line) {
  std::lock_guard held(slot.lock_);
  // A released line serves no assistant: the release has stopped its server
  // after raising the flag, so a start that came later is refused here.
  if (core_->is_released()) throw Error::failed(kClosing);
  // A running server answers with its present URL whatever addr now asks for; another address
  // needs a stop first.
  if (slot.server_) return slot.server_->handle.url();

  // The address: none is 127.0.0.1 on a port the system picks.
  http::HttpConfig config;
  if (addr) {
    auto parsed = http::parse_socket_address(*addr);
    if (!parsed) {
      throw Error::failed("invalid address " + ::veltrix::json::debug_quoted(*addr) +
                          ": invalid socket address syntax");
    }
    config.listen = *parsed;
  }
  // The captures the assistant's reading tools see.
  std::vector<std::filesystem::path> folders;
  // An open captures store gives its root; without one the default folder is used, and if that is
  // missing too the list stays empty.
  if (const auto store = core_->settings->captures.get(); *store) {
    folders.push_back((*store)->root());
  } else if (auto fallback = stores::captures::Captures::default_dir()) {
    folders.push_back(*fallback);
  }
  // Worked out here because config is moved into serve_http below, while the answer is still
  // needed for the Server.
  const bool loopback = config.listen.ip.is_loopback();
  config.password = loopback ? secrets::generate_password() : mcp_remote_password();
  const auto locale = core_->settings->locale.get();
  config.server_file = mcp::line::server_file_path();
  config.gdtf_dir = gdtf_folder();

  auto line = make_line();
  auto drives = mcp::drives::Drives::make();
  // The endpoint's factory keeps its own copy of this set-up and may run after serve has returned.
  // The servers it makes share one line, one captures store and one set of drives.
  const mcp::server::BenchServer::Setup setup{
      .store = std::make_shared<const mcp::captures::Store>(folders),
      .line = line,
      .locale = *locale,
      .drives = drives,
      .gdtf_dir = config.gdtf_dir,
      .clock = core_->clock};
  auto endpoint = http::McpEndpoint::make(
      [setup] { return std::make_unique<mcp::server::BenchServer>(setup); });
  // The stopping callback holds its own share of the endpoint, so it stays valid when endpoint is
  // moved into the slot afterwards.
  auto handle = http::serve_http(
      line, std::move(config),
      {.service = endpoint->handler(),
       .bench_routes = http::bench_routes,
       .drives = drives,
       .stopping = [endpoint] { endpoint->close(); }});
  // No Server exists yet whose stop would close the endpoint, so it is closed by hand before the
  // throw.
  if (!handle) {
    endpoint->close();
    throw Error::failed(handle.error().message());
  }
  slot.server_ = std::make_unique<ServerSlot::Server>(
      ServerSlot::Server{std::move(endpoint), std::move(*handle), loopback});
  return slot.server_->handle.url();
}

void Session::mcp_stop() {
  cancel_agent_drive();
  server_.stop();
}

std::optional<std::string> Session::mcp_url() { return server_.url(); }

std::optional<std::string> Session::mcp_password() { return server_.password(); }

std::string Session::mcp_new_remote_password() { return new_remote_password(server_); }

std::string Session::new_remote_password(ServerSlot& slot) {
  auto password = secrets::new_assistants_password(remote_secrets());
  if (!password) throw Error::failed(password.error().message());
  std::lock_guard held(slot.lock_);
  // Only a server on a non-loopback address takes the new password while it runs; one on loopback
  // keeps the password made at its start.
  if (slot.server_ && !slot.server_->loopback) {
    if (auto set = slot.server_->handle.set_password(*password); !set) throw Error::failed(set.error());
  }
  return std::move(*password);
}

}  // namespace veltrix::session
