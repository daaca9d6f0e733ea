#pragma once
// Wire-log handles: a recorded log of a line's exchanges held with where it
// came from. The live log grows while its line records; an ended log is that
// tape frozen with the moment its connection ended, still readable (and
// kept for a problem report) after its client and line are gone; a saved
// file is read once when opened. All three share the engine's WireLog, which
// lives as long as any handle holds it.
//
//   auto live = LiveWireLog::of(*line);
//   WireView last = live.view(wire_page_at(std::nullopt, false));   // the last 1000 exchanges
//   auto saved = WireLogFile::open("/tmp/visit.jsonl");
//
// Views and exports block while the engine reads or writes, so the model
// runs them off the GUI thread; failures are ClientErrors.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "veltrix/session/wire_log.hpp"

namespace veltrix::client {

class LineClient;

// How many exchanges the wire-log window shows a page.
inline constexpr std::uint32_t kWirePageRows = 1000;

// A page of kWirePageRows from `offset`; none asks for the last page.
session::WirePage wire_page_at(std::optional<std::uint64_t> offset, bool notable_only);

class LiveWireLog {
 public:
  explicit LiveWireLog(std::shared_ptr<session::WireLog> log) : log_(std::move(log)) {}
  static LiveWireLog of(LineClient& line);

  session::WireView view(const session::WirePage& page) const;
  // Every exchange as JSON Lines; fails "{path}: {reason}".
  void export_to(const std::string& path) const;
  const std::shared_ptr<session::WireLog>& log() const { return log_; }

 private:
  std::shared_ptr<session::WireLog> log_;
};

class EndedWireLog {
 public:
  EndedWireLog(std::shared_ptr<session::WireLog> log,
               std::chrono::system_clock::time_point ended_at)
      : log_(std::move(log)), ended_at_(ended_at) {}
  // The line's log, ended now.
  static EndedWireLog of(LineClient& line);

  session::WireView view(const session::WirePage& page) const;
  void export_to(const std::string& path) const;
  std::chrono::system_clock::time_point ended_at() const { return ended_at_; }
  const std::shared_ptr<session::WireLog>& log() const { return log_; }

 private:
  std::shared_ptr<session::WireLog> log_;
  std::chrono::system_clock::time_point ended_at_;
};

class WireLogFile {
 public:
  // The saved log at `path`, read whole; fails "{path}: {reason}".
  static WireLogFile open(const std::string& path);

  session::WireView view(const session::WirePage& page) const;
  const std::string& path() const { return path_; }
  const std::shared_ptr<session::WireLog>& log() const { return log_; }

  // The name an export is offered under: the UTC stamp "20250301T143005Z"
  // (Western digits whatever the locale and time zone), then for a rig line
  // "universe-3" and the node's runs of letters and numbers (Unicode's L and
  // N; everything else, combining marks too, separates) joined by "-", then
  // "-wire.jsonl". Without a universe the node is left out.
  static std::string export_name(std::chrono::system_clock::time_point stamp,
                                 std::optional<std::int64_t> universe,
                                 const std::optional<std::string>& node);

 private:
  WireLogFile(std::shared_ptr<session::WireLog> log, std::string path)
      : log_(std::move(log)), path_(std::move(path)) {}
  std::shared_ptr<session::WireLog> log_;
  std::string path_;
};

}  // namespace veltrix::client
