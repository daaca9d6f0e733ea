// The walk journal's lines and how one is read.

#include "veltrix/tasks/walk/walk_journal_line.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/untagged.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::walk {

namespace stored = rdm::pid::text::stored;

// The pointer parameter is never read; its type alone selects the overload. Each codec in this
// group is a function-local static, built on the first call and returned by reference from then
// on. This line must hold everything resume needs to rebuild a walk, so new walk state that has to
// survive a crash needs a field here or in a later line.
const json::Codec& json_codec(const WalkStarted*) {
  static const auto record =
      json::Record<WalkStarted>("WalkStarted", "What a walk was walking, and against which report.")
          .field("plan", &WalkStarted::plan)
          .field("about_unix_ms", &WalkStarted::about_unix_ms)
          .defaulted()
          .omit_when_none()
          .field("started_at_unix_ms", &WalkStarted::started_at_unix_ms)
          .field("full_frame", &WalkStarted::full_frame)
          .defaulted()
          .omit_when_false()
          .no_schema_default();
  return record;
}

// step is a position in the channel's steps, counted from 0. It only has meaning next to the plan
// in the opening line: channel 3, step 1 is the second level listed for channel 3.
const json::Codec& json_codec(const WalkShown*) {
  static const auto record = json::Record<WalkShown>("WalkShown", "A level that has been up.")
                                 .field("channel", &WalkShown::channel)
                                 .field("step", &WalkShown::step, json::usize_codec())
                                 .field("at_unix_ms", &WalkShown::at_unix_ms);
  return record;
}

// The defaulted fields may be missing, so a mark with no note and nothing unseen is written with
// just channel, verdict and time, and reads back with an empty list.
const json::Codec& json_codec(const WalkMark*) {
  static const auto record =
      json::Record<WalkMark>("WalkMark",
                             "A channel marked. A later mark of the same channel replaces it.")
          .field("channel", &WalkMark::channel)
          .field("verdict", &WalkMark::verdict)
          .field("note", &WalkMark::note, stored::opt_note())
          .defaulted()
          .omit_when_none()
          .field("unseen", &WalkMark::unseen)
          .defaulted()
          .omit_when_empty()
          .no_schema_default()
          .field("at_unix_ms", &WalkMark::at_unix_ms);
  return record;
}

// The three wrappers hold one field each, and its key is what tells the kinds apart: "walk" here,
// "shown" and "mark" in the next two. Renaming a key would leave journals already on disk
// unreadable.
const json::Codec& json_codec(const StartedLine*) {
  static const auto record =
      json::Record<StartedLine>("Started").field("walk", &StartedLine::walk).struct_variant();
  return record;
}

const json::Codec& json_codec(const ShownLine*) {
  static const auto record =
      json::Record<ShownLine>("Shown").field("shown", &ShownLine::shown).struct_variant();
  return record;
}

const json::Codec& json_codec(const MarkLine*) {
  static const auto record =
      json::Record<MarkLine>("Mark").field("mark", &MarkLine::mark).struct_variant();
  return record;
}

// Any further kind of line needs a key that none of these uses, or the reader could not tell which
// one it has.
const json::Codec& json_codec(const WalkJournalLine*) {
  static const json::Untagged<WalkJournalLine> codec(
      "WalkJournalLine",
      "One line of a walk's journal, `<UID>/<stamp>-walk.jsonl`: the plan\n"
      "first, then a line for each level put up and each mark made, appended\n"
      "as they happen \u2014 as a monitor session appends its polls \u2014 so a walk\n"
      "cut off by a crash can be gone on with or filed as it stood. The\n"
      "journal is removed when the walk is filed. Untagged, since the three\n"
      "have no key in common.");
  return codec;
}

// Also serves as the test for a whole line when WalkWriter::reopen looks at an unfinished tail.
// Only the error saying that no kind matched is replaced, by one holding the bare sentence; other
// errors go back unchanged.
Result<WalkJournalLine, json::Error> read_journal_line(std::string_view text) {
  auto line = json::read<WalkJournalLine>(text);
  // A line that is no kind has no one place where it went wrong.
  if (!line && line.error().sentence() == kNotAJournalLine)
    return json::Error(json::Error::Kind::Custom, std::string(kNotAJournalLine));
  return line;
}

}  // namespace veltrix::tasks::walk
