/*
 * Stands in for a real line by sending all five long operations through run, which notes the call
 * under a mutex and then hands over to the matching script. A test sets the scripts and flags
 * first, lets the code under test call the line, then reads back what was recorded. For a rig of
 * several universes, on hands out other ScriptedLines, each with its own scripts and record.
 */
#pragma once
// ScriptedLine: a Line whose long operations answer what the test scripted
// (an empty report by default), recording every request it was given and
// the stop predicate, so a test can ask it later what the line saw.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/mcp/line/line.hpp"

namespace veltrix::mcp::testing {

class ScriptedLine : public line::Line {
 public:
  // A script gets the request and the live stop predicate, so it can poll for cancellation as a
  // real operation would; its answer is returned unchanged.
  template <class T, class R>
  using Script = std::function<line::Answer<T>(const R&, const line::Stop&)>;

  explicit ScriptedLine(std::string description = "the bench",
                        std::optional<std::uint16_t> universe = std::nullopt)
      : description_(std::move(description)), universe_(universe) {}

  // These only feed the capability queries. run doesn't consult them, so an operation called with
  // its flag false is still recorded and answered.
  bool monitors = true;
  bool drives = true;
  bool simulated = false;
  Script<tasks::scan::ScanReport, tasks::scan::ScanRequest> on_scan;
  Script<tasks::watch::WatchReport, tasks::watch::WatchRequest> on_monitor;
  Script<tasks::watch::LineWatchReport, tasks::watch::LineWatchRequest> on_monitor_line;
  Script<tasks::load::LoadReport, tasks::load::LoadRequest> on_load;
  Script<tasks::sweep::SweepRecord, tasks::sweep::SweepRequest> on_sweep;

  // What the line was asked, in order ("scan", "monitor", ...).
  std::vector<std::string> calls() const {
    // Returns a copy made under the lock, so the list can be read while another thread is still
    // running operations.
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Each holds the latest request of its kind and stays empty until the first; earlier ones are
  // overwritten, though calls() still counts them. Read them, and stop, once the operation has
  // been recorded.
  std::optional<tasks::scan::ScanRequest> scanned;
  std::optional<tasks::watch::WatchRequest> watched;
  std::optional<tasks::watch::LineWatchRequest> line_watched;
  std::optional<tasks::load::LoadRequest> loaded;
  std::optional<tasks::sweep::SweepRequest> swept;
  line::Stop stop;  // the last operation's

  std::string describe() const override { return description_; }
  bool is_simulated() const override { return simulated; }
  bool can_monitor() const override { return monitors; }
  bool can_drive() const override { return drives; }
  std::optional<std::uint16_t> universe() const override { return universe_; }
  // A rig answers `on` from `universes`; any other universe gets `no_universe`.
  line::OnAnswer on(std::uint16_t universe) const override {
    // No universes means this is not a rig, so the answer is nullopt rather than an error. With 1
    // and 2 in the map, on(2) shares that line and on(3) gives no_universe. The constructor's
    // universe plays no part.
    if (universes.empty()) return std::nullopt;
    const auto it = universes.find(universe);
    if (it == universes.end()) return line::OnAnswer(err(no_universe));
    return line::OnAnswer(line::SharedLine(it->second));
  }
  std::map<std::uint16_t, std::shared_ptr<ScriptedLine>> universes;
  std::string no_universe;

  line::Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest& r,
                                                   const line::Stop& s) override {
    return run("scan", scanned, on_scan, r, s);
  }
  line::Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest& r,
                                                        const line::Stop& s) override {
    return run("monitor", watched, on_monitor, r, s);
  }
  line::Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest& r, const line::Stop& s) override {
    return run("monitor_line", line_watched, on_monitor_line, r, s);
  }
  line::Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest& r,
                                                   const line::Stop& s) override {
    return run("load", loaded, on_load, r, s);
  }
  line::Answer<tasks::sweep::SweepRecord> sweep(const tasks::sweep::SweepRequest& r,
                                                      const line::Stop& s) override {
    return run("sweep", swept, on_sweep, r, s);
  }

 private:
  template <class T, class R>
  line::Answer<T> run(const char* name, std::optional<R>& seen, const Script<T, R>& script,
                      const R& request, const line::Stop& s) {
    {
      // The lock covers the recording alone. A script may block until stopped or call calls()
      // itself, and holding this non-recursive mutex meanwhile would deadlock it.
      std::lock_guard lock(mutex_);
      calls_.emplace_back(name);
      seen = request;
      stop = s;
    }
    // By now the call is recorded, so a script can already find its own request in the fields.
    if (script) return script(request, s);
    return T{};
  }

  std::string description_;
  std::optional<std::uint16_t> universe_;
  // Mutable so that the const calls() can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

}  // namespace veltrix::mcp::testing
