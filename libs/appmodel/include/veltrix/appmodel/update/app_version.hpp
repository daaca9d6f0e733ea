#pragma once
// AppVersion: this program's version and build number, as the build gives
// them (CMake's project version and the VELTRIX_BUILD number), "?" for one
// the build did not set; and the rule that says whether a published release
// is newer.

#include <string>
#include <string_view>

namespace veltrix::appmodel {

struct AppVersion {
  std::string version = "?";
  std::string build = "?";
  friend bool operator==(const AppVersion&, const AppVersion&) = default;
};

// The version this program was built as.
AppVersion app_version();

// "1.4.0 (212)": the version, a space and the build in parentheses.
std::string version_description(const AppVersion& version);

// True when the release `offered` is newer than `current`: its version is
// greater, compared number by number (1.10 after 1.9; a missing number is
// 0), or equal with a greater build number. A current version of "?" takes
// any offer; an offered version that is no list of numbers is never newer.
bool is_newer(const AppVersion& offered, const AppVersion& current);

}  // namespace veltrix::appmodel
