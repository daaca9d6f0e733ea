#pragma once
// Failure text: how a sheet shows a failure in its own place (rather than
// in the error banner): an engine error rendered in the user's language and
// temperature unit, any other failure by its own text.

#include <exception>
#include <string>

#include "veltrix/client/format/temperature_unit.hpp"

namespace veltrix::appmodel {

std::string failure_text(const client::TemperatureUnit& unit, const std::exception_ptr& failure);

}  // namespace veltrix::appmodel
