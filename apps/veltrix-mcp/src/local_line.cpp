/*
 * Runs scans, watches, loads and sweeps on an RDM line that this process works itself, either a
 * simulated bench or a widget on a serial port. Each request method first turns away units that
 * are to be left alone, then gathers what its task needs and gives with_line a callback that works
 * on a controller. The simulator keeps one controller for the object's life behind a timed lock,
 * while open_for_call opens a port afresh for each call. The callbacks capture the request
 * method's locals by reference, so they have to finish before that method returns.
 */
#include "veltrix/mcp/line/local_line.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/load_test/load_run.hpp"
#include "veltrix/tasks/scan/scan.hpp"
#include "veltrix/tasks/sweep/sweep_until.hpp"
#include "veltrix/tasks/watch/watch_line.hpp"
#include "veltrix/tasks/watch/watch_unit.hpp"
#include "veltrix/enttec/widget/open_rdm_widget.hpp"
#include "veltrix/mcp/line/sweep_error.hpp"
#include "veltrix/mcp/http/routes.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/enttec_transport.hpp"

namespace veltrix::mcp::line {

namespace {

// A stop predicate as a cancellation flag: while it lives, a thread asks the
// predicate every 20 ms and raises the flag once it answers true, so the
// controller's exchange in flight ends as cancelled too.
class StopWatch {
 public:
  // Asks the predicate once on the calling thread, so a stop that already holds raises the flag
  // before any work begins and no thread is started. An empty predicate gives a flag that stays
  // down. The thread keeps its own copy of the predicate but reaches flag_ through this, so the
  // object must stay where it was built.
  explicit StopWatch(const Stop& stop) : flag_(std::make_shared<std::atomic<bool>>(false)) {
    if (!stop) return;
    if (stop()) {
      flag_->store(true);
      return;
    }
    asker_ = std::jthread([this, stop](std::stop_token done) {
      while (!done.stop_requested()) {
        if (stop()) {
          flag_->store(true);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  const rdm::CancelFlag& flag() const { return flag_; }

 private:
  // Declared before asker_ because members are destroyed in reverse order: the jthread's
  // destructor requests a stop and joins while the flag it may write still exists. That join can
  // take one 20 ms sleep plus a predicate call under way.
  rdm::CancelFlag flag_;
  std::jthread asker_;  // joined first when this goes
};

// Captures is built in place when a folder is configured. Without one, scan passes the empty case
// on as a null pointer and the other tasks get the empty optional.
std::optional<stores::captures::Captures> store_of(
    const std::optional<std::filesystem::path>& folder) {
  std::optional<stores::captures::Captures> store;
  if (folder) store.emplace(*folder);
  return store;
}

}  // namespace

// Simulated results go to a subfolder of the configured one, so they do not mix with those of real
// fixtures; with no folder configured, none is made up. The path has to change before parts is
// moved into the line.
std::shared_ptr<LocalLine> LocalLine::simulated(LocalParts parts, std::unique_ptr<rdm::Clock> clock) {
  if (parts.captures) parts.captures = *parts.captures / "simulator";
  std::shared_ptr<LocalLine> line(new LocalLine(std::move(parts)));
  auto sim = std::make_unique<Simulator>();
  // This one controller and its responder serve every later call, so the responder's state carries
  // over from one call to the next.
  sim->controller = std::make_unique<rdm::Controller>(
      std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), kSimulatorSource,
      std::move(clock));
  line->device_ = std::move(sim);
  return line;
}

// An empty transport falls back to EnttecTransport; a caller can pass its own factory to put
// something else behind the controller. The port is not opened here, so a wrong name shows up in
// the first call, as an error from open_for_call.
std::shared_ptr<LocalLine> LocalLine::on_port(std::string port, LocalParts parts,
                                              WidgetTransport transport,
                                              enttec::Listing listing) {
  if (!transport) {
    transport = [](enttec::widget::Widget widget) -> std::unique_ptr<rdm::RdmTransport> {
      return std::make_unique<session::EnttecTransport>(std::move(widget));
    };
  }
  std::shared_ptr<LocalLine> line(new LocalLine(std::move(parts)));
  line->device_ = Port{std::move(port), std::move(transport), std::move(listing)};
  return line;
}

// An empty result means the unit may be addressed; text is the refusal to hand back. The request
// methods ask this before they go for the line, so a refused request neither waits for the
// simulator nor takes the port.
std::optional<std::string> LocalLine::refuse_left_alone(const rdm::Uid& uid) const {
  if (parts_.chosen.is_chosen(uid)) return std::nullopt;
  return "This server was started with --leave " + uid.to_string() +
         ": it sends that unit nothing, an assistant's requests included. It was not asked, so "
         "this says nothing about whether it answers. Restart the server without that --leave "
         "if you need it.";
}

// Empty when this_process gives no marker; the tasks then receive a null pointer and run without a
// marking.
std::optional<state::running::Marking> LocalLine::marking() const {
  auto marker = state::running::this_process("mcp");
  if (!marker) return std::nullopt;
  return state::running::Marking{describe(), std::nullopt, std::move(marker), is_simulated()};
}

// Returns nothing once work has run, or the reason it was not started. What work itself achieved
// does not come back this way, and an exception from it passes through to the caller.
std::optional<std::string> LocalLine::open_for_call(
    const std::function<void(rdm::Controller&)>& work, const Stop& stop) {
  if (auto* sim = std::get_if<std::unique_ptr<Simulator>>(&device_)) {
    // The first attempt does not wait, so an idle simulator is taken without asking stop here. A
    // busy one is retried in waits of about 20 ms, with stop asked after each failed one: a stop
    // raised at 50 ms is noticed at about 60 ms.
    std::unique_lock hold((*sim)->lock, std::try_to_lock);
    if (!hold.owns_lock()) {
      // Behind another call: told to stop while it waits (the server
      // stopping), this call never starts.
      const auto stopped = [&stop] { return stop && stop(); };
      while (!hold.try_lock_for(std::chrono::milliseconds(20)))
        if (stopped()) return std::string(mcp::http::Routes::kStopping);
      // The lock may come free just as the stop arrives, so stop is asked once more before the
      // work begins.
      if (stopped()) return std::string(mcp::http::Routes::kStopping);
    }
    // Read under the lock, since the call that has just released it may have set it.
    if ((*sim)->unusable) return std::string(kSimulatorUnusable);
    // The controller outlives the call, and an exception may have left it in the middle of an
    // exchange. Later calls are therefore refused, and nothing here clears the mark.
    try {
      work(*(*sim)->controller);
    } catch (...) {
      (*sim)->unusable = true;
      throw;
    }
    return std::nullopt;
  }
  // Each call opens the port for itself; the widget driver takes it
  // exclusively, so a second call on the same port meanwhile ends with the
  // port's busy sentence and nothing interleaves on the line.
  const auto& port = std::get<Port>(device_);
  auto opened = enttec::widget::open_rdm_widget(port.name, port.listing);
  if (!opened) return "opening the widget on " + port.name + ": " + opened.error().message();
  // The transport takes over the widget and the local controller takes over the transport, so the
  // port is also released when work throws. The next call starts with a new controller, which is
  // why a port needs no unusable mark.
  rdm::Controller controller(port.transport(std::move(opened->widget)), opened->source);
  work(controller);
  return std::nullopt;  // the controller goes, and the port closes with it
}

std::string LocalLine::describe() const {
  if (const auto* port = std::get_if<Port>(&device_)) return port->name;
  return "the simulator";
}

bool LocalLine::is_simulated() const {
  return std::holds_alternative<std::unique_ptr<Simulator>>(device_);
}

Answer<tasks::scan::ScanReport> LocalLine::scan(const tasks::scan::ScanRequest& request,
                                                      const Stop& stop) {
  // A request that names no unit passes this check and relies on parts_.chosen, which goes to the
  // scan below.
  if (request.uid)
    if (auto refusal = refuse_left_alone(*request.uid)) return err(*refusal);
  const auto store = store_of(parts_.captures);
  return with_line<tasks::scan::ScanReport>(
      [&](rdm::Controller& controller) -> Answer<tasks::scan::ScanReport> {
        // Started inside the callback, so the polling thread runs while the scan has the line and
        // is joined before the controller is let go.
        StopWatch watch(stop);
        const tasks::scan::ScanLine line{store ? &*store : nullptr, parts_.chosen,
                                               parts_.models, parts_.pids, parts_.locale,
                                               watch.flag()};
        auto report = tasks::scan::scan_within(controller, line, request);
        if (!report) return err("scanning the line: " + report.error().message());
        return std::move(*report);
      },
      stop);
}

Answer<tasks::watch::WatchReport> LocalLine::monitor(
    const tasks::watch::WatchRequest& request, const Stop& stop) {
  if (request.uid)
    if (auto refusal = refuse_left_alone(*request.uid)) return err(*refusal);
  tasks::watch::WatchRequest copy = request;
  // The server's own choice replaces whatever the request carried, so a request cannot widen the
  // set of units it may touch.
  copy.chosen = parts_.chosen;
  // Kept in this frame because the task gets a plain pointer to the marking, which must stay valid
  // until the watch ends.
  const auto marked = marking();
  const auto store = store_of(parts_.captures);
  return with_line<tasks::watch::WatchReport>(
      [&](rdm::Controller& controller) -> Answer<tasks::watch::WatchReport> {
        auto report = tasks::watch::watch_unit(controller, store, parts_.pids, parts_.models,
                                                     parts_.locale, copy,
                                                     marked ? &*marked : nullptr, stop);
        if (!report) return err(tasks::watch::watch_error_text(report.error()));
        return std::move(*report);
      },
      stop);
}

Answer<tasks::watch::LineWatchReport> LocalLine::monitor_line(
    const tasks::watch::LineWatchRequest& request, const Stop& stop) {
  // One unit that is left alone refuses the whole request, even if the others could be watched. An
  // empty list passes.
  for (const auto& uid : request.uids)
    if (auto refusal = refuse_left_alone(uid)) return err(*refusal);
  tasks::watch::LineWatchRequest copy = request;
  copy.chosen = parts_.chosen;
  const auto marked = marking();
  const auto store = store_of(parts_.captures);
  return with_line<tasks::watch::LineWatchReport>(
      [&](rdm::Controller& controller) -> Answer<tasks::watch::LineWatchReport> {
        auto report = tasks::watch::watch_line(controller, store, parts_.pids, parts_.models,
                                                     parts_.locale, copy,
                                                     marked ? &*marked : nullptr, stop);
        if (!report) return err(tasks::watch::watch_error_text(report.error()));
        return std::move(*report);
      },
      stop);
}

Answer<tasks::load::LoadReport> LocalLine::load(const tasks::load::LoadRequest& request,
                                                      const Stop& stop) {
  using tasks::load::LoadError;
  if (request.uid)
    if (auto refusal = refuse_left_alone(*request.uid)) return err(*refusal);
  tasks::load::LoadRequest copy = request;
  copy.chosen = parts_.chosen;
  const auto marked = marking();
  const auto store = store_of(parts_.captures);
  return with_line<tasks::load::LoadReport>(
      [&](rdm::Controller& controller) -> Answer<tasks::load::LoadReport> {
        // Nothing but the call itself stops a load here: no technician, no closing window.
        tasks::load_test::LoadStops stops{std::make_shared<std::atomic<bool>>(false),
                                           std::make_shared<std::atomic<bool>>(false), stop};
        auto report = tasks::load_test::load_run(controller, stops, store, parts_.pids,
                                                  parts_.models, parts_.locale, copy,
                                                  marked ? &*marked : nullptr);
        if (report) return std::move(*report);
        const LoadError& e = report.error();
        // CannotDrive is reworded for an assistant and points it to the monitor tool. Rdm errors
        // gain a prefix that says what was being done, and the remaining kinds pass on their own
        // text.
        switch (e.kind()) {
          case LoadError::Kind::CannotDrive:
            return err(std::string(
                "This bench can ask this fixture questions but cannot send it DMX, so it cannot "
                "drive it. Ask the technician to put the fixture up from Veltrix or from a console "
                "while you watch its sensors with `monitor`."));
          case LoadError::Kind::Rdm:
            return err("driving the line: " + e.message());
          default:
            return err(e.message());
        }
      },
      stop);
}

Answer<tasks::sweep::SweepRecord> LocalLine::sweep(
    const tasks::sweep::SweepRequest& request, const Stop& stop) {
  // A sweep request has a unit in every case, so the check needs no test for a missing one, unlike
  // in scan, monitor and load.
  if (auto refusal = refuse_left_alone(request.uid)) return err(*refusal);
  tasks::sweep::SweepRequest copy = request;
  copy.chosen = parts_.chosen;
  const auto marked = marking();
  const auto store = store_of(parts_.captures);
  // Nothing but the call itself stops a sweep here: no technician, no closing window.
  const tasks::sweep::StopTest cancelled = [&stop] { return stop && stop(); };
  return with_line<tasks::sweep::SweepRecord>(
      [&](rdm::Controller& controller) -> Answer<tasks::sweep::SweepRecord> {
        // The call's stop also cuts short a mode's report under way, so that
        // the unit is put back at once, well within the release limit.
        StopWatch watch(stop);
        // The same test fills both stop parameters, so here they answer alike.
        auto record = tasks::sweep::sweep_until(controller, store, parts_.pids,
                                                      parts_.models, parts_.locale, copy,
                                                      marked ? &*marked : nullptr, cancelled,
                                                      cancelled, nullptr, {watch.flag()});
        if (!record) return err(sweep_error(std::move(record).error()));
        return std::move(*record);
      },
      stop);
}

}  // namespace veltrix::mcp::line
