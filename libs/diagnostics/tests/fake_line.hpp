#pragma once
// A controller on a fake line for the diagnostics tests, with its own fake
// clock; both fakes stay reachable for scripting and inspection.

#include <memory>

#include "veltrix/rdm/controller.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::diagnostics::test {

inline constexpr rdm::Uid kMe{0x7FF0, 1};
inline constexpr rdm::Uid kUnit{0x7FF1, 0x20};

struct FakeLine {
  testing::FakeTransport* fake;
  testing::FakeClock* clock;
  rdm::Controller controller;

  FakeLine()
      : FakeLine(std::make_unique<testing::FakeTransport>(),
                 std::make_unique<testing::FakeClock>()) {}

 private:
  FakeLine(std::unique_ptr<testing::FakeTransport> t, std::unique_ptr<testing::FakeClock> c)
      : fake(t.get()), clock(c.get()), controller(std::move(t), kMe, std::move(c)) {}
};

}  // namespace veltrix::diagnostics::test
