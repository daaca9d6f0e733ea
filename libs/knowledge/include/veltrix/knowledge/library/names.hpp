#pragma once
// The names a library manifest may list.
//
// A table file is a plain name: at least 5 bytes ending ".json", not
// beginning with ".", without "/" or "\", and neither "manifest.json" nor
// "timestamp.json". A model file is a path below "models": ending ".json",
// without "\", every "/"-separated part non-empty, not beginning with "." and
// without ":" (so no absolute path, "..", "//" or drive letter).

#include <string_view>

namespace veltrix::knowledge::library {

bool is_plain_name(std::string_view name);
bool is_profile_path(std::string_view path);

}  // namespace veltrix::knowledge::library
