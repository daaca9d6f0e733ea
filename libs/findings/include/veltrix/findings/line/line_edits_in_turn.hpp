#pragma once
// LineEditsInTurn: the answers to asks of a line's findings taken in the
// order they follow on, whatever order they came in. Two asks out at once
// can be answered crossed (one that waited came after one answered at
// once): an edit of a list newer than the one held is kept until the
// answer it follows comes, then taken in after it. An answer that leaves
// the list held, or an older one, is the list held (nothing to take in).
//
//   LineEditsInTurn in_turn;  std::uint64_t held = 0;
//   const bool taken = in_turn.answer(std::move(edit), asks_out > 1, [&] { return held; },
//                                     [&](LineFindingsEdit next) { held = next.version; apply(list, std::move(next)); });
//   if (!taken) ...  // no edit of the list held: asked again whole
//   if (in_turn.waiting() && asks_out == 0) in_turn.drop();  // nothing still out can bring the one they follow

#include <cstdint>
#include <utility>
#include <vector>

#include "veltrix/findings/line/line_findings_edit.hpp"

namespace veltrix::findings::line {

class LineEditsInTurn {
 public:
  // `edit` answered while the list of version `held()` is held, taken in
  // by `take` (given an edit that applies to the version held then; it
  // makes that edit's version the one held), or kept ahead while
  // `others_out` (another ask's answer is still to come). Whether it was
  // taken or kept; false when it is no edit of the list held and none to
  // come can make it one (the list is to be asked again whole).
  template <class Held, class Take>
  bool answer(LineFindingsEdit edit, bool others_out, Held held, Take take) {
    // An answer that leaves the list held (no two lists share a version:
    // two refreshes' answers crossed) is the list held: asked again whole,
    // a crowded line's would cost the GUI thread a whole list taken in. So
    // is one that leaves an older list (versions only grow): the list held
    // has what it says.
    if (edit.version != 0 && edit.version == held()) return true;
    if (!edit.whole && edit.version != 0 && edit.version < held()) return true;
    if (!edit.applies_to(held())) {
      if (!others_out || edit.whole || held() == 0 || edit.base < held()) return false;
      ahead_.push_back(std::move(edit));
      return true;
    }
    take(std::move(edit));
    // The answers kept ahead that follow on now, in turn.
    for (bool more = true; more;) {
      more = false;
      for (auto ahead = ahead_.begin(); ahead != ahead_.end(); ++ahead) {
        if (ahead->version > held() && !ahead->applies_to(held())) continue;
        LineFindingsEdit next = std::move(*ahead);
        ahead_.erase(ahead);
        if (next.version > held()) take(std::move(next));
        more = true;
        break;
      }
    }
    return true;
  }
  // Whether answers wait for one that is still to come.
  bool waiting() const { return !ahead_.empty(); }
  // Lets the answers kept ahead go (the list they follow will not come, or is held no more).
  void drop() { ahead_.clear(); }

 private:
  std::vector<LineFindingsEdit> ahead_;
};

}  // namespace veltrix::findings::line
