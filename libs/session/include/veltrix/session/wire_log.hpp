#pragma once
// WireLog: a recorded log of a line's exchanges opened for the wire-log
// viewer and for export. Either opened from a file (a tape filled once, 64 MiB
// at most) or handed out by Session::wire_log on the line's live tape, whose
// later exchanges then show in later pages.
//
//   auto log = open_wire_log("/tmp/visit.jsonl");
//   auto page = log->view({.offset = std::nullopt, .limit = 100, .notable_only = true});
//   log->export_to("/tmp/copy.jsonl");
//
// Any thread; the tape's own lock is held only while exchanges are copied.

#include <memory>
#include <string>

#include "veltrix/state/wire/tape.hpp"
#include "veltrix/state/wire/view.hpp"

namespace veltrix::session {

using state::wire::WirePage;
using state::wire::WireView;

class WireLog {
 public:
  explicit WireLog(state::wire::Tape tape) : tape_(std::move(tape)) {}

  const state::wire::Tape& tape() const { return tape_; }

  // One page of the viewer (offset clamped to the last page, a limit of 0
  // counting as 1).
  WireView view(const WirePage& page) const;
  // Writes the held exchanges, header first, to `path`; a failure is Failed
  // "{path}: {error}".
  void export_to(const std::string& path) const;

 private:
  state::wire::Tape tape_;
};

// The wire log at `path`, read whole (at most 64 MiB); a failure is Failed
// "{path}: {error}".
std::shared_ptr<WireLog> open_wire_log(const std::string& path);

}  // namespace veltrix::session
