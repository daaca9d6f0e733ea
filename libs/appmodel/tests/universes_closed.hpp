#pragma once
// UniversesClosed: declared before what holds a simulated rig, it waits as
// it goes for the rig's universes to close. A rig's lines stay open while
// anything still holds them (a read still running on a line, a client let
// go in the background), and the next test that opens the same universes on
// the process's one simulated node would find them "already open".
//
//   struct Bench { UniversesClosed closed; AppModel model; ...
//                  Bench() { closed.watch(*rig->rig()); } };

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/session_core.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel {

class UniversesClosed {
 public:
  UniversesClosed() = default;
  UniversesClosed(const UniversesClosed&) = delete;
  UniversesClosed& operator=(const UniversesClosed&) = delete;
  ~UniversesClosed() {
    EXPECT_TRUE(testing::wait_until(
        [&] {
          for (const auto& core : cores_)
            if (!core.expired()) return false;
          return true;
        },
        release_limit()))
        << "a universe of the rig is still open";
  }

  // A line's universe is open while its core stands: the core holds the transport.
  void watch(const session::Rig& rig) {
    for (const auto& line : rig.lines()) cores_.emplace_back(line->shared_core());
  }

 private:
  std::vector<std::weak_ptr<const session::SessionCore>> cores_;
};

}  // namespace veltrix::appmodel
