#pragma once
// Temporary files that a bench process left when it was cut off between
// writing a document and placing it (atomic::create_part names them
// ".veltrix-{pid}-{n}.part"). Only files of exactly that name whose process
// is gone are ever removed: a live process's part may be placed at any
// moment, and no other file is touched.
//
//   for (const auto& folder : folders) remove_stale_parts(folder);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrix::state::running {

// The pid of a name ".veltrix-{pid}-{n}.part" (decimal digits only, pid
// above 0 and under 2^31); none for any other name.
std::optional<std::int32_t> part_pid(std::string_view name);

// Removes the regular files (and links) directly in `folder` named as a
// part of a process that is neither alive nor this one; the paths removed.
// A folder that cannot be listed gives none.
std::vector<std::filesystem::path> remove_stale_parts(const std::filesystem::path& folder);

}  // namespace veltrix::state::running
