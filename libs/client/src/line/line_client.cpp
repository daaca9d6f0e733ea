#include "veltrix/client/line/line_client.hpp"

namespace veltrix::client {

LineClient::LineClient() = default;

// Runs after the derived client's members are gone, so whoever waits on
// gone() finds the line closed.
LineClient::~LineClient() { gone_.come(); }

}  // namespace veltrix::client
