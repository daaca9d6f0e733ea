// Members whose own work arrives with later changes (the assistant's scan
// notice). Until then each does the least its callers rely on. Each moves
// out of here to its own file when its work lands.

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

void AssistantModel::note_scan() {}

}  // namespace veltrix::appmodel
