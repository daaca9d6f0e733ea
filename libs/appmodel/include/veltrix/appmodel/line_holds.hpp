#pragma once
// LineHolds: what holds the line now, as the features that hold it say. A
// feature model that can hold the line (a running monitor, a walk, an open
// sheet) names each of its holds once, when it is made, with a check of its
// own state; the watch model asks them in its order of precedence
// (`WatchModel::line_holder`), and a feature made before the holder asks one
// by its name (the library: whether a unit is monitored). Kept by the core for
// its life (`actions.line_holds()`). GUI thread only.
//
//   actions.line_holds().add("finish", [this] { return finish().has_value(); });
//   if (actions_.line_holds().holds("monitor")) co_return;

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace veltrix::appmodel {

class LineHolds final {
 public:
  // The check of the hold `name`, asked each time; a name given again
  // replaces the earlier check.
  void add(std::string name, std::function<bool()> holds) {
    holds_.insert_or_assign(std::move(name), std::move(holds));
  }
  // Whether the hold `name` is there now; false for a name no feature gave.
  bool holds(std::string_view name) const {
    auto found = holds_.find(name);
    return found != holds_.end() && found->second && found->second();
  }

 private:
  std::map<std::string, std::function<bool()>, std::less<>> holds_;
};

}  // namespace veltrix::appmodel
