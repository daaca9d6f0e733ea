#pragma once
// ConnectModel: connecting to a line (USB widget, Art-Net rig, the simulated line, a replay),
// adopting it, the widget watch and reconnection after a replug, letting the line go and releasing
// it to quit. Owned by the application model and reached through it (`model.connect_model()`); each
// field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/model_guard.hpp"
#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/opened_ports.hpp"
#include "veltrix/appmodel/states/widget_port.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/enttec/port_info.hpp"

namespace veltrix::session {
struct PortInfo;
}  // namespace veltrix::session
namespace veltrix::client {
class RigConnection;
}  // namespace veltrix::client

namespace veltrix::appmodel {

class OpeningSettle;

class ConnectModel final : public QObject {
  Q_OBJECT

 public:
  // The models whose work a connection starts as it adopts a line (the
  // tables, the library check, the assistant server, discovery, the
  // presence watch, the symptom options, whether the line sends DMX and the
  // lit units the quit puts out), the wire log it clears and the
  // interrupted-work sheet that may hold the connect dialog back; all made
  // before this one. Letting a line go names none of them: each hears the
  // core's announcement (line_let_go.hpp) and ends its own.
  struct Features {
    ReadingModel& reading;
    OutputModel& output;
    WatchModel& watch;
    KnowledgeModel& knowledge;
    LibraryModel& library;
    AgentModel& agent;
    RecoveryModel& recovery;
    WireLogModel& wire_log;
  };
  // Connects through the core's actions and facts and writes the ports
  // opened; all are made before it and kept for the core's life. Opens the
  // connect dialog when the interrupted-work sheet asks for it.
  ConnectModel(CoreActions& actions, const CoreFacts& facts, OpenedPorts& ports,
               const Features& features)
      : actions_(actions),
        facts_(facts),
        ports_(ports),
        features_(features) {
    follow_recovery();
    prepare_quit();
  }

  // The core's actions it connects through.
  CoreActions& actions() const { return actions_; }

  // the connect dialog shows
  bool show_connect() const { return show_connect_; }
  // the error inside the connect dialog
  const std::optional<std::string>& connect_error() const { return connect_error_; }
  // the widget watch
  const std::optional<TaskHandle>& widget_watch() const { return widget_watch_; }
  // the adopted USB widget's port; none for the simulator, a replay, a rig
  const std::optional<WidgetPort>& widget_port() const { return widget_port_; }
  // waits for an unplugged widget
  const std::optional<TaskHandle>& replug_watch() const { return replug_watch_; }
  // when the widget was last reconnected
  const OptionalTime& reconnected_at() const { return reconnected_at_; }
  // ports this run connected and adopted; never emptied
  // (kept in the core's ports opened, which the interrupted-work sheet reads)
  const std::set<std::string>& reopened_ports() const { return ports_.reopened; }
  // the port a connection attempt opens now (kept there too)
  const std::optional<std::string>& opening_port() const { return ports_.opening; }

  // --- what the views ask of the engine, only ever through the model
  std::vector<enttec::PortInfo> available_ports() const;
  std::optional<enttec::PortInfo> sole_widget() const;
  QCoro::Task<std::string> artnet_universes(std::optional<std::string> address, bool simulated);
  // What the connection dialog keeps between openings (settings): the kind
  // it opens on, as its raw value, and the Art-Net address as typed; each
  // empty when nothing or no text is stored.
  std::string dialog_kind() const;
  void set_dialog_kind(const std::string& raw);
  std::string artnet_address() const;
  void set_artnet_address(const std::string& address);

  // --- the connect dialog as the technician opens and closes it
  // The dialog opens at once (the toolbar, the menu, the tour), also over
  // the interrupted-work sheet; show_connect_unless_recovering waits for it.
  void open_connect_dialog() { set_show_connect(true); }
  // The dialog closed, however it went.
  void close_connect_dialog() { set_show_connect(false); }
  // The failure the dialog showed goes with the dialog.
  void dismiss_connect_error() { set_connect_error(std::nullopt); }

  // --- connecting and adopting a line
  void connect(const std::string& description, const std::optional<std::string>& port,
               std::function<QFuture<LineClientPtr>()> make);
  // The listed port: described by its display name, opened by its name.
  void connect_port(const session::PortInfo& port);
  void connect_path(const std::string& path);
  void connect_simulated();
  void connect_replay(const std::vector<std::string>& logs);
  void connect_rig(const std::optional<std::string>& address,
                   const std::vector<std::uint16_t>& universes);
  void connect_simulated_rig(const std::vector<std::uint16_t>& universes);
  void connect_rig(bool simulated,
                   std::function<QFuture<std::shared_ptr<client::RigConnection>>()> make);
  // Connects the rig of the universes as typed. A number below 0 or above
  // 65535 is never narrowed to a neighbouring universe: nothing is connected
  // and the connect dialog shows the sentence naming it ("-1 is not a
  // universe: Art-Net's run 0 to 32767"); from 32768 the engine refuses it the
  // same way once asked. In src/connect/connect_dialog_calls.cpp.
  void connect_rig_as_typed(const std::optional<std::string>& address,
                            const std::vector<std::int64_t>& universes);
  QCoro::Task<> adopt(LineClientPtr client, std::string description,
                      std::optional<std::string> port);
  QCoro::Task<> adopt(std::shared_ptr<client::RigConnection> rig, bool simulated);
  QCoro::Task<> apply_locale();

  // --- disconnecting, the widget watch and reconnection
  // Lets the line go: the epoch grows, the connection's watches end, the
  // core announces the line let go (every feature ends its own work, the
  // line asked in the background to end what it holds), the line's clients
  // go and the line shows "Not connected".
  void disconnect();
  void watch_widget(LineClientPtr client);
  // Shows the line as waiting for `port` and looks for it every replug_wait.
  void await_replug(const WidgetPort& port);
  void reconnected(LineClientPtr client, const WidgetPort& port);
  QCoro::Task<> release_line_for_quit();
  // The same release for a program ended from under its event loop (its
  // display gone with the desktop session): run here, blocking this thread,
  // each wait ending by `deadline`, as nothing the loop would resume runs
  // any more. A release the quit began already is the one waited for.
  // In src/connect/quit_release_now.cpp.
  void release_line_for_quit_now(std::chrono::steady_clock::time_point deadline);
  // Finishes once the universes of the rig last let go are closed (or the
  // release limit has passed since); at once when no rig was let go.
  QFuture<void> rig_let_go() const;
  // Shows the connect dialog, or leaves it for when the recovery sheet in
  // front closes.
  void show_connect_unless_recovering();

 Q_SIGNALS:
  void show_connect_changed();
  void connect_error_changed();
  void widget_watch_changed();
  void widget_port_changed();
  void replug_watch_changed();
  void reconnected_at_changed();
  void reopened_ports_changed();
  void opening_port_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  // The dialog and its error, which the views open, close and dismiss
  // through the operations above.
  void set_show_connect(bool value) {
    if (store_changed(show_connect_, value)) Q_EMIT show_connect_changed();
  }
  void set_connect_error(const std::optional<std::string>& value) {
    if (store_changed(connect_error_, value)) Q_EMIT connect_error_changed();
  }
  void set_widget_watch(const std::optional<TaskHandle>& value) {
    if (store_changed(widget_watch_, value)) Q_EMIT widget_watch_changed();
  }
  void set_widget_port(const std::optional<WidgetPort>& value) {
    if (store_changed(widget_port_, value)) Q_EMIT widget_port_changed();
  }
  void set_replug_watch(const std::optional<TaskHandle>& value) {
    if (store_changed(replug_watch_, value)) Q_EMIT replug_watch_changed();
  }
  void set_reconnected_at(const OptionalTime& value) {
    if (store_changed(reconnected_at_, value)) Q_EMIT reconnected_at_changed();
  }
  void set_reopened_ports(const std::set<std::string>& value) {
    if (store_changed(ports_.reopened, value)) Q_EMIT reopened_ports_changed();
  }
  void set_opening_port(const std::optional<std::string>& value) {
    if (store_changed(ports_.opening, value)) Q_EMIT opening_port_changed();
  }

  CoreActions& actions_;
  const CoreFacts& facts_;
  OpenedPorts& ports_;
  const Features features_;
  // In src/connect/connect_dialog_calls.cpp.
  void follow_recovery();
  // The quit's thread made now, while threads can still be started.
  void prepare_quit();
  // Connecting (src/connect/): an attempt goes on only while the epoch it
  // began with holds; a stale one lets its client go and writes nothing.
  QCoro::Task<> connect_attempt(std::string description, std::optional<std::string> port,
                                std::function<QFuture<LineClientPtr>()> make, ModelGuard guard);
  QCoro::Task<> rig_attempt(std::function<QFuture<std::shared_ptr<client::RigConnection>>()> make,
                            bool simulated, ModelGuard guard);
  void clear_opening_port(const std::optional<std::string>& port);
  // What adopting a line or a rig starts before the assistant server: the
  // locale handed over, the manufacturer tables of `first` loaded and the
  // library check begun. False once `guard` no longer holds.
  QCoro::Task<bool> begin_adopted(ModelGuard guard, LineClientPtr first);
  // Per port, the barrier disconnect leaves: it finishes once the port's old
  // client is gone (whatever still ran on it has ended) or the release limit
  // has passed. A connect on the same port, however it is named, awaits it
  // (a tty is opened only once): keyed by the device the port's path
  // reaches (port_identity.hpp).
  std::map<std::string, QFuture<void>> port_drains_;
  // The same for the universes of the rig last let go (src/connect/rig_barrier.hpp):
  // a rig connection awaits it (a universe is opened only once).
  std::optional<QFuture<void>> rig_drains_;
  // The openings of a line or a rig still in flight, each settling once its
  // answer is dealt with (src/connect/openings_settled.hpp), each held by
  // its own work: a quit that finds no line connected waits on them, and so
  // does a rig connection (a rig still opening for a connection replaced
  // meanwhile holds its universes until it is let go and closed), and a
  // widget port's connection on those of the same port (a tty is opened
  // only once). Any number of waits hear each one.
  std::vector<std::weak_ptr<OpeningSettle>> openings_;
  // The quit's first part, whichever way it waits: marked quitting, the
  // watches ended, every feature let go and the engine's release begun on
  // a thread of its own, whose texts the future gives; none with no line
  // connected. Begun once: a later call gives the same release.
  std::optional<QFuture<std::vector<std::string>>> begin_quit_release();
  // Puts what the quit's release let go in the system log.
  void log_quit_release(const std::vector<std::string>& released) const;
  std::optional<QFuture<std::vector<std::string>>> quit_release_;
  bool show_connect_{false};
  std::optional<std::string> connect_error_;
  std::optional<TaskHandle> widget_watch_;
  std::optional<WidgetPort> widget_port_;
  std::optional<TaskHandle> replug_watch_;
  OptionalTime reconnected_at_;
};

}  // namespace veltrix::appmodel
