#pragma once
// AddressStrip: the 512 DMX slots of one line drawn as 8 rows of 64 cells
// in one paint pass, with the row labels 001, 065, ... 449 at the left,
// each row as tall as its label's line at the window's text size.
// A cell is faint when no unit claims its slot, the accent colour (lighter
// for units at odd positions) when one does, and the pass or fault mark
// colour when several do, as the report's `on_purpose` test judges the
// sharing. claims() and the legend's clash and alike sets are pure.
//
//   auto claims = AddressStrip::claims({{{1, 16}}, {{10, 20}}});   // claims[9] == {0, 1}

#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "veltrix/appmodel/watch/patch.hpp"

namespace veltrix::ui {

// One unit's slot ranges, both ends included, within 1 to 512.
using UnitSpans = std::vector<appmodel::PatchRange>;
// For slot k + 1, the positions of the units claiming it, ascending, each once.
using Claims = std::array<std::vector<int>, 512>;
// Whether the units at these positions (ascending) share slots on purpose.
using OnPurpose = std::function<bool(const std::vector<int>& positions)>;

// The units that share a slot against the line's word (`clash`), and those
// that share only slots the line accepts (`alike`; a unit in both clashes).
struct SharedSlots {
  std::set<int> clash;
  std::set<int> alike;
};
SharedSlots shared_slots(const Claims& claims, const OnPurpose& on_purpose);
// The same as a mark for each position up to the last that shares a slot
// (a refresh's legend asks each unit's).
enum class Shares : std::uint8_t { None, Alike, Clash };
std::vector<Shares> shared_marks(const Claims& claims, const OnPurpose& on_purpose);

class AddressStrip final : public QWidget {
  Q_OBJECT

 public:
  AddressStrip(const std::vector<UnitSpans>& spans, const OnPurpose& on_purpose, QWidget* parent = nullptr);

  // The units' spans as they are now: the cells are judged at once, and the
  // strip is drawn again only when a cell's colour changed.
  void set_spans(const std::vector<UnitSpans>& spans, const OnPurpose& on_purpose);
  // The same given the spans' claims table (`claims(spans)`), made once for the strip and its legend.
  void set_claims(const Claims& table, const OnPurpose& on_purpose);

  // The claims table of the span list; a slot outside 1 to 512 is skipped.
  static Claims claims(const std::vector<UnitSpans>& spans);
  // Where slot `slot` (1 to 512) is drawn, in the widget's coordinates.
  QRectF cell_rect(int slot) const;

  // From one row's top to the next: the row label's line and a gap, so the
  // rows and their cells grow with the label's font (16 at scale 1).
  int row_pitch() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What a cell shows: no claimant, one (at an even or odd position), or
  // several sharing on purpose or against the line's word.
  enum class Cell : std::uint8_t { Free, Even, Odd, Alike, Clash };
  // Where the cells stand: their left edge, and one row's pitch.
  struct Grid {
    double left = 0;
    int pitch = 0;
  };

  int label_width() const;
  Grid grid() const;
  QRectF cell_rect(const Grid& grid, int slot) const;

  std::array<Cell, 512> cells_{};
};

}  // namespace veltrix::ui
