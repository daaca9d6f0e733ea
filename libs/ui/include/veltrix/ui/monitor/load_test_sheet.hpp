#pragma once
// LoadTestSheet: the sheet in which the technician sets up a load test of
// the monitored unit, 540 wide: the level every channel goes to, how long it
// is held, and the channels held at a level of their own; below them what
// goes up, as the engine plans it. The plan is asked again whenever the
// level, the channels text or whether the monitor runs changes (not the
// hold). Every request carries a number; only the answer to the newest one
// is kept, so an answer arriving late, for channels typed before, is never
// shown nor lets the load start. "Put Under Load" starts the load through
// the model and closes the sheet; it is enabled only with a running
// monitor, valid channels, the plan for what is typed now and the model
// free. The form is the sheet's own; a new sheet starts from its defaults.
// GUI thread.
//
//   presenter.add({"loadTestSheet", ..., [&](QWidget* host) {
//     return new LoadTestSheet(model.facts(), model.monitor_model(), open_help, host); }, ...});

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "veltrix/appmodel/states/dmx_state.hpp"  // level pairs as the model hands them over
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

class QComboBox;
class QLineEdit;
class QSlider;

namespace veltrix::appmodel {
class CoreFacts;
class MonitorModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class LoadTestSheet final : public SheetFrame {
  Q_OBJECT

 public:
  LoadTestSheet(const appmodel::CoreFacts& facts, appmodel::MonitorModel& monitor,
                std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  // Stores the level as the slider reports it: the nearest whole number, a half going up.
  void set_level(double reported);
  std::int64_t level() const { return level_; }

  QLabel* unit_line() const { return unit_; }
  QSlider* level_slider() const { return slider_; }
  QLabel* level_value() const { return level_value_; }
  QComboBox* hold_picker() const { return hold_; }
  QLineEdit* channels_field() const { return channels_; }
  QWidget* reading() const { return reading_; }
  QWidget* invalid_line() const { return invalid_; }
  QWidget* error_line() const { return error_; }
  QLabel* error_text() const { return error_text_; }
  QWidget* preview() const { return preview_; }
  QLabel* preview_sentence() const { return sentence_; }
  QStringList preview_notes() const;
  QPushButton* start_button() const { return start_; }

 private:
  struct PlanKey {
    std::int64_t level = 0;
    QString text;
    bool ready = false;
    friend bool operator==(const PlanKey&, const PlanKey&) = default;
  };

  bool monitor_running() const;
  void follow_monitor();
  // Asks the plan again when the key changed.
  void key_changed();
  void ask_plan(std::uint64_t generation, const client::LevelPairs& pairs);
  void take_plan(std::uint64_t generation, std::optional<tasks::load::LoadPlanned> plan,
                 std::optional<QString> error);
  void refresh();
  std::int64_t hold_seconds() const;

  const appmodel::CoreFacts& facts_;
  appmodel::MonitorModel& monitor_;
  std::shared_ptr<appmodel::MonitorState> watched_;
  QMetaObject::Connection watched_running_;

  std::int64_t level_ = 255;
  std::optional<PlanKey> key_;
  std::uint64_t generation_ = 0;  // of the newest plan request
  std::optional<tasks::load::LoadPlanned> planned_;
  std::uint64_t planned_generation_ = 0;
  std::optional<QString> plan_error_;

  QLabel* unit_;
  QSlider* slider_;
  QLabel* level_value_;
  QComboBox* hold_;
  QLineEdit* channels_;
  QWidget* reading_;
  QWidget* invalid_;
  QLabel* invalid_text_;
  QWidget* error_;
  QLabel* error_text_;
  QWidget* preview_;
  QLabel* sentence_;
  QWidget* notes_;
  QPushButton* start_;
};

}  // namespace veltrix::ui
