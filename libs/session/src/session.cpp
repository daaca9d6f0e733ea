/*
 * Opens a Session on a line and answers for its settings, wire log and release. The ways in (a
 * widget, the simulator, a replay, or a rig's own transport) differ only in the transport and
 * identity they prepare, and meet in on_line, which wraps the transport in a recorder and hands it
 * to the controller. State lives in a SessionCore, where the controller is reached through
 * hold_controller and other parts have their own locks. release_line ends whatever still runs, in
 * a fixed order, and returns what could not be put right.
 */
#include "veltrix/session/session.hpp"

#include <cstdio>

#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/enttec/frame/widget_parameters.hpp"
#include "veltrix/enttec/widget/listed.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/rdm/wire/replay.hpp"
#include "veltrix/session/enttec_transport.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace captures = stores::captures;
namespace running = state::running;
namespace text = veltrix::text;
namespace widget = enttec::widget;

namespace {

// The controller's own clock handle over the session's shared clock.
class SharedClock final : public rdm::Clock {
 public:
  explicit SharedClock(std::shared_ptr<rdm::Clock> clock) : clock_(std::move(clock)) {}
  rdm::Instant now() override { return clock_->now(); }
  std::uint64_t unix_ms() override { return clock_->unix_ms(); }
  void sleep(rdm::Duration duration) override { clock_->sleep(duration); }

 private:
  // The controller owns its clock through a unique_ptr while the session keeps a shared one. This
  // wrapper gives it an object to own that still reads the same clock.
  std::shared_ptr<rdm::Clock> clock_;
};

// Opens the widget and reads what makes it the bench's line: its firmware
// must be the DMX/RDM build, its serial number names the controller.
Result<std::pair<widget::Widget, std::uint32_t>, widget::EnttecError> open_widget(
    const std::string& port, const OpenOptions& options) {
  auto opened = widget::Widget::open(port, options.listing);
  if (!opened) return opened.error();
  widget::Widget line = std::move(*opened);

  static constexpr std::uint8_t kNoPayload[2] = {0, 0};
  auto reply = line.query(widget::label::kParameters, kNoPayload, options.query_timeout);
  if (!reply) return reply.error();
  auto parameters = enttec::frame::WidgetParameters::decode(*reply);
  if (!parameters) return widget::EnttecError(widget::EnttecError::BadReply{widget::label::kParameters});
  if (auto problem = widget::EnttecError::firmware_problem(*parameters)) return *problem;

  auto serial = line.query(widget::label::kSerialNumber, {}, options.query_timeout);
  if (!serial) return serial.error();
  // The four bytes are read by index below, so a shorter reply has to be refused first.
  if (serial->size() < 4) return widget::EnttecError(widget::EnttecError::BadReply{widget::label::kSerialNumber});
  // Little-endian, so a serial number kept as packed decimal digits reads as those digits.
  const auto& b = *serial;
  // Bytes 78 56 34 12 in hex give 0x12345678. Each byte is widened to 32 unsigned bits before its
  // shift; left as an int, a top byte of 0x80 or more would shift into the sign.
  const std::uint32_t device = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                               std::uint32_t{b[3]} << 24;
  return std::pair{std::move(line), device};
}

}  // namespace

std::shared_ptr<Session> Session::open(const std::string& port, const OpenOptions& options) {
  // A refusal drops the widget, which closes the port, before it is thrown.
  auto opened = open_widget(port, options);
  if (!opened) throw to_error(opened.error());
  auto transport = std::make_unique<EnttecTransport>(std::move(opened->first));
  // The widget's serial number becomes the device part of the controller's UID, and the port name
  // is kept so that check_widget can look for it later.
  return with_transport_for(std::move(transport), opened->second, kWidgetManufacturer, false, port,
                            options.clock, options.listing);
}

std::shared_ptr<Session> Session::simulated(std::shared_ptr<rdm::Clock> clock) {
  clock = rdm::or_system_clock(std::move(clock));
  const rdm::sim::SimEnv env = rdm::sim::SimEnv::from_process();
  auto bench = rdm::sim::bench_from(env, *clock);
  if (!bench) {
    std::fprintf(stderr, "veltrix: %s; using the full simulated bench\n", bench.error().message().c_str());
    core::log::warn("app", bench.error().message() + "; using the full simulated bench");
    // A mistake in the variables does not stop the session: an empty SimEnv leaves them all out
    // and gives the default bench.
    bench = rdm::sim::bench_from(rdm::sim::SimEnv(), *clock);
  } else if (const auto& fixtures = env.get(rdm::sim::SimEnv::kVariables[0]); fixtures && bench->units.empty()) {
    // A line of no units is what the list asks for, and is said as a
    // mistake in it would be.
    const std::string said = std::string(rdm::sim::SimEnv::kVariables[0]) + "=" +
                             ::veltrix::json::debug_quoted(*fixtures) +
                             " names no fixture (any of: aura, dimmer, rack); the simulated line has no units";
    std::fprintf(stderr, "veltrix: %s\n", said.c_str());
    core::log::warn("app", said);
  }
  auto line = std::make_unique<rdm::sim::SimResponder>(std::move(*bench));
  return with_transport_for(std::move(line), 1, kSimulatedManufacturer, true, std::nullopt, clock);
}

// Joins several logs, in the order given, into one replayed line. They must agree on controller
// UID and universe, both set by the first log. The session takes the recorded UID as its own and
// counts as simulated.
std::shared_ptr<Session> Session::replayed(const std::vector<std::string>& logs,
                                           std::shared_ptr<rdm::Clock> clock) {
  // Also ensures that first is filled by the time it is read after the loop.
  if (logs.empty()) throw Error::failed("no wire log to replay");
  std::optional<veltrix::state::wire::WireHeader> first;
  std::vector<rdm::wire::Exchange> exchanges;
  for (const std::string& path : logs) {
    auto log = veltrix::state::wire::read_wire_log(path);
    if (!log) throw Error::failed(path + ": " + log.error().message());
    if (!first) {
      first = log->header;
    } else if (log->header.controller_uid != first->controller_uid ||
               log->header.universe != first->universe) {
      throw Error::failed(path + " was recorded on another line than the logs before it");
    }
    exchanges.insert(exchanges.end(), std::make_move_iterator(log->exchanges.begin()),
                     std::make_move_iterator(log->exchanges.end()));
  }
  auto replay = std::make_unique<rdm::wire::replay::Replay>(exchanges, first->universe);
  return with_transport_for(std::move(replay), first->controller_uid.device_id,
                            first->controller_uid.manufacturer_id, true, std::nullopt, std::move(clock));
}

// For lines that stand alone: they get settings of their own and no node, where a rig calls
// on_line itself to share one Settings object.
std::shared_ptr<Session> Session::with_transport_for(std::unique_ptr<rdm::RdmTransport> transport,
                                                     std::uint32_t device, std::uint16_t manufacturer,
                                                     bool simulated, std::optional<std::string> port,
                                                     std::shared_ptr<rdm::Clock> clock,
                                                     enttec::Listing listing) {
  return on_line(std::move(transport), device, manufacturer, simulated, std::move(port), std::nullopt,
                 Settings::fresh(simulated), std::move(clock), std::move(listing));
}

std::shared_ptr<Session> Session::on_line(std::unique_ptr<rdm::RdmTransport> transport,
                                          std::uint32_t device, std::uint16_t manufacturer,
                                          bool simulated, std::optional<std::string> port,
                                          std::optional<std::string> node,
                                          std::shared_ptr<Settings> settings,
                                          std::shared_ptr<rdm::Clock> clock, enttec::Listing listing) {
  clock = rdm::or_system_clock(std::move(clock));
  const rdm::Uid uid{manufacturer, device};

  // 1. Where the line is.
  const auto universe = transport->universe();
  const auto node_address = transport->node();
  std::optional<running::TaskNode> task_node;
  // A task node needs both halves, so a line with only one of them is marked without it.
  if (universe && node_address) task_node = running::TaskNode{node_address->to_string(), universe->value()};

  // 2. A running-server file left by a process that is gone goes.
  if (auto file = mcp::line::server_file_path()) mcp::line::clear_stale_server_file(*file);

  // 3. The wire tape, fed by the recorder around the transport.
  auto recording = std::make_unique<rdm::wire::Recording>(std::move(transport), nullptr, *clock);
  // The tape is tied to the recorder while it is still in reach here. Moving the unique_ptr into
  // the controller later does not move the object, so that tie holds.
  auto tape = state::wire::Tape::record(
      *recording, veltrix::state::wire::WireHeader{clock->unix_ms(), uid, simulated, universe});
  auto core = std::make_shared<SessionCore>(std::move(tape));

  // 4. The running-task marking of the line.
  if (auto marker = running::this_process("app")) {
    // The description is the port if there is one, otherwise the universe, otherwise the
    // simulator. When no marker can be made the line opens all the same, only unmarked.
    std::string description = port                ? *port
                              : universe          ? "universe " + universe->to_string()
                                                  : std::string("the simulator");
    core->marking = running::Marking{std::move(description), task_node, std::move(marker), simulated};
  }

  // 5. The controller, first transaction number drawn afresh.
  core->clock = clock;
  core->controller = std::make_unique<rdm::Controller>(std::move(recording), uid,
                                                       std::make_unique<SharedClock>(clock));

  // 6. Everything else starts empty; the settings are shared, not copied.
  core->port = std::move(port);
  core->node = std::move(node);
  core->universe = universe;
  core->simulated = simulated;
  core->listing = std::move(listing);
  // A null pointer is accepted and replaced by settings of this line's own.
  core->settings = settings ? std::move(settings) : Settings::fresh(simulated);
  core->chosen = tasks::chosen::Chosen::at_start(universe.has_value());
  return std::shared_ptr<Session>(new Session(std::move(core)));
}

bool Session::can_send_dmx() {
  auto held = core_->hold_controller();
  return held->transport().can_send_dmx();
}

// Only a line opened on a widget has a port. Rig, simulated and replayed lines pass none, and for
// them there is nothing to check.
void Session::check_widget() const {
  if (!core_->port) return;
  if (!widget::listed(*core_->port, core_->listing)) throw Error::widget(text::Message("widget-gone"));
}

rdm::Uid Session::controller_uid() {
  auto held = core_->hold_controller();
  return held->uid();
}

std::optional<std::string> Session::port_address() const {
  if (!core_->universe) return std::nullopt;
  return core_->universe->to_string();
}

std::string Session::locale() const { return core_->settings->locale.get()->tag(); }

void Session::set_locale(std::string_view tag) {
  auto parsed = text::Locale::parse(tag);
  // Thrown before anything is set, so a bad tag leaves the old locale in force. On a rig line the
  // new locale applies to every line, as the settings are shared.
  if (!parsed)
    throw Error::failed("invalid locale " + ::veltrix::json::debug_quoted(tag) + ": " + parsed.error().message());
  core_->settings->locale.set(std::move(*parsed));
}

std::optional<std::string> Session::captures_dir() const {
  auto store = core_->settings->captures.get();
  // Two levels: the value read from the settings, and in it the optional store, which is empty
  // when no folder is set.
  if (!*store) return std::nullopt;
  // A path may hold bytes that are not UTF-8, so the text is made valid before it is handed out.
  return core::utf8::to_valid((*store)->root().native());
}

void Session::set_captures_dir(const std::optional<std::string>& dir) {
  if (dir) core_->settings->captures.set(captures::Captures(*dir));
  else core_->settings->captures.set(std::nullopt);
}

std::optional<std::string> Session::last_saved_path() const {
  std::lock_guard held(core_->last_saved_lock);
  return core_->last_saved;
}

std::optional<std::string> Session::not_filed(const rdm::Uid& uid) const {
  // The same lock guards both last_saved and not_filed.
  std::lock_guard held(core_->last_saved_lock);
  if (auto found = core_->not_filed.find(uid); found != core_->not_filed.end()) return found->second;
  return std::nullopt;
}

std::shared_ptr<WireLog> Session::wire_log() const { return std::make_shared<WireLog>(core_->tape); }

WireView Session::wire_log_view(const WirePage& page) const { return WireLog(core_->tape).view(page); }

void Session::export_wire_log(const std::string& path) const { WireLog(core_->tape).export_to(path); }

// The steps run in order: first new work is kept out, then what runs is ended. The sentences
// returned tell what could not be put back, and an empty list means there is nothing to report.
std::vector<std::string> Session::release_line() {
  std::vector<std::string> left;
  // 1. From now on, long operations carrying the flag stop.
  core_->released->store(true);
  // 2. The assistant server stops: an assistant's drive ends, and no
  //    assistant reaches the line any more (a later start is refused).
  mcp_stop();
  // 3. The monitor stops and its journals are filed.
  monitor_stop();
  // 4. The locale the stop's sentences are in.
  const auto locale = core_->settings->locale.get();
  // 5. A running identify walk ends, its lit unit put out.
  {
    // The walk's lock is taken before the controller.
    std::unique_lock walk(identify_walk_lock_);
    auto held = core_->hold_controller();
    for (const auto& still_on : identify_walk_.stop(*held, *locale)) left.push_back(still_on.problem.text());
  }
  // 6. A step-by-step mode sweep ends: the unit put back and the record filed.
  {
    std::optional<tasks::sweep::ModeSweep> sweep;
    {
      std::lock_guard slot(core_->mode_sweep_lock);
      if (core_->mode_sweep) {
        // The sweep is moved out under its lock and finished after the lock is let go, since
        // finishing talks to the unit.
        sweep.emplace(std::move(*core_->mode_sweep));
        // Needed because an optional that was moved from still counts as filled; without the reset
        // the slot would seem to hold a sweep.
        core_->mode_sweep.reset();
      }
    }
    if (sweep) {
      const auto record = finish_mode_sweep(std::move(*sweep));
      // The summary is passed on only when the unit was not put back, while problems are passed on
      // either way.
      if (!record.restored) left.push_back(record.summary.text());
      for (const auto& problem : record.problems) left.push_back(problem.text());
    }
  }
  // 7. An open channel walk ends and is filed.
  release_walk(left);
  // 8. Output the line holds ends.
  {
    auto held = core_->hold_controller();
    // Stopping is tried only when the line holds output, so an idle line adds no sentence here.
    if (held->transport().held_dmx()) {
      if (auto stopped = tasks::output::stop(*held, *locale); !stopped)
        left.push_back(stopped.error().message());
    }
  }
  // 9. Its running-task marker goes.
  {
    std::lock_guard held(output_task_lock);
    output_task.reset();
  }
  return left;
}

std::vector<std::string> locales() { return text::Locale::available(); }

// --- CancelScope

CancelScope::CancelScope(rdm::Controller& controller, std::initializer_list<rdm::CancelFlag> flags)
    : controller_(controller), pushed_(flags) {
  // Adds the flags on top of those already there, so nested scopes each add their own. The scope
  // keeps a reference, so the controller must outlive it.
  for (const auto& flag : pushed_) controller_.cancel_flags().push_back(flag);
}

// Takes off one entry for each flag pushed, searching from the top. If an outer scope pushed an
// equal flag, its lower entry stays. A flag no longer in the list is passed over.
CancelScope::~CancelScope() {
  auto& stack = controller_.cancel_flags();
  for (auto flag = pushed_.rbegin(); flag != pushed_.rend(); ++flag) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (*it == *flag) {
        // erase needs a forward iterator, and base() of a reverse iterator points one past its
        // element, hence the step. With the match at index 2 of 3, base() is the end and
        // next(it).base() is index 2.
        stack.erase(std::next(it).base());
        break;
      }
  }
}

}  // namespace veltrix::session
