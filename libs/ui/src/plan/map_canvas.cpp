// MapCanvas: the channel map's grid, drawn in two passes, and its editing.

#include "veltrix/ui/plan/map_canvas.hpp"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/plan/map_accessible.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

namespace {

using appmodel::MapMove;

// Factor applied to a colour's alpha, not a fixed alpha.
constexpr double kDimmed = 0.35;
// Measured in widget pixels, after the zoom has been applied.
constexpr qreal kDragThreshold = 3.0;

QColor faded(QColor colour, double opacity) {
  // Multiplies the alpha already there, so fading a half-transparent colour by 0.35 gives about
  // 0.175.
  colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
  return colour;
}

QPainterPath rounded(const QRectF& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// Alt is the selection's own key; many window managers take Alt-click and
// Alt-drag, so Ctrl-click selects one unit alone as well.
bool alone(Qt::KeyboardModifiers modifiers) {
  return modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier);
}

}  // namespace

// claims_ starts from an empty unit list and not as an empty container, because paintEvent reads
// an entry for each of the 512 slots even before the first show_units. The plan and the output
// facts are held by reference and must outlive the canvas.
MapCanvas::MapCanvas(appmodel::PlanModel& plan, const appmodel::OutputFacts& output, appmodel::PlanUndoSink* undo,
                     QWidget* parent)
    : QWidget(parent), plan_(plan), output_(output), undo_(undo), claims_(map_claims({})) {
  setObjectName(QStringLiteral("mapCanvas"));
  setFixedSize(kMapWidth, kMapHeight);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  install_map_accessibility();
  // lit() reads the output facts directly while painting, so a change there needs no more than a
  // repaint.
  connect(&output_, &appmodel::OutputFacts::identifying_changed, this,
          qOverload<>(&QWidget::update));
}

void MapCanvas::set_pitch(int pitch) {
  zoom_ = map_zoom(pitch);
  // Rounds up so that a fractional size doesn't cut off the last part of the grid: 300.2 becomes
  // 301.
  setFixedSize(static_cast<int>(std::ceil(kMapWidth * zoom_)), static_cast<int>(std::ceil(kMapHeight * zoom_)));
  update();
}

void MapCanvas::show_units(std::vector<MapUnit> units, std::optional<std::string> hovered,
                           std::optional<std::string> selected, bool editable) {
  // Must be worked out before selected_ is overwritten below. Showing the same selection again
  // doesn't count as new, so it doesn't move the spoken block.
  const bool newly_selected = selected && selected != selected_;
  units_ = std::move(units);
  // Claims hold indexes into units_, so the two have to be replaced together.
  claims_ = map_claims(units_);
  hovered_ = std::move(hovered);
  selected_ = std::move(selected);
  if (editable != editable_) {
    editable_ = editable;
    // Only an editable map takes the keyboard focus; a click takes it by hand
    // so that a click on an empty slot leaves the focus where it was.
    setFocusPolicy(editable ? Qt::TabFocus : Qt::NoFocus);
    // clearFocus leads to focusOutEvent, which also clears the plan's selection.
    if (!editable && hasFocus()) clearFocus();
    // Ends the drag without calling drop_plan_unit. drag_begun_ stays set, so the release that
    // follows isn't taken for a click.
    if (!editable) grab_.reset();
  }
  if (editable_ && newly_selected && plan_.line_plan()) {
    // The front of the stack speaks for all of it. With a stack of A and B, selecting B speaks A,
    // and selecting A afterwards announces nothing new.
    const auto stack = plan_.line_plan()->stack_of(*selected_);
    if (!stack.empty() && stack.front() != spoken_) set_spoken(stack.front());
  }
  update_cursor();
  update();
}

// spoken_ is set before focus_block sends its event, so a screen reader that asks for the state in
// response already finds the block focused. The isActive test avoids creating accessible objects
// when no assistive tool is running.
void MapCanvas::set_spoken(std::optional<std::string> uid) {
  if (uid == spoken_) return;
  spoken_ = std::move(uid);
  if (spoken_ && QAccessible::isActive())
    if (auto* map = dynamic_cast<MapAccessible*>(QAccessible::queryAccessibleInterface(this)))
      map->focus_block(*spoken_);
  Q_EMIT spoken_changed();
}

bool MapCanvas::lit(const std::string& uid) const {
  return output_.identifying().contains(uid);
}

// The pointer goes into units_ and is valid only until the next show_units.
const MapUnit* MapCanvas::find(const std::string& uid) const {
  for (const MapUnit& unit : units_)
    if (unit.uid == uid) return &unit;
  return nullptr;
}

void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(zoom_, zoom_);  // the grid is laid out in its own points
  const QPalette& colours = palette();
  const bool dark = is_dark(colours);
  const QColor primary = colours.color(QPalette::WindowText);
  const QColor secondary = secondary_text(colours);
  const QColor accent = colours.color(QPalette::Highlight);
  const QColor fault = severity_colour(SeverityColour::FaultMark, colours);
  const QColor caution = severity_colour(SeverityColour::CautionMark, colours);
  const bool any_change = std::any_of(units_.begin(), units_.end(), [](const MapUnit& u) { return u.changed; });

  // As soon as one unit has changed, all unchanged ones are dimmed; hovering also dims every unit
  // but the hovered one. A changed unit is thus still dimmed while another is hovered.
  const auto unit_dimmed = [&](const MapUnit& unit) {
    return (any_change && !unit.changed) || (hovered_ && *hovered_ != unit.uid);
  };
  // A stack ignores changes and is dimmed only while the pointer is over a unit outside it.
  const auto stack_dimmed = [&](const std::vector<std::size_t>& claimants) {
    return hovered_ && std::none_of(claimants.begin(), claimants.end(),
                                    [&](std::size_t i) { return units_[i].uid == *hovered_; });
  };

  // First pass: the cells.
  painter.setPen(Qt::NoPen);
  for (int slot = 1; slot <= 512; ++slot) {
    // Slots count from 1 and claims from 0, so slot 512 reads entry 511.
    const auto& claimants = claims_[static_cast<std::size_t>(slot - 1)];
    const QRectF cell = cell_rect(slot);
    const QPainterPath shape = rounded(cell, 1.5);
    if (claimants.empty()) {
      painter.fillPath(shape, faded(secondary, 0.14));
    } else if (claimants.size() == 1) {
      const MapUnit& unit = units_[claimants.front()];
      painter.fillPath(shape, faded(unit_colour(unit.row, dark), unit_dimmed(unit) ? kDimmed : 1.0));
    } else if (is_stack(claimants, units_)) {
      // A stack takes the colour of its first claimant, and the diagonal line tells it apart from
      // a single unit.
      const MapUnit& first = units_[claimants.front()];
      painter.fillPath(shape, faded(unit_colour(first.row, dark), stack_dimmed(claimants) ? kDimmed : 1.0));
      painter.setPen(QPen(faded(primary, 0.55), 1.2));
      painter.drawLine(cell.bottomLeft(), cell.topRight());
      painter.setPen(Qt::NoPen);
    } else {
      // Several claimants that don't form a stack are in conflict; this colour is never dimmed, so
      // it stands out during a hover too.
      painter.fillPath(shape, fault);
    }
  }

  // Second pass: outlines and row numbers, unit by unit.
  painter.setBrush(Qt::NoBrush);
  // Runs after all cells are filled, because the outlines reach past their cells and a neighbour
  // drawn later would cover them.
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const MapUnit& unit = units_[i];
    if (!unit.slots) continue;
    const auto segments = row_segments(*unit.slots);
    if (segments.empty()) continue;
    const auto outline = [&](const QColor& colour, qreal width, qreal grow, qreal radius) {
      painter.setPen(QPen(colour, width));
      // A unit that wraps over rows gets one outline per row segment, each spanning from its first
      // cell to its last.
      for (const auto& [first, last] : segments)
        painter.drawPath(rounded(cell_rect(first).united(cell_rect(last)).adjusted(-grow, -grow, grow, grow), radius));
    };
    const bool hovered = hovered_ == unit.uid;
    if (unit.changed || hovered) outline(primary, hovered ? 2 : 1, 0.5, 2);
    if (lit(unit.uid)) outline(caution, 2, 0.5, 2);
    // Drawn last and grown further than the others, so the selection stays visible around a hover
    // or identify outline.
    if (selected_ == unit.uid) outline(accent, 2.5, 1.5, 3);

    const auto label = map_label(i, units_, claims_);
    if (!label) continue;
    // The ink is chosen by the cell where the unit starts, so a unit in conflict only further
    // along keeps its normal ink.
    const auto& here = claims_[static_cast<std::size_t>(segments.front().first - 1)];
    QColor ink;
    if (here.size() >= 2 && !is_stack(here, units_)) {
      ink = dark ? Qt::black : Qt::white;
    } else {
      const bool dimmed = here.size() >= 2 ? stack_dimmed(here) : unit_dimmed(unit);
      // In a dark theme a dimmed cell lets the dark background through, so black digits would be
      // hard to read.
      ink = dimmed && dark ? Qt::white : Qt::black;
    }
    QFont font = this->font();
    // The size is in grid points; the painter's scale enlarges the text along with the cells.
    font.setPixelSize(label->size);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(label->rect, Qt::AlignCenter, QString::number(static_cast<qlonglong>(unit.row)));
  }
}

void MapCanvas::hover(std::optional<std::string> owner) {
  over_block_ = owner.has_value();
  update_cursor();
  plan_.hover_plan_unit(owner);
}

void MapCanvas::update_cursor() {
  // A running drag keeps the closed hand even when the pointer leaves the block, since grab_ alone
  // is enough.
  if (editable_ && (over_block_ || grab_))
    setCursor(grab_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
  else
    unsetCursor();
}

// Only records the press. Whether it becomes a click or a drag is settled later, by
// mouseReleaseEvent or by passing the threshold in mouseMoveEvent. The point is stored without
// zoom, the form slot_at is given everywhere.
void MapCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_at_ = event->position() / zoom_;
  press_alone_ = alone(event->modifiers());
  drag_begun_ = false;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position() / zoom_;
  const auto slot = slot_at(at, false);
  hover(slot ? owner_of(*slot, claims_, units_, selected_) : std::nullopt);
  if (!pressed_at_ || !editable_ || !(event->buttons() & Qt::LeftButton)) return;
  if (!drag_begun_) {
    // Converted back to widget pixels so that the hand movement needed is the same at every zoom:
    // at zoom 2, one grid point is 2 pixels and too little, while 1.5 points make 3 and start the
    // drag.
    const QPointF moved = (at - *pressed_at_) * zoom_;
    if (std::hypot(moved.x(), moved.y()) < kDragThreshold) return;
    drag_begun_ = true;
    // Uses the point and the modifiers of the press, not the current ones, so the block under the
    // original press is the one picked up.
    begin_drag(*pressed_at_, press_alone_);
  }
  // grab_ stays empty when the press hit no block; the movement then does nothing, and neither
  // does the release.
  if (grab_) drag_to(at);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_at_) return QWidget::mouseReleaseEvent(event);
  const QPointF at = *pressed_at_;
  pressed_at_.reset();
  if (drag_begun_) {
    drag_begun_ = false;
    if (!grab_) return;
    // Copied and cleared before the plan is told, so that anything the drop sets off finds the
    // canvas no longer dragging.
    const Grab grab = *grab_;
    grab_.reset();
    update_cursor();
    plan_.drop_plan_unit(grab.uid, grab.was, undo_);
    return;
  }
  click(at, press_alone_);
}

void MapCanvas::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  over_block_ = false;
  update_cursor();
  // The plan is told only if it still has a hovered unit, which avoids a needless update.
  if (plan_.line_plan() && plan_.line_plan()->hovered)
    hover(std::nullopt);
}

void MapCanvas::click(QPointF point, bool alone_key) {
  if (!editable_) return;
  const auto slot = slot_at(point, false);
  const auto owner = slot ? owner_of(*slot, claims_, units_, selected_) : std::nullopt;
  // A click on an empty slot passes no owner and so clears the selection. Selecting has to come
  // before setFocus, because focusInEvent would pick the first block if it found nothing selected.
  plan_.select_plan_unit(owner, alone_key);
  if (owner) setFocus(Qt::MouseFocusReason);
}

void MapCanvas::begin_drag(QPointF start, bool alone_key) {
  const auto slot = slot_at(start, false);
  if (!slot) return;
  const auto owner = owner_of(*slot, claims_, units_, selected_);
  if (!owner) return;
  const MapUnit* unit = find(*owner);
  if (!unit || !unit->slots) return;
  // How far into the unit it was gripped: pressing slot 105 of a unit that starts at 101 gives 4,
  // which lets the unit follow the pointer without jumping its start there. Read before the
  // selection call, as the unit pointer wouldn't survive a show_units.
  const std::int64_t offset = *slot - unit->slots->first;
  const std::string uid = *owner;
  plan_.select_plan_unit(uid, alone_key);
  // The fields to hand back on drop, read after selecting because held belongs to the new
  // selection. They stay at their defaults if nothing is held.
  appmodel::PlanFields was;
  if (plan_.line_plan() && plan_.line_plan()->held)
    was = plan_.line_plan()->held->was;
  grab_ = Grab{uid, offset, std::move(was)};
  update_cursor();
  setFocus(Qt::MouseFocusReason);
}

void MapCanvas::drag_to(QPointF point) {
  // Dereferenced unchecked: with true as its second argument, slot_at has to return a slot even
  // for a point outside the grid.
  const int slot = *slot_at(point, true);
  plan_.move_plan_unit(grab_->uid, appmodel::map_dropped(slot, grab_->offset));
}

// QWidget::event uses Tab to move the focus before keyPressEvent is reached, so it has to be
// caught here. When tab() returns false the key goes on to the base class, and the focus can leave
// the map.
bool MapCanvas::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      const bool backward = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      if (tab(backward)) {
        key->accept();
        return true;
      }
    }
  }
  return QWidget::event(event);
}

bool MapCanvas::tab(bool backward) {
  if (!editable_ || !plan_.line_plan()) return false;
  const appmodel::LinePlanState& plan = *plan_.line_plan();
  const std::vector<std::string> blocks = plan.movable_blocks();
  const auto count = static_cast<std::ptrdiff_t>(blocks.size());
  // With three blocks and no selection, Tab goes to index 0 and Shift+Tab to index 2. With the
  // second block selected Tab goes to 2, and the next Tab reaches 3, which is out of range and
  // returns false.
  std::ptrdiff_t target = backward ? count - 1 : 0;
  if (plan.selected) {
    const auto stack = plan.stack_of(*plan.selected);
    // Any member of a stack may be selected, so the search uses the front one, the same unit that
    // show_units makes spoken.
    const std::string anchor = stack.empty() ? *plan.selected : stack.front();
    const auto at = std::find(blocks.begin(), blocks.end(), anchor);
    if (at != blocks.end()) target = (at - blocks.begin()) + (backward ? -1 : 1);
  }
  if (target < 0 || target >= count) return false;
  plan_.select_plan_unit(blocks[static_cast<std::size_t>(target)], false);
  return true;
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  std::optional<MapMove::Direction> direction;
  switch (event->key()) {
    case Qt::Key_Left:
      direction = MapMove::Direction::Left;
      break;
    case Qt::Key_Right:
      direction = MapMove::Direction::Right;
      break;
    case Qt::Key_Up:
      direction = MapMove::Direction::Up;
      break;
    case Qt::Key_Down:
      direction = MapMove::Direction::Down;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      if (editable_ && selected_) {
        plan_.select_plan_unit(std::nullopt, false);
        return event->accept();
      }
      // Ignored when there is nothing to deselect, so that the parent widget can act on Enter or
      // Escape.
      return event->ignore();
    default:
      return QWidget::keyPressEvent(event);
  }
  if (!editable_ || !selected_ || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return event->ignore();
  // direction is set by now, as the cases that leave it empty have returned. Shift asks for the
  // flush move; arrows with Ctrl, Alt or Meta were passed on above.
  plan_.nudge_plan_unit(*direction, mods & Qt::ShiftModifier, undo_);
  event->accept();
}

void MapCanvas::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Coming back to the window must not select anything by itself. For other reasons, such as Tab,
  // a map without a selection starts at its first block so that the arrow keys have something to
  // move.
  if (event->reason() == Qt::ActiveWindowFocusReason || !plan_.line_plan() ||
      plan_.line_plan()->selected)
    return;
  const auto blocks = plan_.line_plan()->movable_blocks();
  if (!blocks.empty()) plan_.select_plan_unit(blocks.front(), false);
}

void MapCanvas::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Switching windows or opening a popup menu keeps the selection; moving the focus elsewhere ends
  // it.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  plan_.select_plan_unit(std::nullopt, false);
}

}  // namespace veltrix::ui
