#pragma once
// SkippedFixture: a unit a scan did not read, with the reason.

#include <optional>

#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::scan {

struct SkippedFixture {
  rdm::Uid uid;
  std::optional<rdm::PortAddress> universe;  // the line's; none on a widget's one line
  text::Sentence reason;

  friend bool operator==(const SkippedFixture&, const SkippedFixture&) = default;
};

// JSON: {"uid", "universe" (left out when none), "reason"}.
const json::Codec& json_codec(const SkippedFixture*);

}  // namespace veltrix::tasks::scan
