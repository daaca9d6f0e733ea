#pragma once
// IdentifyWalkState: an identify walk: each chosen unit of a line lit in
// turn for `hold`, the one lit now, its place in the walk, and the units the
// engine failed to light or put out. Its stepping loop is `task`; `running`
// says whether it still steps. The model holds it from the walk's start
// until the next walk or a disconnect (null: none) and alone writes it;
// its views observe it. Each field signals only when its value changes.
// GUI thread.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/loop_state.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"

namespace veltrix::appmodel {

class OutputModel;
struct TestAccess;

class IdentifyWalkState : public LoopState {
  Q_OBJECT

 public:
  using FailedFixture = tasks::scan::FailedFixture;

  explicit IdentifyWalkState(QObject* parent = nullptr) : LoopState(parent) {}

  // how long each unit stays lit; read afresh before every wait
  std::chrono::milliseconds hold() const { return hold_; }
  // the unit lit now
  const std::optional<std::string>& current() const { return current_; }
  // the lit unit's place in the walk as the last step reported it
  int position() const { return position_; }
  // the units in the walk, fixed at the start
  int count() const { return count_; }
  // units the engine failed to light or put out, in the order reported
  const std::vector<FailedFixture>& failed() const { return failed_; }

 Q_SIGNALS:
  void hold_changed();
  void current_changed();
  void position_changed();
  void count_changed();
  void failed_changed();

 private:
  // Written by the output model alone (tests through their own TestAccess).
  friend class OutputModel;
  friend struct TestAccess;
  void set_hold(std::chrono::milliseconds value) {
    if (store_changed(hold_, value)) Q_EMIT hold_changed();
  }
  void set_current(const std::optional<std::string>& value) {
    if (store_changed(current_, value)) Q_EMIT current_changed();
  }
  void set_position(int value) {
    if (store_changed(position_, value)) Q_EMIT position_changed();
  }
  void set_count(int value) {
    if (store_changed(count_, value)) Q_EMIT count_changed();
  }
  void set_failed(const std::vector<FailedFixture>& value) {
    if (store_changed(failed_, value)) Q_EMIT failed_changed();
  }

  std::chrono::milliseconds hold_{};
  std::optional<std::string> current_{};
  int position_{0};
  int count_{0};
  std::vector<FailedFixture> failed_{};
};

}  // namespace veltrix::appmodel
