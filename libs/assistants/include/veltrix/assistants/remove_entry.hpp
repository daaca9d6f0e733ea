#pragma once
// remove_entry: takes the member `name` out of the `section` object of a JSON
// configuration file, keeping every other member in its place.
//
// A missing file, or one without that entry, is left alone (and not
// rewritten). Otherwise the file is rewritten in the pretty form with a final
// line feed: through "<name>.json.veltrix-tmp" beside the file the path
// resolves to (a stale one is replaced), created 0600, forced to disk, given
// the old file's permission bits and renamed over it; so a symbolic link
// stays a link and a reader sees the old file or the new one. Errors name the
// path the caller gave.

#include <filesystem>
#include <string_view>

#include "veltrix/assistants/error.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::assistants {

Status<Error> remove_entry(const std::filesystem::path& file, std::string_view section,
                           std::string_view name);

}  // namespace veltrix::assistants
