#pragma once
// The title of a unit as the sidebar lists it: that of the first row of
// `rows` (the core's fixtures) with the UID; none when the unit is not listed. A sheet opened
// for a unit keeps it as its heading.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"

namespace veltrix::appmodel {

inline std::optional<std::string> listed_title(const std::vector<Fixture>& rows,
                                               const std::string& uid) {
  auto row = std::find_if(rows.begin(), rows.end(), [&](const Fixture& f) { return f.uid == uid; });
  if (row == rows.end()) return std::nullopt;
  return row->title();
}

}  // namespace veltrix::appmodel
