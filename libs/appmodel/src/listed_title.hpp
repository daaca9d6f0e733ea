#pragma once
// The title of a unit as the sidebar lists it: that of the first row of
// `fixtures` with the UID; none when the unit is not listed. A sheet opened
// for a unit keeps it as its heading.

#include <algorithm>
#include <optional>
#include <string>

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

inline std::optional<std::string> listed_title(const AppModel& model, const std::string& uid) {
  const auto& rows = model.fixtures();
  auto row = std::find_if(rows.begin(), rows.end(), [&](const Fixture& f) { return f.uid == uid; });
  if (row == rows.end()) return std::nullopt;
  return row->title();
}

}  // namespace veltrix::appmodel
