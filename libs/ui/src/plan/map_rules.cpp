// The channel map's rules: claims, geometry, labels, colours and summary.

#include "veltrix/ui/plan/map_rules.hpp"

#include <algorithm>
#include <cmath>

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

namespace veltrix::ui {

namespace {

using appmodel::MapMove;
// slot_at undoes cell_rect only while this is 32, the row length slot_at writes out itself. The
// worked examples below take 32 columns.
constexpr std::int64_t kMapColumns = MapMove::columns;

// Free functions have no tr() of their own, so the context is named here. Translations are looked
// up under exactly this name.
QString map_rules_tr(const char* text) {
  return QCoreApplication::translate("ChannelMap", text);
}

// Slots count from 1, and the integer division drops the place within the row: slots 33 to 64 all
// give 64.
std::int64_t row_end(std::int64_t slot) {
  return (slot - 1) / kMapColumns * kMapColumns + kMapColumns;
}

}  // namespace

// Each slot's list holds indices into `units`, in rising order because the units are walked in
// order. owner_of, is_stack and map_label read them back, so they need the same, unchanged vector.
MapClaims map_claims(const std::vector<MapUnit>& units) {
  MapClaims claims;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!units[i].slots) continue;
    const auto [first, last] = *units[i].slots;
    // The bounds keep slot - 1 within 0 to 511. A unit on 510 to 515 claims 510, 511 and 512
    // alone.
    for (std::int64_t slot = std::max<std::int64_t>(first, 1); slot <= std::min<std::int64_t>(last, 512); ++slot)
      claims[static_cast<std::size_t>(slot - 1)].push_back(i);
  }
  return claims;
}

// Two empty keys would compare equal, so a first claimant without a key ends the test before the
// comparison. Units without a key therefore never pass as a stack.
bool is_stack(const std::vector<std::size_t>& claimants, const std::vector<MapUnit>& units) {
  if (claimants.size() < 2) return false;
  const std::optional<std::string>& first = units[claimants.front()].stack;
  if (!first) return false;
  return std::all_of(claimants.begin(), claimants.end(),
                     [&](std::size_t i) { return units[i].stack == first; });
}

// However small the ratio, the pitch stays at three quarters of kMapPitch or more.
int map_pitch(double ratio) { return std::max(kMapPitch * 3 / 4, static_cast<int>(std::lround(kMapPitch * ratio))); }

std::optional<int> slot_at(QPointF point, bool clamped) {
  // Rounding down matters left of and above the map: a plain cast would turn -0.5 into column 0,
  // while floor gives -1, which is refused or clamped below.
  int column = static_cast<int>(std::floor(point.x() / kMapPitch));
  int row = static_cast<int>(std::floor(point.y() / kMapPitch));
  if (clamped) {
    column = std::clamp(column, 0, 31);
    row = std::clamp(row, 0, kMapRows - 1);
  } else if (column < 0 || column > 31 || row < 0 || row >= kMapRows) {
    return std::nullopt;
  }
  // Column 31 of row 0 is slot 32, and column 0 of row 1 is slot 33.
  return row * 32 + column + 1;
}

std::optional<std::string> owner_of(int slot, const MapClaims& claims, const std::vector<MapUnit>& units,
                                    const std::optional<std::string>& selected) {
  if (slot < 1 || slot > 512) return std::nullopt;
  const auto& claimants = claims[static_cast<std::size_t>(slot - 1)];
  if (claimants.empty()) return std::nullopt;
  // On a shared slot the selected unit wins if it is among the claimants. Otherwise the one
  // earliest in `units` does.
  if (selected)
    for (std::size_t i : claimants)
      if (units[i].uid == *selected) return *selected;
  return units[claimants.front()].uid;
}

// Slot 34 lies in column 1 of row 1, so its corner is one pitch across and one pitch down.
QRectF cell_rect(std::int64_t slot) {
  const std::int64_t column = (slot - 1) % kMapColumns;
  const std::int64_t row = (slot - 1) / kMapColumns;
  return {static_cast<qreal>(column * kMapPitch), static_cast<qreal>(row * kMapPitch), kMapCell, kMapCell};
}

QRectF frame_of(const std::optional<MapMove::Span>& block) {
  if (!block) return {};
  const auto [lo, hi] = appmodel::map_first_row(*block);
  const QRectF first = cell_rect(lo);
  // The width is a pitch for each step from lo to hi plus one whole last cell, which leaves out
  // the gap after it. This holds only with both ends in one row.
  return {first.x(), first.y(), static_cast<qreal>(kMapPitch * (hi - lo) + kMapCell), kMapCell};
}

// Cuts a block where the map's rows end: 30 to 70 gives 30 to 32, 33 to 64 and 65 to 70. A block
// wholly outside 1 to 512 gives an empty list, and one partly outside is trimmed.
std::vector<MapMove::Span> row_segments(MapMove::Span block) {
  std::vector<MapMove::Span> out;
  if (block.first > 512 || block.second < 1) return out;
  const std::int64_t last = std::min<std::int64_t>(block.second, 512);
  for (std::int64_t start = std::max<std::int64_t>(block.first, 1); start <= last;) {
    const std::int64_t end = std::min(row_end(start), last);
    out.emplace_back(start, end);
    start = end + 1;
  }
  return out;
}

std::optional<MapLabel> map_label(std::size_t index, const std::vector<MapUnit>& units, const MapClaims& claims) {
  const MapUnit& unit = units[index];
  if (!unit.slots || unit.slots->first > 512 || unit.slots->second < 1) return std::nullopt;
  const std::int64_t f = std::max<std::int64_t>(unit.slots->first, 1);
  const std::int64_t l = std::min<std::int64_t>(unit.slots->second, 512);
  const auto& here = claims[static_cast<std::size_t>(f - 1)];
  // The units of a stack lie on the same slots, so only the first claimant is labelled and the
  // numbers don't print over each other.
  if (is_stack(here, units) && here.front() != index) return std::nullopt;
  if (unit.row < 10) return MapLabel{cell_rect(f), 9};
  // The first test also guards the last: f + 1 <= l keeps f at 511 or less, so claims[f], the list
  // of slot f + 1, exists. Equal lists mean that a label over both cells covers no slot with other
  // claimants.
  const bool room = f + 1 <= l && row_end(f) == row_end(f + 1) && claims[static_cast<std::size_t>(f)] == here;
  if (!room) return MapLabel{cell_rect(f), 7};
  return MapLabel{cell_rect(f).united(cell_rect(f + 1)), 9};
}

// The hue repeats every ten rows and every second ten is paler. Row 13 gives n = 12: the third
// hue, paler. Row 21 looks like row 1 again, and a row below 1 is coloured as row 1.
QColor unit_colour(std::int64_t row, bool dark) {
  static constexpr std::array<double, 10> kHues{0.58, 0.33, 0.12, 0.76, 0.47, 0.66, 0.20, 0.86, 0.53, 0.08};
  const std::int64_t n = std::max<std::int64_t>(row, 1) - 1;
  const bool paler = (n / 10) % 2 == 1;
  const double brightness = dark ? (paler ? 0.70 : 0.84) : (paler ? 0.76 : 0.88);
  return QColor::fromHsvF(static_cast<float>(kHues[static_cast<std::size_t>(n % 10)]), paler ? 0.35f : 0.5f,
                          static_cast<float>(brightness));
}

QString map_summary(const std::vector<MapUnit>& units, const MapClaims& claims,
                    const std::function<bool(const std::string&)>& lit) {
  // Counts slots, not pairs of units: two units overlapping on five slots give 5, and a slot with
  // three claimants counts once.
  const auto shared = std::count_if(claims.begin(), claims.end(), [&](const std::vector<std::size_t>& c) {
    return c.size() >= 2 && !is_stack(c, units);
  });
  QStringList parts;
  parts
      << (shared > 0
              ? map_rules_tr("%1 channels claimed by two units").arg(static_cast<qlonglong>(shared))
              : map_rules_tr("no overlaps"));
  for (const MapUnit& unit : units) {
    if (!unit.slots) continue;
    const auto row = static_cast<qlonglong>(unit.row);
    const auto first = static_cast<qlonglong>(unit.slots->first);
    const auto last = static_cast<qlonglong>(unit.slots->second);
    parts << (lit(unit.uid) ? map_rules_tr("row %1 on %2 to %3, identifying")
                            : map_rules_tr("row %1 on %2 to %3"))
                 .arg(row)
                 .arg(first)
                 .arg(last);
  }
  return parts.join(QStringLiteral("; "));
}

}  // namespace veltrix::ui
