#pragma once
// WalkView: what the session's show gives back once a level is up, for the
// application to draw; and the "walk-unseen" sentence it carries.
//
// JSON form (written, never served as a schema): `channel`, `step`,
// `level`, `position`, `count`, `shown`, `unseen` (left out when absent),
// `hold`.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::walk {

struct WalkView {
  WalkChannel channel;  // the plan's channel now up, whole
  std::size_t step = 0;
  WalkLevel level;
  std::size_t position = 0;  // 1-based among the plan's walked channels
  std::size_t count = 0;     // walked channels in the plan
  std::vector<std::size_t> shown;  // this channel's steps put up so far, ascending
  std::optional<text::Sentence> unseen;  // "walk-unseen"
  output::HoldReport hold;

  friend bool operator==(const WalkView&, const WalkView&) = default;
};

// "walk-unseen" naming each level ("90", "63 (Off)"), or nothing when
// every level has been up.
std::optional<text::Sentence> unseen_sentence(std::span<const WalkLevel> unseen,
                                              const text::Locale& locale);

const json::Codec& json_codec(const WalkView*);

}  // namespace veltrix::tasks::walk
