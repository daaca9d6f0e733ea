#pragma once
// Where the parts of a rig sidebar's universe header lie in its row: the
// severity dot and the universe's title first, the watch mark at the end of
// that line, the counts ("9 of 12 chosen") and problems beside the title
// where the whole line holds them, else on a line of their own under it
// (each on its own where even that line is too narrow), then the node or
// Port-Address; every line under the title starts where the title does
// (after the dot). The title keeps its whole width before anything else is
// given room: a text cut short is one the row had no room for on a line of
// its own. The row's height follows from its width and text size.
//
//   const UniverseHeaderRegions r = universe_header_regions(look, option.rect, scale);

#include <QtCore/QRect>

namespace veltrix::ui {

struct UniverseHeaderLook;

struct UniverseHeaderRegions {
  QRect dot, title, watch, counts, problems, where;
  int height = 0;  // the row's, from its top
};

UniverseHeaderRegions universe_header_regions(const UniverseHeaderLook& look, const QRect& rect, double scale);

}  // namespace veltrix::ui
