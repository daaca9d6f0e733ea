#pragma once
// LineFindingsEdit: what a line's findings became since an answer the asker
// holds, handed over as the rows that changed rather than the whole list. An
// edit either carries the whole list (the first answer, a line worked out
// anew, a list the asker's one is not the base of) or the splices that turn
// the list of version `base` into the list of version `version`.
//
//   std::vector<LineFinding> shown;  std::uint64_t held = 0;
//   LineFindingsEdit edit = ask(held);         // whole the first time
//   if (edit.applies_to(held)) apply(shown, std::move(edit)); held = edit.version;

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"

namespace veltrix::findings::line {

struct LineFindingsEdit {
  // `removed` findings of the list before, from `at` on, give way to `inserted`.
  struct Splice {
    std::size_t at = 0;
    std::size_t removed = 0;
    LineFindingRows inserted;
    friend bool operator==(const Splice&, const Splice&) = default;
  };

  // Asked in place of a version held: an edit of the list the last answer
  // gave, whichever version that was, for an asker whose last ask is still
  // to be answered (it takes the answers in the order asked, and applies
  // this one only when its base is the version it then holds).
  static constexpr std::uint64_t kAfterLastAnswer = ~std::uint64_t{0};

  // The list's version after the edit, to ask the next edit from; 0 for a
  // list no edit will follow (the next answer is whole again).
  std::uint64_t version = 0;
  // The version the splices apply to (unused with a whole list).
  std::uint64_t base = 0;
  // The whole list, in place of the one held.
  std::optional<LineFindingRows> whole;
  // Else the list's changes, in ascending `at` of the list before, apart.
  std::vector<Splice> splices;

  // Whether the edit can be applied to the list of version `held`.
  bool applies_to(std::uint64_t held) const { return whole || (held != 0 && held == base); }
  friend bool operator==(const LineFindingsEdit&, const LineFindingsEdit&) = default;
};

// `list` edited: the whole list taken, or the splices applied (the list must
// be the edit's base). Whether it changed: splices that put back what they
// take, or a whole list equal to it, leave it as it was.
bool apply(std::vector<LineFinding>& list, LineFindingsEdit edit);

}  // namespace veltrix::findings::line
