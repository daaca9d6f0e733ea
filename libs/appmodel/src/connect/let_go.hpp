#pragma once
// Letting go of a line's client or a rig: the last reference is dropped on a
// background job, so closing the line never stalls the GUI thread.

#include <memory>
#include <utility>

#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

template <class T>
void let_go(std::shared_ptr<T> held) {
  if (!held) return;
  client::start_in_background([held = std::move(held)]() mutable { held.reset(); });
}

}  // namespace veltrix::appmodel
