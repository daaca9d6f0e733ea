#pragma once
// Reading one small document (a manifest, a signature) out of an open backup
// archive, never past 1 MiB whatever the entry declares.
//
//   auto bytes = backup::capped(archive, index);   // none when over the cap

#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/backup/backup_error.hpp"

namespace veltrix::stores::backup {

// The entry's bytes; none when it declares or inflates to more than
// `kManifestMaxBytes`. An entry that cannot be opened is a ZIP error, a
// failed read an I/O error.
Result<std::optional<std::string>, BackupError> capped(zip_t* archive, std::uint64_t index);

}  // namespace veltrix::stores::backup
