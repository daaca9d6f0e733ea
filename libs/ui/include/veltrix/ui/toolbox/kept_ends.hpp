#pragma once
// KeptEnds: how much of a list of rows shown again is alike at its two
// ends, so that a view keeps those rows and makes again only the ones
// between (a unit read in the middle of a universe adds one row, and the
// rows after it stay).
//
//   const KeptEnds kept = kept_ends(was.size(), now.size(), [&](std::size_t a, std::size_t b) {
//     return was[a] == now[b];
//   });
//   // rows [kept.head, was.size() - kept.tail) go; [kept.head, now.size() - kept.tail) are made

#include <cstddef>

namespace veltrix::ui {

struct KeptEnds {
  std::size_t head = 0;  // rows alike from the start
  std::size_t tail = 0;  // rows alike from the end, none of them counted in `head`
};

// `alike(a, b)`: whether row `a` as it was and row `b` as it is now show the same.
template <class Alike>
KeptEnds kept_ends(std::size_t was, std::size_t now, Alike alike) {
  KeptEnds kept;
  while (kept.head < was && kept.head < now && alike(kept.head, kept.head)) ++kept.head;
  while (kept.tail < was - kept.head && kept.tail < now - kept.head && alike(was - 1 - kept.tail, now - 1 - kept.tail))
    ++kept.tail;
  return kept;
}

}  // namespace veltrix::ui
