#pragma once
// One line of a channel walk's journal (`<UID>/<stamp>-walk.jsonl`): the
// plan first, then a line for each level the first time it is put up and a
// line for each mark, so a walk cut off by a crash can be gone on with
// (ChannelWalk::resume) or filed as it stood.
//
// Each line is an object with one key that says its kind: {"walk": ...}
// (WalkStarted), {"shown": ...} (WalkShown), {"mark": ...} (WalkMark).
// Written compact, absent optionals left out (`full_frame` only when true,
// `unseen` only when not empty). Read by trying the kinds in that order on
// the whole value; each reads only from an object, by its own key, skipping
// the others.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::walk {

// What a walk was walking, and against which report.
struct WalkStarted {
  WalkPlan plan;
  std::optional<std::uint64_t> about_unix_ms;
  std::uint64_t started_at_unix_ms = 0;
  bool full_frame = false;
  friend bool operator==(const WalkStarted&, const WalkStarted&) = default;
};

// A level that has been up: the channel and the index into its steps.
struct WalkShown {
  std::uint16_t channel = 0;
  std::size_t step = 0;
  std::uint64_t at_unix_ms = 0;  // the walk's last_at_unix_ms when appended
  friend bool operator==(const WalkShown&, const WalkShown&) = default;
};

// A channel marked; a later mark of the same channel replaces it.
struct WalkMark {
  std::uint16_t channel = 0;
  Verdict verdict = Verdict::Pass;
  std::optional<std::string> note;
  std::vector<WalkLevel> unseen;  // the channel's levels not yet up when marked
  std::uint64_t at_unix_ms = 0;
  friend bool operator==(const WalkMark&, const WalkMark&) = default;
};

struct StartedLine {
  WalkStarted walk;
  friend bool operator==(const StartedLine&, const StartedLine&) = default;
};
struct ShownLine {
  WalkShown shown;
  friend bool operator==(const ShownLine&, const ShownLine&) = default;
};
struct MarkLine {
  WalkMark mark;
  friend bool operator==(const MarkLine&, const MarkLine&) = default;
};

struct WalkJournalLine : std::variant<StartedLine, ShownLine, MarkLine> {
  using variant::variant;
};

// The refusal of a line that is JSON but none of the three kinds.
inline constexpr std::string_view kNotAJournalLine =
    "data did not match any variant of untagged enum WalkJournalLine";

// One line's text (only whitespace may follow the value). Text that is not
// JSON fails with the parser's error and its position; JSON that no kind
// reads with kNotAJournalLine, without a position.
Result<WalkJournalLine, json::Error> read_journal_line(std::string_view text);

const json::Codec& json_codec(const WalkStarted*);
const json::Codec& json_codec(const WalkShown*);
const json::Codec& json_codec(const WalkMark*);
const json::Codec& json_codec(const StartedLine*);
const json::Codec& json_codec(const ShownLine*);
const json::Codec& json_codec(const MarkLine*);
const json::Codec& json_codec(const WalkJournalLine*);

}  // namespace veltrix::tasks::walk
