#pragma once
// Whether the model is releasing its line to quit. Work the release cuts
// short (a discovery the engine cancels) then ends quietly instead of showing
// its failure in the banner of a window about to close.

#include <QtCore/QVariant>

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

inline constexpr const char* kQuittingProperty = "veltrixQuitting";

inline void mark_quitting(AppModel& model) { model.setProperty(kQuittingProperty, true); }

inline bool quitting(const AppModel& model) { return model.property(kQuittingProperty).toBool(); }

}  // namespace veltrix::appmodel
