#pragma once
// ChannelWalk: one channel walk in progress. A plain state holder: the
// session puts levels up through the output hold and takes the technician's
// marks, recording both here; the walk itself only ever sends the stop that
// ends a level left up when it is finished.
//
//   auto walk = ChannelWalk::create(std::move(plan), snapshot.taken_at_unix_ms, clock);
//   ... show: walk->shown.insert({channel, step}); walk->current = ...;
//   ... mark: walk->marks ..., walk->unseen_at_mark[channel] = walk->unseen(channel);
//   WalkRecord record = walk->finish(controller, locale);
//
// Times are the wall time of the clock given (0 before 1970). Not shared
// between threads by itself: the session keeps it behind its lock.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/tasks/walk/walk_error.hpp"
#include "veltrix/tasks/walk/walk_journal_line.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/rdm/clock.hpp"

namespace veltrix::rdm {
class Controller;
}  // namespace veltrix::rdm

namespace veltrix::tasks::walk {

// One level of one channel: the channel and the 0-based index of the level
// in its steps.
struct StepRef {
  std::uint16_t channel = 0;
  std::size_t step = 0;
  friend auto operator<=>(const StepRef&, const StepRef&) = default;
};

// A technician's verdict on one channel.
struct Mark {
  std::uint16_t channel = 0;
  Verdict verdict = Verdict::Pass;
  std::optional<std::string> note;
  friend bool operator==(const Mark&, const Mark&) = default;
};

// Where the walk's first show found the fixture and the bound it held to.
struct HeldTo {
  std::uint16_t start_address = 0;
  std::uint16_t footprint = 0;
  friend bool operator==(const HeldTo&, const HeldTo&) = default;
};

struct ChannelWalk {
  std::optional<std::uint64_t> about_unix_ms;  // the report the plan was made from
  std::optional<StepRef> current;              // the level up on the wire now
  WalkPlan plan;
  std::vector<Mark> marks;  // at most one per channel, in the order last given
  std::uint64_t started_at_unix_ms = 0;
  std::set<StepRef> shown;  // every level ever put up
  std::uint64_t last_at_unix_ms = 0;  // last show or mark; 0 before either
  // For each marked channel, the levels never put up when it was last marked.
  std::map<std::uint16_t, std::vector<WalkLevel>> unseen_at_mark;
  std::optional<HeldTo> held_to;  // set by the first successful show
  bool full_frame = false;        // levels go out in a full 512-slot frame

  // A fresh walk of `plan`, started now; NoChannels when no channel of the
  // plan is walked.
  static Result<ChannelWalk, WalkError> create(WalkPlan plan,
                                               std::optional<std::uint64_t> about_unix_ms,
                                               rdm::Clock& clock);

  // The walk its journal describes, lines in file order: the started line
  // first (else NotJournal, as for a second one), shown lines taken as they
  // are, a mark only for a walked channel (else NotShown). Nothing is up and
  // the fixture is checked again at the next show; last_at_unix_ms is the
  // latest time of any line.
  static Result<ChannelWalk, WalkError> resume(std::span<const WalkJournalLine> lines);

  // The walk as it stands, finished now, with these problems.
  WalkRecord record(std::vector<text::Sentence> problems, rdm::Clock& clock) const;
  // The same, finished at `finished_at_unix_ms`.
  WalkRecord record_at(std::vector<text::Sentence> problems, std::uint64_t finished_at_unix_ms) const;
  // The record of a walk cut off by a crash: no problems, finished at its
  // last act, incomplete.
  WalkRecord interrupted() const;

  // The levels of `channel` never put up, in step order; empty for a
  // channel the plan does not have.
  std::vector<WalkLevel> unseen(std::uint16_t channel) const;

  // Ends the level that is up, if one is (a failed stop becomes the problem
  // "walk-output-not-ended", never an error), and gives the record.
  WalkRecord finish(rdm::Controller& controller, const text::Locale& locale);

  friend bool operator==(const ChannelWalk&, const ChannelWalk&) = default;
};

}  // namespace veltrix::tasks::walk
