#pragma once
// ChannelMap: one channel map of the line plan window: its title ("Current",
// "Proposed" or "Read back") over the 16 row labels (each row's first slot,
// "001" to "481") beside the drawn grid (MapCanvas), which it hands the units
// to show. GUI thread.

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

 private:
  QLabel* title_;
  MapCanvas* canvas_;
};

}  // namespace veltrix::ui
