#pragma once
// ProfileLibrary: the loaded model files, keyed by (ESTA manufacturer ID,
// DEVICE_INFO model ID), and the questions the engine asks them.
//
// Empty by default; mark_footprint_stuck records what a model file says.

#include <cstdint>
#include <set>
#include <utility>

namespace veltrix::diagnostics::quirks {

class ProfileLibrary {
 public:
  // True when the model files mark the model as one whose DEVICE_INFO
  // footprint does not follow its personality; false for an unknown model.
  bool footprint_stuck(std::uint16_t manufacturer_id, std::uint16_t model_id) const {
    return stuck_.contains({manufacturer_id, model_id});
  }
  void mark_footprint_stuck(std::uint16_t manufacturer_id, std::uint16_t model_id) {
    stuck_.insert({manufacturer_id, model_id});
  }

 private:
  std::set<std::pair<std::uint16_t, std::uint16_t>> stuck_;
};

}  // namespace veltrix::diagnostics::quirks
