#pragma once
// LineClientPtr: how the model holds a line's client, nameable without the
// client's whole interface.

#include <memory>

namespace veltrix::client {
class LineClient;
}  // namespace veltrix::client

namespace veltrix::appmodel {

using LineClientPtr = std::shared_ptr<client::LineClient>;

}  // namespace veltrix::appmodel
