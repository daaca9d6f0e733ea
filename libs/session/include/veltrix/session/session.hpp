#pragma once
// Session: one line of fixtures opened for the application: a USB DMX widget
// on a serial port, the simulated bench, recorded wire logs played back, or
// one universe of a rig. It owns the line's controller over the transport
// wrapped in the wire recorder, and the state its methods share between calls
// (SessionCore). Held in a shared_ptr; any method may run on any thread,
// several at once.
//
//   auto line = Session::simulated();
//   line->set_locale("de");
//   auto page = line->wire_log_view({.offset = std::nullopt, .limit = 50});
//   for (auto& left : line->release_line()) show(left);   // what did not end cleanly
//
// Failures throw session::Error.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/diagnostics/running/marker.hpp"
#include "veltrix/diagnostics/secrets/secrets.hpp"
#include "veltrix/diagnostics/share/client.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/session/session_core.hpp"
#include "veltrix/session/settings.hpp"
#include "veltrix/session/wire_log.hpp"

namespace veltrix::session {

// The controller UIDs of the bench's lines.
inline constexpr std::uint16_t kWidgetManufacturer = 0x454E;
inline constexpr std::uint16_t kSimulatedManufacturer = 0x7FF0;

// How `open` talks to the widget; tests shorten the wait and list their own ports.
struct OpenOptions {
  rdm::Duration query_timeout = std::chrono::milliseconds(500);
  enttec::Listing listing = enttec::list_ports;
  std::shared_ptr<rdm::Clock> clock;  // none: the system clock
};

class Session {
 public:
  // The widget on `port`: its parameters (label 3) must show the DMX/RDM
  // firmware (major 2), its serial number (label 10) gives the controller
  // UID 454E:<serial, little-endian>. Every failure is the widget's
  // structured Error, the port closed again.
  static std::shared_ptr<Session> open(const std::string& port, const OpenOptions& options = {});
  // The simulated bench from the VELTRIX_SIM_ variables (a bad one is said on
  // standard error and the full bench used). Controller 7FF0:00000001.
  static std::shared_ptr<Session> simulated(std::shared_ptr<rdm::Clock> clock = nullptr);
  // The recorded logs played back in the order given; all of one line
  // (controller UID and universe of the first). Failed "no wire log to
  // replay", "{path}: {error}" or "{path} was recorded on another line than
  // the logs before it".
  static std::shared_ptr<Session> replayed(const std::vector<std::string>& logs,
                                           std::shared_ptr<rdm::Clock> clock = nullptr);
  // Any transport, with settings of its own.
  static std::shared_ptr<Session> with_transport_for(std::unique_ptr<rdm::RdmTransport> transport,
                                                     std::uint32_t device, std::uint16_t manufacturer,
                                                     bool simulated, std::optional<std::string> port,
                                                     std::shared_ptr<rdm::Clock> clock = nullptr,
                                                     enttec::Listing listing = enttec::list_ports);
  // The common construction: the rig gives its lines one Settings.
  static std::shared_ptr<Session> on_line(std::unique_ptr<rdm::RdmTransport> transport,
                                          std::uint32_t device, std::uint16_t manufacturer,
                                          bool simulated, std::optional<std::string> port,
                                          std::optional<std::string> node,
                                          std::shared_ptr<Settings> settings,
                                          std::shared_ptr<rdm::Clock> clock = nullptr,
                                          enttec::Listing listing = enttec::list_ports);

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- the line
  bool can_send_dmx();
  // Passes without a port, or while the system still lists it (or cannot
  // list ports); else Widget "widget-gone".
  void check_widget() const;
  rdm::Uid controller_uid();
  std::optional<rdm::PortAddress> universe() const { return core_->universe; }
  std::optional<std::string> node() const { return core_->node; }
  // The universe as net:sub-net:universe, none without one.
  std::optional<std::string> port_address() const;

  // --- settings
  std::string locale() const;
  // Failed "invalid locale \"{tag}\": {reason}", the locale unchanged.
  void set_locale(std::string_view tag);
  // The captures store's root (invalid UTF-8 repaired), none without one.
  std::optional<std::string> captures_dir() const;
  void set_captures_dir(const std::optional<std::string>& dir);
  std::optional<std::string> last_saved_path() const;

  // --- the GDTF Share account
  // The credential store of the sign-in, opened on first use (the keychain,
  // else a sealed file in the data folder, else memory).
  diagnostics::secrets::Secrets& share_secrets();
  // Uses `store` from now on (a test's memory store).
  void use_share_secrets(std::unique_ptr<diagnostics::secrets::Secrets> store);
  // Who is signed in (none also when the store cannot be read), where the
  // sign-in is kept and whether it outlives the process.
  diagnostics::share::ShareAccount share_account();

  // --- wire log
  std::shared_ptr<WireLog> wire_log() const;
  WireView wire_log_view(const WirePage& page) const;
  void export_wire_log(const std::string& path) const;

  // Ends everything that holds the line and marks it released for good; the
  // texts are what did not end cleanly (empty when everything did).
  std::vector<std::string> release_line();

  // --- for the task methods built on the session
  SessionCore& core() { return *core_; }
  const SessionCore& core() const { return *core_; }
  const std::shared_ptr<SessionCore>& shared_core() const { return core_; }
  // The running-task marker of DMX output this session holds.
  std::mutex output_task_lock;
  std::optional<diagnostics::running::TaskGuard> output_task;

 private:
  explicit Session(std::shared_ptr<SessionCore> core) : core_(std::move(core)) {}
  std::shared_ptr<SessionCore> core_;
  std::mutex share_secrets_lock_;
  std::unique_ptr<diagnostics::secrets::Secrets> share_secrets_;
};

// The locales the engine's texts exist in: "en".
std::vector<std::string> locales();

}  // namespace veltrix::session
