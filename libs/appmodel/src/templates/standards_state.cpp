/*
 * The folder comes from the first filed standard's path, with `dir` used only while none is filed.
 */
#include "veltrix/appmodel/states/standards_state.hpp"

namespace veltrix::appmodel {

std::optional<std::string> StandardsState::folder() const {
  if (!filed.empty()) return filed.front().path.parent_path().string();
  return dir;
}

}  // namespace veltrix::appmodel
