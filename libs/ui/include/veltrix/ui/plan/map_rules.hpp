#pragma once
// The channel map's rules: which units claim each of the 512 slots, where a
// slot's cell lies on the drawn grid (16 rows of 32 cells, 12 points square
// at a pitch of 13), which unit a point or a slot stands for, the frame of a
// block's first row, where a block's row number goes, the colour of a row
// and what a screen reader hears of a whole map. Pure functions.
//
//   const MapClaims claims = map_claims(units);
//   slot_at({13, 0}, false);                      // 2
//   frame_of(MapMove::Span{30, 40});              // x 377, y 0, 38 × 12

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QRectF>
#include <QtGui/QColor>

#include "veltrix/appmodel/plan/map_steps.hpp"
#include "veltrix/ui/plan/map_unit.hpp"

namespace veltrix::ui {

inline constexpr int kMapCell = 12;
inline constexpr int kMapPitch = 13;
inline constexpr int kMapRows = 16;
inline constexpr int kMapWidth = 32 * kMapCell + 31;    // 415
inline constexpr int kMapHeight = 16 * kMapCell + 15;   // 207

// The pitch of the grid beside a body text `ratio` times the 13-pixel one
// (text_ratio: the text size in the font in use): as much larger as the
// text, in whole pixels so that each row of cells stands beside its row label.
int map_pitch(double ratio);
// How much larger than the grid above a map of that pitch is drawn.
inline double map_zoom(int pitch) { return static_cast<double>(pitch) / kMapPitch; }

// Per slot 1 to 512 (index slot − 1): the positions in the unit list of the
// units claiming it, ascending. Slots outside 1 to 512 are not recorded.
using MapClaims = std::array<std::vector<std::size_t>, 512>;

MapClaims map_claims(const std::vector<MapUnit>& units);
// Two or more claimants, all with the first one's stack key.
bool is_stack(const std::vector<std::size_t>& claimants, const std::vector<MapUnit>& units);
// The slot of a point on the grid (a gap belongs to the cell left of or
// above it). Clamped: the nearest edge cell for a point off the grid;
// else none off the grid.
std::optional<int> slot_at(QPointF point, bool clamped);
// The unit a slot stands for: the selected one among its claimants, else
// the first; none for an unclaimed slot.
std::optional<std::string> owner_of(int slot, const MapClaims& claims, const std::vector<MapUnit>& units,
                                    const std::optional<std::string>& selected);
// The cell of a slot 1 to 512.
QRectF cell_rect(std::int64_t slot);
// The part of a block on the row it starts in, as a rectangle; the zero
// rectangle for none.
QRectF frame_of(const std::optional<appmodel::MapMove::Span>& block);
// The visible slots of a block cut at the ends of map rows; none when it
// lies wholly off the map.
std::vector<appmodel::MapMove::Span> row_segments(appmodel::MapMove::Span block);

// Where a unit's row number is drawn, and at what size.
struct MapLabel {
  QRectF rect;
  int size = 9;
};
// The label of units[index]; none without slots on the map, or when it is
// a later unit of the stack on its first visible slot.
std::optional<MapLabel> map_label(std::size_t index, const std::vector<MapUnit>& units, const MapClaims& claims);

// The colour of row `row` (1 or more): ten hues, the next ten paler.
QColor unit_colour(std::int64_t row, bool dark);

// What a screen reader hears of a read-only map: its overlaps, then each
// placed unit ("no overlaps; row 1 on 1 to 16; row 2 on 17 to 28, identifying").
QString map_summary(const std::vector<MapUnit>& units, const MapClaims& claims,
                    const std::function<bool(const std::string&)>& lit);

}  // namespace veltrix::ui
