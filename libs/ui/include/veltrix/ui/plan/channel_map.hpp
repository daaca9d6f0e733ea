#pragma once
// ChannelMap: one channel map of the line plan window: its title ("Current",
// "Proposed" or "Read back") over the 16 row labels (each row's first slot,
// "001" to "481") beside the drawn grid (MapCanvas), which it hands the units
// to show. GUI thread.

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include "veltrix/ui/plan/map_canvas.hpp"

class QLabel;

namespace veltrix::ui {

class ChannelMap final : public QWidget {
  Q_OBJECT

 public:
  ChannelMap(appmodel::PlanModel& plan, const appmodel::OutputFacts& output, appmodel::PlanUndoSink* undo,
             QWidget* parent = nullptr);

  void show_units(const QString& title, std::vector<MapUnit> units, std::optional<std::string> hovered,
                  std::optional<std::string> selected, bool editable);

  QString title() const;
  MapCanvas* canvas() const { return canvas_; }
  // The width the row labels and the grid take at the present text size,
  // known as soon as the scale is (before a hidden map is laid out again).
  int whole_width() const;
  // The map is as much larger as the text in the font in use, its row
  // labels and its blocks' numbers read at the text size; it is drawn
  // smaller only where it would not stand within `width` (the window's
  // width for one map), cells of 13 pixels at the least. Never for the
  // height: the window scrolls down to a map lower than it.
  void set_most_width(int width);
  // The pitch the map is drawn at within `width` (0: any), and the map's
  // size drawn at a pitch, known before it is drawn at it.
  int pitch_within(int width) const;
  QSize size_at(int pitch) const;

 private:
  QFont label_font(int pitch) const;
  int width_at(int pitch) const;

  QLabel* title_;
  QLabel* first_label_ = nullptr;
  QList<QLabel*> row_labels_;
  int most_ = 0;  // none: 0

  void apply_pitch();
  MapCanvas* canvas_;
};

}  // namespace veltrix::ui
