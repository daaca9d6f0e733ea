#pragma once
// The two GDTF documents written for the simulated line, so that its units
// match a file: "sim-mac-aura.gdtf" (footprints 14, 25, 30) and
// "sim-dimmer-4ch.gdtf" (4). Each pair is a file name and the full text of
// its description.xml; the session writes each as an archive of that name
// with the one entry "description.xml".

#include <string>
#include <utility>
#include <vector>

namespace veltrix::diagnostics::gdtf {

std::vector<std::pair<std::string, std::string>> sample_documents();

}  // namespace veltrix::diagnostics::gdtf
