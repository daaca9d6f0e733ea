#pragma once
// UniversesClosed: declared before what holds a simulated rig, it waits as
// it goes for the rig's universes to close. A rig's lines stay open while
// anything still holds them (a read still running on a line, a client let
// go in the background), and the next test that opens the same universes on
// the process's one simulated node would find them "already open".
//
//   struct Bench { UniversesClosed closed; AppModel model; ...
//                  Bench() { closed.watch(*rig); } };

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/client/services/rig_connection.hpp"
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
          for (const auto& gone : gone_)
            if (!gone()) return false;
          return true;
        },
        release_limit()))
        << "a universe of the rig is still open";
  }

  void watch(const client::RigConnection& rig) { gone_.push_back(rig.lines_gone()); }

 private:
  std::vector<std::function<bool()>> gone_;
};

}  // namespace veltrix::appmodel
