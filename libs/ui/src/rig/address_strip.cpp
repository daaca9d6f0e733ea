// AddressStrip: the claims table and the 512 cells in one pass.

#include "veltrix/ui/rig/address_strip.hpp"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <algorithm>
#include <map>

#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// Eight rows of 64 make the 512 cells that set_claims fills and paintEvent walks, so these two
// counts change only together with that 512.
constexpr int kRows = 8;
constexpr int kStripColumns = 64;
constexpr int kLeastPitch = 16;  // 14-pixel cells and 2 between at scale 1
constexpr int kRowGap = 2;
constexpr int kStripGap = 6;

QFont label_font(const QWidget* strip) {
  return view_font(strip, TextStyle::Caption2, std::nullopt, false, true);
}

}  // namespace

// The result is indexed by unit position and is only as long as the highest position that shares a
// slot, so a position past its end shares nothing. With slots claimed by {0, 2} and by {2} alone,
// and no on_purpose given, it has three entries: 0 and 2 are Clash, and 1 keeps the value resize
// gave it.
std::vector<Shares> shared_marks(const Claims& claims, const OnPurpose& on_purpose) {
  std::vector<Shares> marks;
  // Each set of claimants judged once; the slots of one unit mostly have
  // the same claimants as the slot before.
  std::map<std::vector<int>, bool> judged;
  // Points into claims, which stays unchanged throughout, so a run of equal lists costs one
  // comparison a slot and no map lookup.
  const std::vector<int>* last = nullptr;
  bool last_ok = false;
  for (const auto& claimants : claims) {
    if (claimants.size() < 2) continue;
    if (!last || *last != claimants) {
      auto found = judged.find(claimants);
      // An empty on_purpose counts as a no, which makes every shared slot a clash. The key is the
      // list in its order, so {0, 1} and {1, 0} would be judged apart.
      if (found == judged.end()) found = judged.emplace(claimants, on_purpose && on_purpose(claimants)).first;
      last = &claimants;
      last_ok = found->second;
    }
    const Shares mark = last_ok ? Shares::Alike : Shares::Clash;  // a clash anywhere wins
    for (const int position : claimants) {
      // A negative position gets no mark of its own, yet it counted towards the size above: {-1,
      // 3} still marks 3.
      if (position < 0) continue;
      if (static_cast<std::size_t>(position) >= marks.size()) marks.resize(static_cast<std::size_t>(position) + 1);
      // This relies on Shares being declared in rising order of gravity, with Clash above Alike.
      marks[static_cast<std::size_t>(position)] = std::max(marks[static_cast<std::size_t>(position)], mark);
    }
  }
  return marks;
}

SharedSlots shared_slots(const Claims& claims, const OnPurpose& on_purpose) {
  SharedSlots shared;
  const std::vector<Shares> marks = shared_marks(claims, on_purpose);
  // Positions come in rising order, so end() is the right insertion hint for both sets.
  for (int position = 0; position < static_cast<int>(marks.size()); ++position)
    if (marks[static_cast<std::size_t>(position)] == Shares::Clash)
      shared.clash.insert(shared.clash.end(), position);
    else if (marks[static_cast<std::size_t>(position)] == Shares::Alike)
      shared.alike.insert(shared.alike.end(), position);
  return shared;
}

AddressStrip::AddressStrip(const std::vector<UnitSpans>& spans, const OnPurpose& on_purpose, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("addressStrip"));
  // Each row as tall as its label's line, at every text size.
  follow_text_scale(this, [this](double) {
    setFixedHeight(kRows * row_pitch());
    updateGeometry();
    update();
  });
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(tr("The universe's 512 slots, each unit's footprint marked"));
  setAccessibleDescription(tr("Each unit's slots are listed below the strip."));
  set_spans(spans, on_purpose);
}

void AddressStrip::set_spans(const std::vector<UnitSpans>& spans, const OnPurpose& on_purpose) {
  set_claims(claims(spans), on_purpose);
}

void AddressStrip::set_claims(const Claims& table, const OnPurpose& on_purpose) {
  // The test is the line's findings' own, asked once for each set of claimants.
  std::map<std::vector<int>, bool> judged;
  std::array<Cell, 512> cells{};
  // The slot at index 0 is slot 1. A slot nobody claims keeps its initial cell.
  for (std::size_t at = 0; at < table.size(); ++at) {
    const auto& claimants = table[at];
    if (claimants.size() == 1) {
      // Lone claimants alternate by position, so neighbouring units stand apart: 0 and 2 take the
      // accent, 1 and 3 its lighter shade.
      cells[at] = claimants.front() % 2 == 0 ? Cell::Even : Cell::Odd;
    } else if (claimants.size() > 1) {
      auto found = judged.find(claimants);
      if (found == judged.end()) found = judged.emplace(claimants, on_purpose && on_purpose(claimants)).first;
      cells[at] = found->second ? Cell::Alike : Cell::Clash;
    }
  }
  // A unit read again as it was, or one elsewhere on the line, leaves the strip as drawn.
  if (cells == cells_) return;
  cells_ = cells;
  update();
}

Claims AddressStrip::claims(const std::vector<UnitSpans>& spans) {
  Claims table;
  for (int position = 0; position < static_cast<int>(spans.size()); ++position) {
    // A set for each unit, so ranges of one unit that overlap claim a slot once and the unit never
    // counts as sharing with itself.
    std::set<int> slots;
    for (const auto& range : spans[static_cast<std::size_t>(position)])
      for (int slot = std::max<int>(range.first, 1); slot <= std::min<int>(range.last, 512); ++slot) slots.insert(slot);
    // Units are visited in order, which leaves each slot's claimants ascending and makes equal
    // groups equal as lists.
    for (int slot : slots) table[static_cast<std::size_t>(slot - 1)].push_back(position);
  }
  return table;
}

int AddressStrip::label_width() const {
  return QFontMetrics(label_font(this)).horizontalAdvance(QStringLiteral("000")) + 2;
}

int AddressStrip::row_pitch() const {
  return std::max(kLeastPitch, QFontMetrics(label_font(this)).height() + kRowGap);
}

QSize AddressStrip::sizeHint() const { return {640, kRows * row_pitch()}; }

QSize AddressStrip::minimumSizeHint() const { return {120, kRows * row_pitch()}; }

AddressStrip::Grid AddressStrip::grid() const { return {static_cast<double>(label_width() + kStripGap), row_pitch()}; }

QRectF AddressStrip::cell_rect(int slot) const { return cell_rect(grid(), slot); }

// Takes the grid ready made, so a paint works out the font metrics once and not for each cell.
// With left at 40 and a width of 680, a column is 10 wide: slot 66 has index 65, so column 1 of
// row 1, at x 50 and 9 wide. On a narrow strip a cell keeps at least half a pixel.
QRectF AddressStrip::cell_rect(const Grid& grid, int slot) const {
  const int index = slot - 1;
  const double w = std::max(0.0, width() - grid.left);
  const int column = index % kStripColumns, row = index / kStripColumns;
  return {grid.left + column * w / kStripColumns, static_cast<double>(row * grid.pitch),
          std::max(0.5, w / kStripColumns - 1), static_cast<double>(grid.pitch - kRowGap)};
}

void AddressStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& p = palette();
  painter.setFont(label_font(this));
  painter.setPen(secondary_text(p));
  const int labels = label_width();
  const int pitch = row_pitch();
  // Each label is the first slot of its row, padded to three digits: 001, 065, up to 449.
  for (int row = 0; row < kRows; ++row)
    painter.drawText(QRect(0, row * pitch, labels, pitch - kRowGap),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1").arg(row * kStripColumns + 1, 3, 10, QLatin1Char('0')));
  QColor faint = secondary_text(p);
  faint.setAlphaF(0.15);
  const QColor accent = p.color(QPalette::Highlight);
  QColor light = accent;
  light.setAlphaF(0.55);
  const QColor pass = severity_colour(SeverityColour::PassMark, p);
  const QColor fault = severity_colour(SeverityColour::FaultMark, p);
  const Grid cells = grid();
  painter.setPen(Qt::NoPen);
  for (int slot = 1; slot <= 512; ++slot) {
    QColor colour = faint;
    switch (cells_[static_cast<std::size_t>(slot - 1)]) {
      case Cell::Free: break;
      case Cell::Even: colour = accent; break;
      case Cell::Odd: colour = light; break;
      case Cell::Alike: colour = pass; break;
      case Cell::Clash: colour = fault; break;
    }
    painter.fillRect(cell_rect(cells, slot), colour);
  }
}

void AddressStrip::changeEvent(QEvent* event) {
  // The colours are looked up at each paint, so drawing again is enough to take up a new palette.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
  QWidget::changeEvent(event);
}

}  // namespace veltrix::ui
