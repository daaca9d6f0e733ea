#pragma once
// The slot texts a pair's address finding is worded with ("a_slots",
// "b_slots", "shared"), worked out from the pair's overlaps. They read only
// the overlaps' modules and slots, never which units they are of, and a
// crowded line has most of its pairs alike in those: the texts of a shape of
// overlaps are kept once worded and handed to each pair of that shape.
//
//   PairSlotTextsKept kept;
//   const PairSlotTexts& texts = kept.of(records);   // as pair_slot_texts(records)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "line_parts.hpp"

namespace veltrix::findings::line::parts {

struct PairSlotTexts {
  std::string a_slots;  // side_text of the lower unit's ranges
  std::string b_slots;  // of the other's
  std::string shared;   // the shared runs merged, as a list
};

// Worded from the overlaps, the lower unit's first.
PairSlotTexts pair_slot_texts(const std::vector<Overlap>& records);

class PairSlotTextsKept {
 public:
  // Shapes kept at most; past it they are let go and worded anew.
  static constexpr std::size_t kMostShapes = 4096;

  // The texts of `records`, worded the first time their shape is seen.
  // Valid until the next call.
  const PairSlotTexts& of(const std::vector<Overlap>& records);

  std::size_t shapes() const { return kept_.size(); }

 private:
  struct Hash {
    std::size_t operator()(const std::vector<std::uint16_t>& shape) const noexcept {
      return std::hash<std::string_view>{}(
          std::string_view(reinterpret_cast<const char*>(shape.data()), shape.size() * sizeof(std::uint16_t)));
    }
  };
  std::unordered_map<std::vector<std::uint16_t>, PairSlotTexts, Hash> kept_;
  std::vector<std::uint16_t> shape_;  // the shape looked up, kept for its storage
};

}  // namespace veltrix::findings::line::parts
