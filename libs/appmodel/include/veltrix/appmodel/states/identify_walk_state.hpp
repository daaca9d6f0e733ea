#pragma once
// IdentifyWalkState: an identify walk: each chosen unit of a line lit in
// turn for `hold`, the one lit now, its place in the walk, and the units the
// engine failed to light or put out. Its stepping loop is `task`; `running`
// says whether it still steps. The model holds it from the walk's start
// until the next walk or a disconnect (null: none). Observed by its views;
// each field signals only when its value changes. GUI thread.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/loop_state.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"

namespace veltrix::appmodel {

class IdentifyWalkState : public LoopState {
  Q_OBJECT

 public:
  using FailedFixture = tasks::scan::FailedFixture;

  explicit IdentifyWalkState(QObject* parent = nullptr) : LoopState(parent) {}

  // how long each unit stays lit; read afresh before every wait
  std::chrono::milliseconds hold() const { return hold_.value(); }
  void set_hold(std::chrono::milliseconds value) { hold_ = value; }
  QBindable<std::chrono::milliseconds> bindable_hold() { return &hold_; }
  // the unit lit now
  const std::optional<std::string>& current() const { return current_.value(); }
  void set_current(const std::optional<std::string>& value) { current_ = value; }
  QBindable<std::optional<std::string>> bindable_current() { return &current_; }
  // the lit unit's place in the walk as the last step reported it
  int position() const { return position_.value(); }
  void set_position(int value) { position_ = value; }
  QBindable<int> bindable_position() { return &position_; }
  // the units in the walk, fixed at the start
  int count() const { return count_.value(); }
  void set_count(int value) { count_ = value; }
  QBindable<int> bindable_count() { return &count_; }
  // units the engine failed to light or put out, in the order reported
  const std::vector<FailedFixture>& failed() const { return failed_.value(); }
  void set_failed(const std::vector<FailedFixture>& value) { failed_ = value; }
  QBindable<std::vector<FailedFixture>> bindable_failed() { return &failed_; }

 Q_SIGNALS:
  void hold_changed();
  void current_changed();
  void position_changed();
  void count_changed();
  void failed_changed();

 private:
  Q_OBJECT_BINDABLE_PROPERTY(IdentifyWalkState, std::chrono::milliseconds, hold_,
                             &IdentifyWalkState::hold_changed)
  Q_OBJECT_BINDABLE_PROPERTY(IdentifyWalkState, std::optional<std::string>, current_,
                             &IdentifyWalkState::current_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(IdentifyWalkState, int, position_, 0,
                                       &IdentifyWalkState::position_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(IdentifyWalkState, int, count_, 0,
                                       &IdentifyWalkState::count_changed)
  Q_OBJECT_BINDABLE_PROPERTY(IdentifyWalkState, std::vector<FailedFixture>, failed_,
                             &IdentifyWalkState::failed_changed)
};

}  // namespace veltrix::appmodel
