#pragma once
// widget::ReceiveNotes: what a widget said during the last line exchange
// besides the answer, with signed times from the request going out.

#include <cstdint>
#include <vector>

#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/wire/heard.hpp"

namespace veltrix::enttec::widget {

struct ReceiveNotes {
  // Line traffic (label 5) already waiting when the request went out; at_us <= -1.
  std::vector<rdm::wire::Heard> before;
  // Label-5 messages of one byte or none read while waiting; at_us >= 0.
  std::vector<rdm::wire::Heard> during;
  // Messages of any label but 3, 5 and 10 found when the exchange ended:
  // at_us <= -1 for those already waiting when the request went out, >= 0 otherwise.
  std::vector<rdm::wire::Heard> others;

  // All of them as one list in order of at_us (before, during, others on ties).
  std::vector<rdm::wire::Heard> heard() const;

  friend bool operator==(const ReceiveNotes&, const ReceiveNotes&) = default;
};

// Signed whole microseconds from `start` to `moment`, rounded toward zero
// (1.5 ms after gives 1500, 1.5 ms before -1500).
std::int64_t micros_from(rdm::Instant start, rdm::Instant moment);

}  // namespace veltrix::enttec::widget
