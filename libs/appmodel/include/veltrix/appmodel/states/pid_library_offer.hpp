#pragma once
// PidLibraryOffer: a newer parameter library on offer.
// Its fields arrive with the work that fills it.

namespace veltrix::appmodel {

struct PidLibraryOffer {
  friend bool operator==(const PidLibraryOffer&, const PidLibraryOffer&) = default;
};

}  // namespace veltrix::appmodel
