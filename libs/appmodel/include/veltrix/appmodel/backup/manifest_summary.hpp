#pragma once
// What the backup views read off an archive's manifest beyond its fields:
// how many files it holds in all, and when it was written.

#include <cstdint>

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/stores/backup/manifest.hpp"

namespace veltrix::appmodel {

// Captures, parameter-library files and GDTF files together.
std::uint64_t total(const stores::backup::Counts& counts);
// When the archive was written, to the millisecond.
client::UnixMoment created(const stores::backup::Manifest& manifest);

}  // namespace veltrix::appmodel
