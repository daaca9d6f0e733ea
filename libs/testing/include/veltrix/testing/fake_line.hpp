#pragma once
// A controller on a fake line with its own fake clock; both fakes stay
// reachable for scripting and inspection. The clock is not attached to the
// line: messages take no time unless a test attaches it.

#include <memory>
#include <utility>

#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::testing {

// The controller's own UID on a fake line unless a test names another.
inline constexpr rdm::Uid kFakeController{0x7FF0, 0x00000001};

struct FakeLine {
  FakeTransport* fake;
  FakeClock* clock;
  rdm::Controller controller;

  explicit FakeLine(const rdm::Uid& me = kFakeController)
      : FakeLine(std::make_unique<FakeTransport>(), std::make_unique<FakeClock>(), me) {}

 private:
  FakeLine(std::unique_ptr<FakeTransport> t, std::unique_ptr<FakeClock> c, const rdm::Uid& me)
      : fake(t.get()), clock(c.get()), controller(std::move(t), me, std::move(c)) {}
};

}  // namespace veltrix::testing
