#pragma once
// How long quitting waits for the line's release before it gives up: the
// engine's limit, as the views' quit handshake times it.

#include <chrono>

namespace veltrix::appmodel {

std::chrono::milliseconds release_limit();

}  // namespace veltrix::appmodel
