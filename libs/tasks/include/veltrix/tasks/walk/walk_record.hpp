#pragma once
// A finished channel walk as the bench files it under the unit
// (`<UID>/<stamp>-walk.json`): one WalkedChannel per walked channel of the
// plan with the technician's verdict, and what went wrong on the way.
//
// JSON forms: members in declaration order, never null: absent optionals
// left out, `with` and `unseen` when empty, `incomplete` unless true.
// Reading: `channels` and `problems` required, `incomplete`, `with` and
// `unseen` defaulted (null fails); names and `profile_file` read as stored
// prose, a note as a stored note.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/json/error.hpp"

#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::walk {

// What the technician made of one channel.
enum class Verdict : std::uint8_t { Pass, Fail, Skip };

// One channel as the walk left it.
struct WalkedChannel {
  std::uint16_t channel = 0;
  std::optional<std::string> name;
  NameSource name_source = NameSource::None;
  std::optional<Verdict> verdict;  // none: never marked
  std::optional<std::string> note;
  std::vector<HeldWith> with;      // what was held while it was up
  std::vector<WalkLevel> unseen;   // levels never put up when it was last marked

  friend bool operator==(const WalkedChannel&, const WalkedChannel&) = default;
};

struct WalkRecord {
  rdm::Uid uid;
  std::optional<std::uint64_t> about_unix_ms;  // the report the walk was taken against
  std::uint64_t started_at_unix_ms = 0;
  // When the record was made; for an incomplete one, the walk's last act.
  std::uint64_t finished_at_unix_ms = 0;
  std::uint8_t personality = 0;
  WalkSource source = WalkSource::Footprint;
  std::optional<std::string> profile_file;
  std::vector<WalkedChannel> channels;  // in plan order
  std::vector<text::Sentence> problems;
  bool incomplete = false;  // filed from its journal after the walk's process died

  // "walk-summary": how many channels passed, failed, were skipped and left unchecked.
  text::Sentence summary(const text::Locale& locale) const;

  friend bool operator==(const WalkRecord&, const WalkRecord&) = default;
};

// A verdict by its spelling ("pass", "fail", "skip", exactly); any other
// text fails with "unknown variant `{}`, expected one of `pass`, `fail`, `skip`".
Result<Verdict, json::Error> read_verdict(std::string_view text);

const json::Codec& json_codec(const Verdict*);
const json::Codec& json_codec(const WalkedChannel*);
const json::Codec& json_codec(const WalkRecord*);

}  // namespace veltrix::tasks::walk
