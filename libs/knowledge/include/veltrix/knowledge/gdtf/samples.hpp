#pragma once
// The two GDTF documents written for the simulated line, so that its units
// match a file: "sim-mac-aura.gdtf" (footprints 14, 25, 30) and
// "sim-dimmer-4ch.gdtf" (4). Each pair is a file name and the full text of
// its description.xml; the session writes each as an archive of that name
// with the one entry "description.xml".

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/gdtf/gdtf_error.hpp"

namespace veltrix::knowledge::gdtf {

std::vector<std::pair<std::string, std::string>> sample_documents();

// A GDTF archive (libzip, in memory) holding `description` as its one entry
// "description.xml"; the archive writer's failure as the Zip case.
Result<std::string, GdtfError> sample_archive(std::string_view description);

// Creates `folder` (and its parents) and writes each sample there, each
// archive replacing its file in one step; the number written. The first
// failure ends it, the files before it staying.
Result<std::uint32_t, GdtfError> write_samples(const std::filesystem::path& folder);

}  // namespace veltrix::knowledge::gdtf
