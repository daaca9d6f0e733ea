#include "pair_slot_texts.hpp"

#include <utility>

namespace veltrix::findings::line::parts {

PairSlotTexts pair_slot_texts(const std::vector<Overlap>& records) {
  std::vector<Range> a_ranges, b_ranges;
  std::vector<Run> shared;
  a_ranges.reserve(records.size());
  b_ranges.reserve(records.size());
  shared.reserve(records.size());
  for (const Overlap& o : records) {
    a_ranges.push_back(o.low);
    b_ranges.push_back(o.high);
    shared.push_back(o.shared);
  }
  return {side_text(a_ranges), side_text(b_ranges), runs_text(std::move(shared))};
}

const PairSlotTexts& PairSlotTextsKept::of(const std::vector<Overlap>& records) {
  shape_.clear();
  for (const Overlap& o : records)
    shape_.insert(shape_.end(), {o.low.module, o.low.first, o.low.last, o.high.module, o.high.first, o.high.last,
                                 o.shared.first, o.shared.second});
  if (const auto found = kept_.find(shape_); found != kept_.end()) return found->second;
  if (kept_.size() >= kMostShapes) kept_.clear();
  return kept_.emplace(shape_, pair_slot_texts(records)).first->second;
}

}  // namespace veltrix::findings::line::parts
