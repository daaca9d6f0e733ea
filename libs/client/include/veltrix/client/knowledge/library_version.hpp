#pragma once
// Reading a parameter library version back from the text the application
// kept of it (the skipped version in its settings). The engine writes a
// version as "YYYYMMDD.N" (`Version::to_string`) and orders versions by date,
// then number; this reading is the application's, more lenient than the
// engine's reading of a signed manifest: a number with leading zeros or a
// sign and a date that names no day are taken.
//
//   auto skipped = read_library_version(settings_text);   // "20240501.10"
//   if (skipped && *skipped == offer.available.version) drop(offer);

#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/library/version.hpp"

namespace veltrix::client {

// A text that is not a library version; reads "<text> is not YYYYMMDD.N".
struct VersionTextError {
  std::string text;
  std::string message() const { return text + " is not YYYYMMDD.N"; }
};

// Exactly two pieces around one ".": eight characters that read as a whole
// decimal number (an optional "+" or "-", then digits) and a whole decimal
// number above 0. Refused besides: a date below 0 or a number above
// 4294967295, which no library version holds.
Result<knowledge::library::Version, VersionTextError> read_library_version(std::string_view text);

}  // namespace veltrix::client
