#pragma once
// PidLibraryOffer: a newer parameter library on offer: the engine's update,
// kept whole, so installing it installs exactly what was offered.

#include "veltrix/client/services/pid_library.hpp"

namespace veltrix::appmodel {

struct PidLibraryOffer {
  client::PidLibrary::Update update;
  friend bool operator==(const PidLibraryOffer&, const PidLibraryOffer&) = default;
};

}  // namespace veltrix::appmodel
