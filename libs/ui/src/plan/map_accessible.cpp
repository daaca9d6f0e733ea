// MapAccessible: the channel map and its movable blocks for screen readers.

#include "veltrix/ui/plan/map_accessible.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <array>

#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/plan/map_canvas.hpp"

namespace veltrix::ui {

namespace {

using appmodel::MapMove;

// Looks the text up under the "ChannelMap" context. Qt returns the source text itself when no
// translation is found, so callers can use the result without a fallback.
QString map_accessible_tr(const char* text) {
  return QCoreApplication::translate("ChannelMap", text);
}

struct Move {
  // Untranslated source text; map_move_actions and doAction translate it at the time of use.
  const char* name;
  MapMove::Direction direction;
  // Passed on to nudge_plan_unit, where the keyboard path passes the state of the Shift key.
  bool flush;
};

// The order is relied on: entry 0 also serves as the increase action and entry 1 as the decrease
// action, in doAction as well as in localizedActionDescription.
const std::array<Move, 6> kMoves{{
    {"Move one channel later", MapMove::Direction::Right, false},
    {"Move one channel earlier", MapMove::Direction::Left, false},
    {"Move one row later", MapMove::Direction::Down, false},
    {"Move one row earlier", MapMove::Direction::Up, false},
    {"Move flush against the unit before", MapMove::Direction::Left, true},
    {"Move flush against the unit after", MapMove::Direction::Right, true},
}};

// One movable block of the editable map.
class BlockAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // Holds only the uid and looks everything else up in the plan on each call, so a block needs no
  // update when its unit moves.
  BlockAccessible(MapCanvas* canvas, std::string uid) : canvas_(canvas), uid_(std::move(uid)) {}

  // The methods that dereference line_plan() check this first, because the plan can go away while
  // a screen reader still holds the block.
  bool isValid() const override { return canvas_ && canvas_->plan().line_plan(); }
  // A block has no QObject behind it, so Qt can't find it by object; MapAccessible::child
  // registers it and reaches it by id instead.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::Slider; }
  void setText(QAccessible::Text, const QString&) override {}

  // The whole stack speaks as one block: name and place come from stack_of, and a single lit
  // member is enough to add "identifying" to the value.
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const auto& plan = *canvas_->plan().line_plan();
    const auto stack = plan.stack_of(uid_);
    if (t == QAccessible::Name) return QString::fromStdString(plan.spoken_name(stack));
    if (t != QAccessible::Value) return {};
    const QString place = QString::fromStdString(plan.spoken_place(stack));
    for (const std::string& uid : stack)
      if (canvas_->lit(uid)) return map_accessible_tr("%1, identifying").arg(place);
    return place;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const auto* check = canvas_->plan().line_plan()->check_of(uid_);
    std::optional<MapMove::Span> block;
    // A span includes both its ends, hence the minus one: address 101 with footprint 16 gives 101
    // to 116. A missing footprint, or one below 1, leaves the span empty.
    if (check && check->to && check->to->footprint && *check->to->footprint >= 1)
      block = MapMove::Span{check->to->address, check->to->address + *check->to->footprint - 1};
    const QRectF points = frame_of(block);
    const double zoom = canvas_->zoom();
    // frame_of works in unscaled grid points, so corner and size are both multiplied by the zoom.
    // toAlignedRect rounds outward: at zoom 1.5, x 10 and width 7 become 15 to 25.5, which is
    // widened to 15 to 26.
    const QRect frame = QRectF(points.topLeft() * zoom, points.size() * zoom).toAlignedRect();
    return QRect(canvas_->mapToGlobal(frame.topLeft()), frame.size());
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    if (!isValid()) return state;
    state.selectable = true;
    state.selected = canvas_->plan().line_plan()->selected == uid_;
    // Can differ from selected: show_units makes the front of the stack the spoken block, so
    // selecting another member of the stack puts the focus on the front one.
    state.focused = canvas_->spoken() == uid_;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast is needed because the action interface is the second base; a plain this would reach
    // the caller as void* with the wrong base address.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    QStringList names{increaseAction(), decreaseAction()};
    names << map_move_actions();
    return names;
  }
  QString localizedActionDescription(const QString& name) const override {
    if (name == increaseAction()) return map_move_actions().at(0);
    if (name == decreaseAction()) return map_move_actions().at(1);
    return name;
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // Accepts the two Qt action names and both the translated and the source form of each kMoves
  // name. An unknown name does nothing.
  void doAction(const QString& name) override {
    if (!isValid()) return;
    std::optional<Move> move;
    if (name == increaseAction()) move = kMoves[0];
    if (name == decreaseAction()) move = kMoves[1];
    for (const Move& each : kMoves)
      if (name == map_accessible_tr(each.name) || name == QLatin1String(each.name)) move = each;
    if (!move) return;
    // Select the block first, so that the move takes its stack along.
    appmodel::PlanModel& plan = canvas_->plan();
    plan.select_plan_unit(uid_, false);
    // nudge_plan_unit takes no uid, so the block it is meant for has to be passed through the
    // selection made just before.
    plan.nudge_plan_unit(move->direction, move->flush, canvas_->undo());
  }

 private:
  // Becomes null when the canvas is destroyed, which isValid, window and parent depend on.
  QPointer<MapCanvas> canvas_;
  std::string uid_;
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* map_factory(const QString&, QObject* object) {
  if (auto* canvas = qobject_cast<MapCanvas*>(object)) return new MapAccessible(canvas);
  return nullptr;
}

}  // namespace

// Built on the first call and then reused, in the order of kMoves, since
// localizedActionDescription picks entries 0 and 1 by position.
const QStringList& map_move_actions() {
  static const QStringList names = [] {
    QStringList out;
    for (const Move& move : kMoves) out << map_accessible_tr(move.name);
    return out;
  }();
  return names;
}

void install_map_accessibility() {
  // Every MapCanvas constructor calls this function; the static local makes sure that the factory
  // is installed just once.
  static const bool installed = [] {
    QAccessible::installFactory(map_factory);
    return true;
  }();
  (void)installed;
}

MapAccessible::MapAccessible(MapCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::Graphic) {}

MapAccessible::~MapAccessible() {
  // The blocks were handed to Qt's registry in child(), so they are deleted through their ids and
  // not by pointer.
  for (const auto& [uid, id] : elements_) QAccessible::deleteAccessibleInterface(id);
}

// The constructor accepts only a MapCanvas, which is what makes the unchecked cast valid.
MapCanvas* MapAccessible::canvas() const { return static_cast<MapCanvas*>(widget()); }

// Defines the index order shared by child, indexOfChild and focus_block. It is computed afresh on
// each call, so an index holds only until the plan changes. A map that isn't editable has no
// children.
std::vector<std::string> MapAccessible::blocks() const {
  if (!canvas()->editable() || !canvas()->plan().line_plan()) return {};
  return canvas()->plan().line_plan()->movable_blocks();
}

QString MapAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Value) return QAccessibleWidget::text(t);
  // An editable map leaves its value empty, as its blocks report their own; a read-only map has no
  // blocks and gives a summary instead.
  if (canvas()->editable()) return {};
  return map_summary(canvas()->units(), canvas()->claims(),
                     [canvas = canvas()](const std::string& uid) { return canvas->lit(uid); });
}

int MapAccessible::childCount() const { return static_cast<int>(blocks().size()); }

QAccessibleInterface* MapAccessible::child(int index) const {
  const auto all = blocks();
  if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
  const std::string& uid = all[static_cast<std::size_t>(index)];
  // Blocks are created on first request and cached by uid, so a unit that moves from index 2 to
  // index 0 keeps the same interface and id.
  auto found = elements_.find(uid);
  if (found == elements_.end())
    found = elements_.emplace(uid, QAccessible::registerAccessibleInterface(new BlockAccessible(canvas(), uid))).first;
  return QAccessible::accessibleInterface(found->second);
}

int MapAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto all = blocks();
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto found = elements_.find(all[i]);
    // Compares only blocks that child() has already created; any other pointer can't be one of
    // this map's blocks.
    if (found != elements_.end() && QAccessible::accessibleInterface(found->second) == child)
      return static_cast<int>(i);
  }
  return -1;
}

// Expects screen coordinates, which is what BlockAccessible::rect returns. Where blocks overlap,
// the first in list order wins.
QAccessibleInterface* MapAccessible::childAt(int x, int y) const {
  for (int i = 0; i < childCount(); ++i)
    if (QAccessibleInterface* block = child(i); block && block->rect().contains(x, y)) return block;
  return nullptr;
}

void MapAccessible::focus_block(const std::string& uid) {
  const auto all = blocks();
  const auto at = std::find(all.begin(), all.end(), uid);
  if (at == all.end()) return;
  QAccessibleEvent event(canvas(), QAccessible::Focus);
  // Qt resolves the focused child by calling child() with this index, so it must come from the
  // same blocks() order.
  event.setChild(static_cast<int>(at - all.begin()));
  QAccessible::updateAccessibility(&event);
}

}  // namespace veltrix::ui
