#pragma once
// LoadBanner: the strip above a watched unit while a load run drives it
// ("Under load at 200 — output ends in 45s", counting down once a second on
// the model's clock, with "End Load"), or, once the unit's last run ended,
// whether its output came down with the engine's summary, "Before and
// After…" and a dismiss button. Hidden otherwise. "End Load" is disabled
// while the core is busy.

#include <QtWidgets/QFrame>
#include <memory>

#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/tasks/load/load_report.hpp"

class QLabel;
class QPushButton;
class QToolButton;

namespace veltrix::appmodel {
class CoreFacts;
struct ModelServices;
class MonitorModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class SymbolImage;

class LoadBanner final : public QFrame {
  Q_OBJECT

 public:
  // The countdown runs on the clock of `services`.
  LoadBanner(const appmodel::CoreFacts& facts, appmodel::MonitorModel& monitor, const appmodel::ModelServices& services,
             QWidget* parent = nullptr);
  // The unit's session record; none hides the banner.
  void set_state(std::shared_ptr<appmodel::MonitorState> state);
  void refresh();

  QLabel* headline() const { return headline_; }
  // The symbol before the headline.
  SymbolImage* mark() const { return icon_; }
  QPushButton* end_load() const { return end_load_; }

 Q_SIGNALS:
  // "Before and After…": the pane shows the run's report.
  void show_report(const tasks::load::LoadReport& report);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  enum class Shown { None, Running, Ended };
  void tick();

  const appmodel::CoreFacts& facts_;
  appmodel::MonitorModel& monitor_;
  const appmodel::ModelServices& services_;
  std::shared_ptr<appmodel::MonitorState> state_;
  SymbolImage* icon_;
  QLabel* headline_;
  QLabel* detail_;
  QPushButton* end_load_;
  QPushButton* before_after_;
  QToolButton* dismiss_;
  bool ticking_ = false;
  Shown ground_ = Shown::None;  // the ground given last
};

}  // namespace veltrix::ui
