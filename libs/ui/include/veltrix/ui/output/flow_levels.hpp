#pragma once
// FlowLevels: the strip of level buttons under the channel up in a channel
// walk: one button per level the channel is shown at, the level up now lit
// (checked), the levels up before ticked, every other one dotted; pressing
// a button, the lit one too, asks for that level (`picked`). Two columns
// when the levels carry meanings worth telling apart, else four; the strip
// scrolls past five rows. It keeps nothing but what it was last given.
// GUI thread.
//
//   auto* strip = new FlowLevels(panel);
//   strip->set_levels(view.channel.steps, view.step, view.shown);
//   connect(strip, &FlowLevels::picked, [&](int i) { model.walk_show(channel, i); });

#include <QtCore/QList>
#include <QtGui/QFont>
#include <QtWidgets/QScrollArea>
#include <cstddef>
#include <vector>

#include "veltrix/tasks/walk/walk_plan.hpp"

class QPushButton;
class QGridLayout;

namespace veltrix::ui {

class FlowLevels final : public QScrollArea {
  Q_OBJECT

 public:
  explicit FlowLevels(QWidget* parent = nullptr);

  // The levels in walk order, the index of the one up, the indices shown so
  // far. A `current` outside the levels lights none.
  void set_levels(const std::vector<tasks::walk::WalkLevel>& levels, std::size_t current,
                  const std::vector<std::size_t>& shown);
  // The buttons, in level order.
  QList<QPushButton*> buttons() const { return buttons_; }

  // Whether the meanings (an absent one counting as a value of its own)
  // hold at least two different values.
  static bool named(const std::vector<tasks::walk::WalkLevel>& levels);
  // 2 when named, else 4.
  static int columns(const std::vector<tasks::walk::WalkLevel>& levels);
  // A level's button in `font`: a line of its title, five sixteenths of a
  // line above and below it.
  static int button_height(const QFont& font);
  // The room between two rows: six sixteenths of a line of `font`.
  static int row_spacing(const QFont& font);
  // A button and the room below it for each row, at most five; 0 for no levels.
  static int strip_height(int count, int columns, const QFont& font);
  // "{value} · {meaning}" when named and the level has a meaning, else the value.
  static QString title(const tasks::walk::WalkLevel& level, bool named);
  // "lightbulb.fill" for the level up, "checkmark" for one shown before, else "circle.dotted".
  static QString symbol(std::size_t index, std::size_t current, const std::vector<std::size_t>& shown);

 Q_SIGNALS:
  void picked(int index);

 private:
  void rebuild();
  void mark();

  std::vector<tasks::walk::WalkLevel> levels_;
  std::size_t current_ = 0;
  std::vector<std::size_t> shown_;
  QList<QPushButton*> buttons_;
};

}  // namespace veltrix::ui
