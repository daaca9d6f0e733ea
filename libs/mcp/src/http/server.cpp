/*
 * Starts the HTTP server and takes it down again. serve_http refuses unusable settings, starts the
 * runtime, binds the listener, builds gate and routing, and returns a Handle owning the result;
 * signals are watched and connections accepted only once the state they use is filled in. A stop
 * begins in Handle::shutdown, which the destructor and move assignment run too, or on a signal,
 * which begins the same steps but leaves the teardown to the Handle. Both close the drives before
 * they stop the serving, and Done carries the serving's end to whoever waits.
 */
#include "veltrix/mcp/http/server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <csignal>
#include <system_error>

#include "serving.hpp"
#include "veltrix/core/io_error.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/state/secrets/password.hpp"
#include "veltrix/mcp/http/machine_names.hpp"
#include "veltrix/mcp/http/password.hpp"
#include "veltrix/mcp/line/running_server.hpp"

namespace veltrix::mcp::http {

namespace {

constexpr const char* kTarget = "veltrix_mcp::http";

// How long after it began a stop waits for the service's own stop (the
// calls' release limit, then what ending them takes) before it goes on
// without it.
constexpr std::chrono::seconds kServiceStopLimit{7};

// Signalled once, when the serving has ended.
struct Done {
  explicit Done(std::chrono::milliseconds signal_stop_limit) : signal_stop_limit(signal_stop_limit) {}
  const std::chrono::milliseconds signal_stop_limit;
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  // Once a signal has begun the stop: when waiting for the end gives up.
  std::optional<std::chrono::steady_clock::time_point> give_up_at;

  // The flag stays set, so a wait that starts after the end returns at once.
  void signal() {
    std::lock_guard lock(mutex);
    done = true;
    cv.notify_all();
  }
  void stop_began() {
    std::lock_guard lock(mutex);
    // Only the first call sets the deadline: a later one can neither extend it nor undo what hurry
    // brought forward.
    if (!give_up_at) give_up_at = std::chrono::steady_clock::now() + signal_stop_limit;
    cv.notify_all();
  }
  // Another signal while the stop waits: the waiting ends now (someone
  // pressing Ctrl-C again does not mean to wait out a slow client).
  void hurry() {
    std::lock_guard lock(mutex);
    give_up_at = std::chrono::steady_clock::now();
    cv.notify_all();
  }
  // Within `timeout`, and never past the time a signal's stop gives up.
  bool wait_for(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    auto until = std::chrono::steady_clock::now() + timeout;
    // With 5 s asked and 2 s left of the signal's limit this waits 2 s; with the limit already
    // past it just reports `done`. The deadline is read once, so a hurry during this wait does not
    // shorten it.
    if (give_up_at) until = std::min(until, *give_up_at);
    return cv.wait_until(lock, until, [&] { return done; });
  }
  // Until the serving has ended, or a signal's stop has waited its limit
  // for it (a connection's thread that never comes back cannot hold the
  // process).
  void wait() {
    std::unique_lock lock(mutex);
    // Each wake-up looks at both fields again: stop_began turns the open-ended wait into a timed
    // one, and hurry moves the deadline to now, which ends it on the next pass.
    for (;;) {
      if (done) return;
      if (!give_up_at) {
        cv.wait(lock);
      } else if (cv.wait_until(lock, *give_up_at) == std::cv_status::timeout) {
        return;
      }
    }
  }
};

// The service's own stop (Services::stopping): run once, on a thread of its
// own, and waited for within a limit.
struct Stopping : std::enable_shared_from_this<Stopping> {
  explicit Stopping(std::function<void()> work) : work(std::move(work)) {}
  std::function<void()> work;
  std::mutex mutex;
  std::condition_variable cv;
  bool started = false;
  bool finished = false;
  std::chrono::steady_clock::time_point started_at{};

  // Both the signal handler and shutdown call this; whichever comes second finds `started` set and
  // leaves the work and its start time alone.
  void start() {
    {
      std::lock_guard lock(mutex);
      if (started) return;
      started = true;
      started_at = std::chrono::steady_clock::now();
    }
    // The thread holds a share of this object, so a wait that gives up, and the Handle after it,
    // can go while the work still runs. The work runs without the mutex, or a waiter could not
    // time out.
    run_blocking([self = shared_from_this()] {
      if (self->work) self->work();
      std::lock_guard lock(self->mutex);
      self->finished = true;
      self->cv.notify_all();
    });
  }
  // Until it has run, or `limit` after it began.
  bool wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // Counted from the start, not from this call: if a signal began the work 5 s ago, a limit of 7
    // s leaves 2 s. Call start first, since `started_at` means nothing before it.
    return cv.wait_until(lock, started_at + limit, [&] { return finished; });
  }
};

// The signals that stop the server, watched on a thread of their own, so
// that a stop is begun whatever the workers are doing.
struct SignalWatch {
  asio::io_context io{1};
  asio::signal_set signals{io};
  std::thread thread;

  void start() {
    // The thread uses this object's address, so the watch must stay where it is; State keeps it
    // behind a pointer. Start it after the first async_wait: with nothing pending, run would
    // return at once and no signal would be seen.
    thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "veltrix-mcp-sig");
      io.run();
    });
  }
  ~SignalWatch() {
    // A wait for a signal may still be pending, which would keep run going; stopping the context
    // ends it, and the join makes sure no handler outlives the signal set.
    io.stop();
    if (thread.joinable()) thread.join();
  }
};

asio::ip::address to_asio(const IpAddress& ip) {
  if (!ip.v6) return asio::ip::address_v4({ip.bytes[0], ip.bytes[1], ip.bytes[2], ip.bytes[3]});
  asio::ip::address_v6::bytes_type b;
  std::copy(ip.bytes.begin(), ip.bytes.end(), b.begin());
  return asio::ip::address_v6(b);
}

// Converts by way of the address's text; if that does not parse, `ip` keeps its default and only
// the port is filled in.
SocketAddress from_asio(const tcp::endpoint& e) {
  SocketAddress s;
  s.port = e.port();
  if (auto ip = IpAddress::parse(e.address().to_string())) s.ip = *ip;
  return s;
}

std::string system_text(const beast::error_code& ec) {
  return ec.category() == asio::error::get_system_category() ? core::io_message(ec.value())
                                                             : ec.message();
}

// The address by which this machine reaches other networks, learnt from a UDP
// socket connected (nothing is sent) to a documentation address.
std::optional<IpAddress> outward_address() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  sockaddr_in probe{};
  probe.sin_family = AF_INET;
  probe.sin_port = htons(80);
  ::inet_pton(AF_INET, "192.0.2.1", &probe.sin_addr);
  sockaddr_in local{};
  socklen_t len = sizeof local;
  std::optional<IpAddress> found;
  // Binding to the zero address and port leaves both to the system; connecting a UDP socket then
  // makes it choose a route and with it a source address, which getsockname reads. With no route
  // connect fails, and nothing is found.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0 &&
      ::connect(fd, reinterpret_cast<sockaddr*>(&probe), sizeof probe) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0) {
    IpAddress ip;
    std::memcpy(ip.bytes.data(), &local.sin_addr, 4);
    if (!ip.is_unspecified() && !ip.is_loopback()) found = ip;
  }
  ::close(fd);
  return found;
}

}  // namespace

struct Handle::State {
  std::shared_ptr<Runtime> runtime;
  std::shared_ptr<Serving> serving;
  std::shared_ptr<Gate> gate;
  std::shared_ptr<drives::Drives> drives;
  std::shared_ptr<Done> done;
  std::unique_ptr<SignalWatch> signals;
  std::string url;
  std::string local_url;
  std::uint16_t port = 0;
  std::optional<std::filesystem::path> server_file;
  bool shut = false;
  bool whole = true;  // what the shutdown found: everything ended
  std::chrono::milliseconds worker_stop_limit{2'000};
  std::shared_ptr<Stopping> stopping;

  // Runs the whole stop once and tells whether everything ended within its limits; a later call
  // returns the first result. `shut` is a plain flag, so calls must not overlap.
  bool shutdown() {
    if (shut) return whole;
    shut = true;
    // No new call starts on the line, and the live calls under way stop
    // short, so that their answers can go out before the connections close.
    drives->close();
    // This only posts the stop to the accept loop's strand; that the last connection has gone is
    // learnt from `done` further down.
    serving->stop();
    stopping->start();
    if (!Runtime::on_worker() && !stopping->wait(kServiceStopLimit)) whole = false;
    if (!drives->stop_and_wait(std::chrono::seconds(30))) {
      whole = false;
      if (core::log::enabled(core::log::Level::Warn)) {
        core::log::warn(kTarget, "stopped with " + std::to_string(drives->running()) +
                                     " call(s) still holding the line after 30 s; the running file "
                                     "says what each left");
      }
    }
    // After a signal this wait may be shorter than 5 s, as the signal's own deadline bounds it
    // too.
    if (!done->wait_for(std::chrono::seconds(5))) whole = false;
    if (server_file) {
      std::error_code ignored;
      std::filesystem::remove(*server_file, ignored);
    }
    // Taken out first so that the runtime outlasts the serving and the signal watch, whose thread
    // is joined before the contexts are stopped.
    auto rt = std::move(runtime);
    serving.reset();
    signals.reset();
    // A worker cannot join itself, so a thread of its own stops the runtime. Its outcome is not
    // waited for, hence the stop does not count as whole.
    if (Runtime::on_worker()) {
      std::thread([rt = std::move(rt)]() mutable { rt->stop(); }).detach();
      whole = false;
    } else {
      if (!rt->stop()) whole = false;
      // The service's own threads (its stop, the calls it ran off the
      // workers) are given as long as the workers were.
      if (!wait_blocking_work(std::chrono::steady_clock::now() + worker_stop_limit)) whole = false;
    }
    if (!whole && core::log::enabled(core::log::Level::Warn)) {
      core::log::warn(kTarget, "stopped with work still running past the stop's limits");
    }
    return whole;
  }
};

Handle::Handle(std::unique_ptr<State> state) : state_(std::move(state)) {}
Handle::Handle(Handle&&) noexcept = default;
Handle& Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    // The server held until now is stopped first, which may block for the stop's limits. Replacing
    // the state alone would skip that, as State has no destructor that shuts down.
    if (state_) state_->shutdown();
    state_ = std::move(other.state_);
  }
  return *this;
}
Handle::~Handle() {
  if (state_) state_->shutdown();
}

const std::string& Handle::url() const { return state_->url; }
const std::string& Handle::local_url() const { return state_->local_url; }
std::uint16_t Handle::port() const { return state_->port; }
const std::shared_ptr<drives::Drives>& Handle::drives() const { return state_->drives; }
Gate& Handle::gate() const { return *state_->gate; }
std::size_t Handle::waiting_between_requests() const { return state_->serving->waiting_between_requests(); }
std::optional<std::string> Handle::password() const { return state_->gate->password(); }
// Returning does not mean the server is down: a signal's limit may have run out, and the teardown
// is still shutdown's.
void Handle::wait_done() const { state_->done->wait(); }
bool Handle::shutdown() { return state_->shutdown(); }

// No value removes the password, which only a loopback server without a line may do. Every check
// comes before the gate is touched, so a refused change leaves the old password in force.
Status<std::string> Handle::set_password(std::optional<std::string> password) {
  if (!password && !state_->gate->loopback()) {
    return err(std::string("a server listening on the network needs a password"));
  }
  if (!password && state_->gate->line()) return err(std::string("a server over a line needs a password"));
  if (password) {
    if (auto usable = usable_password(*password); !usable) return usable;
  }
  state_->gate->set_password(std::move(password));
  return Unit{};
}

Result<Handle, ServeError> serve_http(line::SharedLine line, HttpConfig config, Services services) {
  // Refusals before anything starts.
  if (config.max_connections == 0 || config.max_per_peer == 0) {
    return err(ServeError{"a server that takes no connections", std::nullopt});
  }
  if (!config.listen.ip.is_loopback() && !config.password) {
    return err(ServeError{"listening on " + config.listen.to_string() +
                              " needs a password: anyone on that network could otherwise drive a "
                              "fixture",
                          std::nullopt});
  }
  if (!config.password && line) {
    return err(ServeError{"a server over a line needs a password, loopback included: any process "
                          "on this machine could otherwise drive a fixture",
                          std::nullopt});
  }
  if (config.password) {
    if (auto usable = usable_password(*config.password); !usable) {
      return err(ServeError{usable.error(), std::nullopt});
    }
  }
  // The routing compares this path as plain text: "/mcp" takes "/mcp" and "/mcp/x" but not
  // "/mcpx", and a "*" or "{" would match only itself.
  if (config.path.empty() || config.path.front() != '/' || config.path == "/" ||
      config.path.find('*') != std::string::npos || config.path.find('{') != std::string::npos) {
    return err(ServeError{"the protocol's path must begin with \"/\", not be \"/\" itself and "
                          "hold no wildcard: \"" + config.path + "\"",
                          std::nullopt});
  }

  auto runtime = std::make_shared<Runtime>();
  // Eight cores give 9 contexts; one core, or a count reported as 0, gives 3. Only the accept
  // loop's thread starts here, the others as connections need them. On later early returns the
  // runtime's destructor stops it.
  try {
    // The accept loop's thread, and one for connections per core.
    runtime->start(std::max(2u, std::thread::hardware_concurrency()) + 1, config.worker_stop_limit);
  } catch (const std::system_error& e) {
    return err(ServeError{"starting the server's runtime", core::io_message(e.code().value())});
  }

  tcp::acceptor acceptor(runtime->io());
  const tcp::endpoint endpoint(to_asio(config.listen.ip), config.listen.port);
  beast::error_code ec;
  // Each step runs only if those before it succeeded, so `ec` holds the first failure.
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return err(ServeError{"binding " + config.listen.to_string(), system_text(ec)});
  // With port 0 the system picks the port, so the real one is read back and used from here on.
  const auto bound_endpoint = acceptor.local_endpoint(ec);
  if (ec) return err(ServeError{"the address bound", system_text(ec)});
  const SocketAddress bound = from_asio(bound_endpoint);

  const bool loopback = bound.ip.is_loopback();
  const std::string local_url = loopback ? "http://" + bound.to_string()
                                         : "http://127.0.0.1:" + std::to_string(bound.port);
  std::string host = bound.to_string();
  if (bound.ip.is_unspecified()) {
    if (auto outward = outward_address()) host = SocketAddress{*outward, bound.port}.to_string();
  }
  const std::string url = "http://" + host + config.path;

  auto drives = services.drives ? services.drives : drives::Drives::make();

  auto routing = std::make_shared<Routing>();
  routing->path = config.path;
  routing->service = std::move(services.service);
  // The routes get the same drives that shutdown closes and waits for, so a call holding them is
  // counted in the stop.
  if (line && services.bench_routes) routing->bench = services.bench_routes(Routes{line, drives});

  std::optional<std::string> token, proof;
  if (config.server_file) {
    token = state::secrets::generate_password();
    proof = state::secrets::generate_password();
  }
  Gate::Settings settings;
  settings.token = token;
  settings.proof = proof;
  settings.hosts = config.allow_hosts;
  settings.password = config.password;
  settings.loopback = loopback;
  settings.line = line != nullptr;
  routing->gate = std::make_shared<Gate>(std::move(settings),
                                         config.clock ? *config.clock : rdm::system_clock());
  if (!loopback) (void)machine_names();

  auto state = std::make_unique<Handle::State>();
  state->runtime = runtime;
  state->gate = routing->gate;
  state->drives = drives;
  state->done = std::make_shared<Done>(config.signal_stop_limit);
  state->url = url;
  state->local_url = local_url;
  state->port = bound.port;
  state->server_file = config.server_file;
  state->stopping = std::make_shared<Stopping>(std::move(services.stopping));
  state->worker_stop_limit = config.worker_stop_limit;

  Limits limits{config.max_connections, config.max_per_peer, config.header_timeout,
                config.auth_timeout};
  // The callback holds Done alone, not the State, so the end can still be signalled after a
  // shutdown that gave up waiting.
  state->serving = std::make_shared<Serving>(runtime, std::move(acceptor), routing, limits,
                                             [done = state->done] { done->signal(); });

  if (config.stop_on_signal) {
    auto signals = std::make_unique<SignalWatch>();
    beast::error_code ignored;
    signals->signals.add(SIGINT, ignored);
    signals->signals.add(SIGTERM, ignored);
    signals->signals.add(SIGHUP, ignored);
    std::weak_ptr<Serving> serving = state->serving;
    // The handler runs on the watch's thread and holds shares of its own, since the Handle may
    // have moved by then. The serving is held weakly so that a pending wait does not keep it
    // alive; `set` is valid because the watch joins its thread before the set goes.
    signals->signals.async_wait([drives, serving, stopping = state->stopping, done = state->done,
                                 set = &signals->signals](beast::error_code e, int) {
      if (e) return;
      core::log::info(kTarget, "stopping on a signal");
      drives->close();
      if (auto s = serving.lock()) s->stop();
      stopping->start();
      done->stop_began();
      // A second signal cuts short the wait for connections still reading.
      set->async_wait([done](beast::error_code again, int) {
        if (!again) done->hurry();
      });
    });
    signals->start();
    state->signals = std::move(signals);
  }
  state->serving->start();

  // Written once the listener is open, so whoever reads the file can connect. If writing fails,
  // the running server is taken down in full before the error is returned.
  if (config.server_file && token && proof) {
    if (auto written = line::write_server_file(*config.server_file, local_url, *token, *proof);
        !written) {
      state->server_file.reset();  // not ours to remove
      Handle taken_down(std::move(state));
      taken_down.shutdown();
      return err(ServeError{"announcing the server in " + config.server_file->string(),
                            written.error().message()});
    }
  }
  return Handle(std::move(state));
}

}  // namespace veltrix::mcp::http
