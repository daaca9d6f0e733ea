/*
 * Counts live claims under one lock and gives them a shared stop flag, made by the first and
 * dropped by the last, so a later claim starts unstopped.
 */
#include "veltrix/session/drive_claim.hpp"

#include <atomic>
#include <memory>

namespace veltrix::session {

DriveClaim::DriveClaim(std::mutex& lock, DriveClaims& claims) : lock_(lock), claims_(claims) {
  std::lock_guard held(lock_);
  if (!claims_.stop) {
    claims_.stop = std::make_shared<std::atomic<bool>>(false);
    claims_.count = 0;
  }
  ++claims_.count;
  stop_ = claims_.stop;
}

DriveClaim::~DriveClaim() {
  std::lock_guard held(lock_);
  if (claims_.count > 0 && --claims_.count == 0) claims_.stop.reset();
}

}  // namespace veltrix::session
