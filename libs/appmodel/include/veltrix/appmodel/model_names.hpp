#pragma once
// Names the model and its features use, nameable without the core's whole
// interface; declared at namespace scope because members named `client` and
// `snapshot` hide the namespaces inside the classes.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

#include "veltrix/appmodel/line_client_ptr.hpp"

namespace veltrix::client {
class ClientError;
class TemperatureUnit;
}  // namespace veltrix::client

namespace veltrix::appmodel {

using ClientError = client::ClientError;
using TemperatureUnit = client::TemperatureUnit;
using ClientsByUniverse = std::map<std::uint16_t, LineClientPtr>;
using OptionalTime = std::optional<std::chrono::system_clock::time_point>;

}  // namespace veltrix::appmodel
