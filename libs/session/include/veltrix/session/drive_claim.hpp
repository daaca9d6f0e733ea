#pragma once
// The register of an assistant's drives (load tests and mode sweeps run for
// an assistant on the technician's line) and one open drive's claim on it.
// While at least one claim is open the register holds one stop flag that all
// of them share: the technician's Stop sets it and so stops every drive at
// once; the first drive after the last claim has gone gets a fresh flag.
//
//   DriveClaim claim(core.drive_claims_lock, core.drive_claims);
//   CancelScope scope(*held, {core.released, claim.stop()});

#include <cstddef>
#include <mutex>

#include "veltrix/rdm/cancel_flags.hpp"

namespace veltrix::session {

struct DriveClaims {
  rdm::CancelFlag stop;  // none while no drive runs
  std::size_t count = 0;
};

class DriveClaim {
 public:
  DriveClaim(std::mutex& lock, DriveClaims& claims);
  ~DriveClaim();
  DriveClaim(const DriveClaim&) = delete;
  DriveClaim& operator=(const DriveClaim&) = delete;

  const rdm::CancelFlag& stop() const { return stop_; }
  bool stopped() const { return stop_->load(); }

 private:
  std::mutex& lock_;
  DriveClaims& claims_;
  rdm::CancelFlag stop_;
};

}  // namespace veltrix::session
