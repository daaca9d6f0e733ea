#pragma once
// The diagnostics tests' usual controller and unit on a fake line.

#include "veltrix/rdm/uid.hpp"
#include "veltrix/testing/fake_line.hpp"

namespace veltrix::test {

inline constexpr rdm::Uid kMe = testing::kFakeController;
inline constexpr rdm::Uid kUnit{0x7FF1, 0x20};

using FakeLine = testing::FakeLine;

}  // namespace veltrix::test
