#pragma once
// Times written into file names and readable texts, in UTC.
//
//   iso8601(1'700'000'000'000) == "2023-11-14T22:13:20Z"
//   stamp(1'700'000'000'000)   == "20231114T221320Z"
//
// Milliseconds are dropped; a year past 9999 has more digits. Never fail.

#include <cstdint>
#include <string>

namespace veltrix::state::files {

std::string iso8601(std::uint64_t unix_ms);
// The file-name stamp: iso8601 without "-" and ":".
std::string stamp(std::uint64_t unix_ms);

}  // namespace veltrix::state::files
