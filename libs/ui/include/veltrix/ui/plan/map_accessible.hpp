#pragma once
// What screen readers find on a channel map. The map is one element named
// by its title; a read-only map's value is its spoken summary, while the
// editable map holds one adjustable element per movable block (a stack is
// one block), named by its rows and unit ("rows 2 to 3, a stack of 2,
// Spot"), valued by where the plan puts it ("40 to 51, overlaps row 3 on
// 45 to 51"). Increase and decrease step a block one channel later or
// earlier; six named actions step it a channel or a row, or push it flush
// against its neighbour. Each action selects the block first and moves it
// through the model, which records the undo step and speaks the result.
// GUI thread.

#include <map>

#include <QtWidgets/QAccessibleWidget>

namespace veltrix::ui {

class MapCanvas;

// The names of the six move actions, in their order.
const QStringList& map_move_actions();

// Makes MapCanvas widgets answer with the interfaces below; once per process.
void install_map_accessibility();

class MapAccessible final : public QAccessibleWidget {
 public:
  explicit MapAccessible(MapCanvas* canvas);
  ~MapAccessible() override;

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // Tells screen readers the focus is on the block of `uid`.
  void focus_block(const std::string& uid);

 private:
  MapCanvas* canvas() const;
  std::vector<std::string> blocks() const;

  mutable std::map<std::string, QAccessible::Id> elements_;
};

}  // namespace veltrix::ui
