#pragma once
// The sentence of the Failed error a call throws, "(no failure)" when it
// throws none; a Widget error fails the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "veltrix/session/error.hpp"

namespace veltrix::session::checks {

inline std::string failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::Failed) << e.id();
    return e.message();
  }
  return "(no failure)";
}

}  // namespace veltrix::session::checks
