/*
 * Merges the notes of an exchange into one timeline and computes the signed offsets such notes
 * carry.
 */
#include "veltrix/enttec/widget/receive_notes.hpp"

#include <algorithm>

namespace veltrix::enttec::widget {

std::vector<rdm::wire::Heard> ReceiveNotes::heard() const {
  std::vector<rdm::wire::Heard> all;
  all.reserve(before.size() + during.size() + others.size());
  all.insert(all.end(), before.begin(), before.end());
  all.insert(all.end(), during.begin(), during.end());
  all.insert(all.end(), others.begin(), others.end());
  // Stability keeps the insertion order for equal times, so the order of the three inserts above
  // decides ties.
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.at_us < b.at_us; });
  return all;
}

std::int64_t micros_from(rdm::Instant start, rdm::Instant moment) {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  // Subtracts the earlier instant from the later in both branches; 0.4 µs either way gives 0.
  if (moment >= start) return duration_cast<microseconds>(moment - start).count();
  return -duration_cast<microseconds>(start - moment).count();
}

}  // namespace veltrix::enttec::widget
