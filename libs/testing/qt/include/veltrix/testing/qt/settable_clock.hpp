#pragma once
// SettableClock: a model clock whose time the test sets. Waits finish when
// the test moves the time past their end (advance), never on their own.

#include <QtCore/QPromise>
#include <chrono>
#include <memory>
#include <vector>

#include "veltrix/appmodel/model_clock.hpp"

namespace veltrix::testing {

class SettableClock final : public appmodel::ModelClock {
 public:
  explicit SettableClock(
      std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point{});

  std::chrono::system_clock::time_point now() const override { return now_; }
  QFuture<void> after(std::chrono::milliseconds duration) override;

  // Moves the time on and finishes every wait that has come due: how many.
  std::size_t advance(std::chrono::milliseconds by);
  // Waits not yet due.
  std::size_t waiting() const { return waits_.size(); }

 private:
  struct Wait {
    std::chrono::system_clock::time_point due;
    std::shared_ptr<QPromise<void>> promise;
  };
  std::chrono::system_clock::time_point now_;
  std::vector<Wait> waits_;
};

}  // namespace veltrix::testing
