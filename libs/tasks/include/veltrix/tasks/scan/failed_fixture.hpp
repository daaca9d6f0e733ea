#pragma once
// FailedFixture: a unit a task could not serve (a scan that got no report, an
// identify that was refused), with the sentence that says why.

#include <optional>

#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::scan {

struct FailedFixture {
  rdm::Uid uid;
  std::optional<rdm::PortAddress> universe;  // the line's; none on a widget's one line
  text::Sentence problem;

  friend bool operator==(const FailedFixture&, const FailedFixture&) = default;
};

// JSON: {"uid", "universe" (left out when none), "problem"}.
const json::Codec& json_codec(const FailedFixture*);

}  // namespace veltrix::tasks::scan
