#pragma once
// ModelGuard: a coroutine's re-check after a wait (`AppModel::Guard`). It is
// taken before the coroutine awaits and, once resumed, the work goes on only
// while it holds: the model still there, its line neither let go nor
// released to quit meanwhile, and the sheet's own check. Nameable without the core's whole interface.

#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <cstdint>
#include <functional>

namespace veltrix::appmodel {

class AppModel;

class ModelGuard {
 public:
  // True while the model lives, its line is the one the guard was taken
  // on and not released to quit, and `sheet_open` (when given) still holds.
  bool holds(const std::function<bool(const AppModel&)>& sheet_open = {}) const;
  // Finishes once the guard's line is let go or released to quit, or the
  // model is gone: at once when that has happened already. A wait under the
  // guard ends with it (answer_while.hpp).
  QFuture<void> let_go() const;

 private:
  friend class AppModel;
  ModelGuard(AppModel* model, std::uint64_t epoch);
  QPointer<AppModel> model_;
  std::uint64_t epoch_;
};

}  // namespace veltrix::appmodel
