// The room every view test's windows are given: a desktop's full-HD screen,
// whatever screen the offscreen platform reports (800 × 600), so that
// windows open at their own sizes; a test of a smaller screen sets its own.

#include <gtest/gtest.h>

#include <memory>

#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace {

class DesktopRoom final : public ::testing::Environment {
 public:
  void SetUp() override { room_ = std::make_unique<ScreenRoomForTests>(QRect(0, 0, 1920, 1080)); }
  void TearDown() override { room_.reset(); }

 private:
  std::unique_ptr<ScreenRoomForTests> room_;
};

[[maybe_unused]] ::testing::Environment* const kDesktopRoom = ::testing::AddGlobalTestEnvironment(new DesktopRoom);

}  // namespace
}  // namespace veltrix::ui
