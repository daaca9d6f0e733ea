// Members whose own work arrives with later changes (identify, walks and
// held output, the assistant's scan notice). Until then each does the least
// its callers rely on: nothing, or the plain state change they expect. Each
// moves out of here to its own file when its work lands.

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

void AppModel::note_identify(const diagnostics::snapshot::DiagnosticSnapshot&) {}
void AssistantModel::note_scan() {}

void AppModel::stop_walk() {}

void AppModel::end_rehold() {
  set_dmx_pending(false);
  if (dmx_rehold()) dmx_rehold()->cancel();
  set_dmx_rehold(std::nullopt);
}

// The report's identify button, until identify lands: it does nothing.
void AppModel::toggle_identify(const std::optional<std::string>&, std::function<void(const ClientError&)>) {}

}  // namespace veltrix::appmodel
