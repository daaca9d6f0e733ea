#pragma once
// ProfileCapture: a model file captured from a unit, waiting to be saved or proposed.
// Its fields arrive with the work that fills it.

namespace veltrix::appmodel {

struct ProfileCapture {
  friend bool operator==(const ProfileCapture&, const ProfileCapture&) = default;
};

}  // namespace veltrix::appmodel
