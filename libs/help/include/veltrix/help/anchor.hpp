#pragma once
// The anchor of a help page heading: lower case, letters, digits and hyphens
// kept, each space turned into "-", everything else dropped.
//
//   anchor("Hold, Done and Release")     // "hold-done-and-release"
//   anchor("DMX works but RDM doesn't")  // "dmx-works-but-rdm-doesnt"
//
// Page headings are ASCII (the page compiler refuses others).

#include <string>
#include <string_view>

namespace veltrix::help {

std::string anchor(std::string_view heading);

}  // namespace veltrix::help
