#pragma once
// share_widths: how columns share a pane's width, in pixels. Each column
// has the width it wants and the least it shows its head and every cell
// whole in; the pane's room decides between them:
//   - room for every wanted width: each its wanted width, and what is left
//     goes to the columns that grow, in proportion to what they want (none
//     grows: the rest stays empty);
//   - less: each gives up part of what it has over its least, all in
//     proportion, so that together they fill the room;
//   - less than the least: each its least (the view scrolls sideways).
// A least over the wanted width counts as the wanted width (a caller that
// must show a column whole wants at least its least). Pure.

#include <vector>

namespace veltrix::ui {

struct SharedColumn {
  int wanted = 0;
  int least = 0;
  bool grows = false;
};

std::vector<int> share_widths(const std::vector<SharedColumn>& columns, int room);

// As above, where columns may also be cut (their cells end in "…" and show
// whole in their tooltip): `cuts` holds, for each column, the least it may
// be cut to (its least, or nothing, where it may not be cut; a cut over the
// least counts as the least). Short of every least, the columns give up
// what they have over their cuts, in proportion, so that together they fill
// the room; short of every cut too, each its cut (the view scrolls
// sideways). With room for every least, as above.
std::vector<int> share_widths(const std::vector<SharedColumn>& columns, int room, const std::vector<int>& cuts);

// Columns that give way in steps: each column's `levels` are the widths it
// may stand at, from the width it wants down to its last cut (a level over
// the one before counts as that one; a column with fewer levels than
// another stays at its last). With room for every wanted width, as above;
// short of it, the first level whose widths all fit decides: each column
// gives up, in proportion, part of what it has from the level before down
// to that one, so that together they fill the room (a column at the same
// width at both gives up nothing); short of the last level too, each its
// last (the view scrolls sideways). So a column is cut at a level only once
// every column has given up all it had over the level before. The two
// levels {wanted, least} and the three {wanted, least, cut} are the two
// share_widths above.
struct SteppedColumn {
  std::vector<int> levels;
  bool grows = false;
};

std::vector<int> share_steps(const std::vector<SteppedColumn>& columns, int room);

}  // namespace veltrix::ui
