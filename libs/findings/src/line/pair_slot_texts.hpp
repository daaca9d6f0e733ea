#pragma once
// The slot texts a pair's address finding is worded with ("a_slots",
// "b_slots", "shared"), worked out from the pair's overlaps. They read only
// the overlaps' modules and slots, never which units they are of, and a
// crowded line has most of its pairs alike in those: the texts of a shape of
// overlaps are kept once worded and handed to each pair of that shape. So is
// the sentence its pairs' finding renders to, as the pieces between the two
// units' names: a pair of that shape is worded by joining them, not rendered.
//
//   PairSlotTextsKept kept;
//   PairSlotTexts& texts = kept.of(records);   // as pair_slot_texts(records)
//   texts.sentence[setup].join(a, b);          // once learnt (PairSentence::learn)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "line_parts.hpp"

namespace veltrix::findings::line::parts {

// A pair finding's sentence with the two units' names left out: the pieces
// around them, and which name goes after each piece but the last.
struct PairSentence {
  enum class State { Unknown, Joined, Rendered };
  State state = State::Unknown;
  std::vector<std::string> pieces;
  std::vector<bool> b_after;  // the higher unit's name after pieces[k], else the lower's

  // The sentence learnt from `rendered` (the message rendered with `a_mark`
  // and `b_mark` in place of the names) and checked against `said` (the
  // same rendered with the names `a` and `b`): joined from then on when
  // joining gives `said`, else rendered each time.
  void learn(const std::string& rendered, std::string_view a_mark, std::string_view b_mark, const std::string& a,
             const std::string& b, const std::string& said);
  // The sentence with the names `a` and `b` put in (state Joined).
  std::string join(const std::string& a, const std::string& b) const;
};

struct PairSlotTexts {
  std::string a_slots;  // side_text of the lower unit's ranges
  std::string b_slots;  // of the other's
  std::string shared;   // the shared runs merged, as a list
  // The sentence of this shape's pairs, by whether the two share their setup.
  PairSentence sentence[2];
};

// Worded from the overlaps, the lower unit's first.
PairSlotTexts pair_slot_texts(const std::vector<Overlap>& records);

// One store words the pairs of one locale (the sentences it keeps are in it).
class PairSlotTextsKept {
 public:
  // Shapes kept at most; past it they are let go and worded anew.
  static constexpr std::size_t kMostShapes = 4096;

  // The texts of `records`, worded the first time their shape is seen.
  // Valid until the next call.
  PairSlotTexts& of(const std::vector<Overlap>& records);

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
