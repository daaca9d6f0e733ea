#pragma once
// Copying GDTF files into the bench's folder: each source under its own
// name, a same-named regular file replaced in one step (the copy is made
// beside it as a part of this process, ".veltrix-{pid}-{n}.part", which a
// start after a kill removes, then renamed over it), a source that
// already is the target left alone, and anything else of that name (a
// folder, a link) refused with an error naming it, never removed.
//
//   copy_gdtf_files({"/media/usb/Spot.GDTF"}, "/home/ann/.local/share/Veltrix/gdtf");

#include <filesystem>
#include <string>
#include <vector>

namespace veltrix::appmodel {

// Whether the path names a GDTF file: the extension ".gdtf" in any letter case.
bool is_gdtf_path(const std::filesystem::path& path);

// Creates `folder` (and its parents) and copies every source into it, in
// order. Throws ClientError at the first failure; files copied before it stay.
void copy_gdtf_files(const std::vector<std::filesystem::path>& sources,
                     const std::filesystem::path& folder);

}  // namespace veltrix::appmodel
