#pragma once
// LocalLine: the standalone server's own line, the simulated bench (living in
// this process, behind one lock) or a USB DMX widget on a serial port (opened
// afresh for every call and closed at its end, so the port is free between
// calls).
//
//   auto line = LocalLine::simulated(parts);            // --sim
//   auto line = LocalLine::on_port("/dev/ttyUSB0", parts);   // --port
//   auto r = line->with_line([&](rdm::Controller& c) -> line::Answer<T> { ... });
//
// Every live call first refuses a unit named by --leave (nothing is sent to
// it), then holds the line for its whole length. An internal failure (an
// exception) while a call holds the simulated bench marks it unusable: every
// later call is refused until the server restarts, since the simulated units
// may have been left half-changed.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/enttec/widget/widget.hpp"
#include "veltrix/mcp/line/line.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::mcp::line {

// The refusal of a locked-up simulated bench.
inline constexpr std::string_view kSimulatorUnusable =
    "the simulated bench is in an unusable state; restart the server";

// The controller's source UID on the simulated bench.
inline constexpr rdm::Uid kSimulatorSource{0x7FF0, 0x00000001};

// What the start-up loaded, shared by both kinds of local line.
struct LocalParts {
  tasks::chosen::Chosen chosen;              // from --leave: the units left alone
  std::optional<std::filesystem::path> captures;   // the captures folder, if any
  knowledge::quirks::ProfileLibrary models;
  findings::manufacturer_pids::ManufacturerPids pids;
  text::Locale locale;
};

// Turns an opened widget into the line transport a controller drives.
using WidgetTransport =
    std::function<std::unique_ptr<rdm::RdmTransport>(enttec::widget::Widget widget)>;

class LocalLine final : public Line {
 public:
  // The simulated bench (the built-in fixtures) under a controller sending as
  // 7FF0:00000001; the captures folder becomes its "simulator" subfolder
  // (not created here). `clock` (the system clock when null) is the
  // controller's.
  static std::shared_ptr<LocalLine> simulated(LocalParts parts,
                                              std::unique_ptr<rdm::Clock> clock = nullptr);
  // A widget on `port`, opened by each call; nothing is opened here. The
  // session's widget transport drives it unless `transport` says otherwise;
  // `listing` tells a busy port from a missing one.
  static std::shared_ptr<LocalLine> on_port(std::string port, LocalParts parts,
                                            WidgetTransport transport = nullptr,
                                            enttec::Listing listing = enttec::list_ports);

  const LocalParts& parts() const { return parts_; }

  // The --leave refusal for a unit the line leaves alone; none for a chosen one.
  std::optional<std::string> refuse_left_alone(const rdm::Uid& uid) const;
  // The running-task marking of one drive call; none when this process has
  // no running-task folder.
  std::optional<state::running::Marking> marking() const;

  // Opens the line for one call and runs `work` on its controller: the
  // simulated bench under its lock (refused once unusable), or a widget
  // opened, checked and closed again around the call ("opening the widget on
  // {port}: {error}"). A call that waits for the simulator behind another
  // and whose `stop` answers true meanwhile (the server stopping) does not
  // start: it is refused at once with the stopping sentence
  // (http::Routes::kStopping). A call that finds the line free starts, and
  // its work sees the stop.
  template <class T>
  Answer<T> with_line(const std::function<Answer<T>(rdm::Controller&)>& work, const Stop& stop = {}) {
    Answer<T> out = err(std::string());
    const auto opened = open_for_call([&](rdm::Controller& c) { out = work(c); }, stop);
    if (opened) return err(*opened);
    return out;
  }

  std::string describe() const override;
  Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest& request,
                                             const Stop& stop) override;
  bool is_simulated() const override;
  bool can_monitor() const override { return true; }
  Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest& request,
                                                  const Stop& stop) override;
  Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest& request, const Stop& stop) override;
  bool can_drive() const override { return true; }
  Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest& request,
                                             const Stop& stop) override;
  Answer<tasks::sweep::SweepRecord> sweep(const tasks::sweep::SweepRequest& request,
                                                const Stop& stop) override;
  std::optional<std::uint16_t> universe() const override { return std::nullopt; }

 private:
  struct Simulator {
    std::timed_mutex lock;
    bool unusable = false;
    std::unique_ptr<rdm::Controller> controller;
  };
  struct Port {
    std::string name;
    WidgetTransport transport;
    enttec::Listing listing;
  };

  explicit LocalLine(LocalParts parts) : parts_(std::move(parts)) {}

  // Runs `work` on the line opened for this call; the refusal when it cannot be.
  std::optional<std::string> open_for_call(const std::function<void(rdm::Controller&)>& work,
                                           const Stop& stop);

  LocalParts parts_;
  std::variant<std::unique_ptr<Simulator>, Port> device_;
};

}  // namespace veltrix::mcp::line
