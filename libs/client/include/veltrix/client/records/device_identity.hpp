#pragma once
// A unit's identity as the application names it: brand and model from the
// unit's own labels, else its UID.
//
//   display_name(line->identity(uid));   // "Robe Spiider", or "7FF1:00000042"

#include <string>

#include "veltrix/rdm/device_identity.hpp"

namespace veltrix::client {

// The manufacturer label and the model description, those present and not
// empty, joined by one space (nothing trimmed: a label of spaces counts);
// the UID text when neither is left.
std::string display_name(const rdm::DeviceIdentity& identity);

}  // namespace veltrix::client
