/*
 * Words the slots a pair of units shares, and reuses that wording for later pairs whose overlaps
 * have the same modules and slots. The overlaps are flattened into a list of numbers that serves
 * as the lookup key. Sentences are reused too, by cutting a rendered one at its name marks and
 * joining the pieces around other names.
 */
#include "pair_slot_texts.hpp"

#include <algorithm>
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
  return {side_text(a_ranges), side_text(b_ranges), runs_text(std::move(shared)), {}};
}

// With marks A and B, "A and B overlap" becomes the pieces "", " and ", " overlap" and the flags
// false, true; there is one piece more than flags.
void PairSentence::learn(const std::string& rendered, std::string_view a_mark, std::string_view b_mark,
                         const std::string& a, const std::string& b, const std::string& said) {
  pieces.clear();
  b_after.clear();
  std::size_t from = 0;
  for (;;) {
    const std::size_t at_a = rendered.find(a_mark, from), at_b = rendered.find(b_mark, from);
    const std::size_t at = std::min(at_a, at_b);
    pieces.emplace_back(rendered, from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) break;
    const bool is_b = at == at_b;
    b_after.push_back(is_b);
    from = at + (is_b ? b_mark : a_mark).size();
  }
  state = State::Joined;
  // Joining fails to match where a name affects the text around it, and the sentence is then not
  // reused.
  if (join(a, b) != said) state = State::Rendered;
}

std::string PairSentence::join(const std::string& a, const std::string& b) const {
  std::size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  for (const bool is_b : b_after) size += is_b ? b.size() : a.size();
  std::string out;
  out.reserve(size);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    out += pieces[k];
    if (k < b_after.size()) out += b_after[k] ? b : a;
  }
  return out;
}

PairSlotTexts& PairSlotTextsKept::of(const std::vector<Overlap>& records) {
  shape_.clear();
  for (const Overlap& o : records)
    shape_.insert(shape_.end(), {o.low.module, o.low.first, o.low.last, o.high.module, o.high.first, o.high.last,
                                 o.shared.first, o.shared.second});
  if (const auto found = kept_.find(shape_); found != kept_.end()) return found->second;
  // The whole store is emptied at once, which ends every reference handed out before.
  if (kept_.size() >= kMostShapes) kept_.clear();
  return kept_.emplace(shape_, pair_slot_texts(records)).first->second;
}

}  // namespace veltrix::findings::line::parts
