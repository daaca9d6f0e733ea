// This program's version and the comparison of releases.

#include "veltrix/appmodel/update/app_version.hpp"

#include <charconv>
#include <optional>
#include <vector>

#include "veltrix/session/constants.hpp"

#ifndef VELTRIX_APP_BUILD
#define VELTRIX_APP_BUILD ""
#endif

namespace veltrix::appmodel {
namespace {

std::string or_unknown(std::string_view text) { return text.empty() ? std::string("?") : std::string(text); }

// "1.10.2" as {1, 10, 2}; none for anything else.
std::optional<std::vector<unsigned long long>> numbers(std::string_view text) {
  std::vector<unsigned long long> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t dot = text.find('.', at);
    // After a trailing dot `at` equals the text's size, which substr allows: the part is then
    // empty and refused below.
    const std::string_view part = text.substr(at, dot == std::string_view::npos ? dot : dot - at);
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character that is no digit, so "2b" ends short of the part and
    // is refused, as is a number too large for the type.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    out.push_back(value);
    if (dot == std::string_view::npos) return out;
    at = dot + 1;
  }
}

}  // namespace

// The version is the engine's, the one the log and problem reports write.
AppVersion app_version() { return {or_unknown(session::version()), or_unknown(VELTRIX_APP_BUILD)}; }

std::string version_description(const AppVersion& version) {
  return or_unknown(version.version) + " (" + or_unknown(version.build) + ")";
}

bool is_newer(const AppVersion& offered, const AppVersion& current) {
  const auto theirs = numbers(offered.version);
  // An offer whose version cannot be read is never newer; a readable one beats a current version
  // that cannot be, such as the "?" put for an empty one.
  if (!theirs) return false;
  const auto ours = numbers(current.version);
  if (!ours) return true;
  const std::size_t length = std::max(theirs->size(), ours->size());
  for (std::size_t i = 0; i < length; ++i) {
    // Missing parts count as 0, so 1.2 equals 1.2.0, while 1.10 beats 1.9 because parts compare as
    // numbers.
    const unsigned long long a = i < theirs->size() ? (*theirs)[i] : 0;
    const unsigned long long b = i < ours->size() ? (*ours)[i] : 0;
    if (a != b) return a > b;
  }
  // Builds decide only between equal versions, and only when both are a single number: 12 beats 9,
  // but "?" or "1.2" on either side means not newer.
  const auto their_build = numbers(offered.build), our_build = numbers(current.build);
  return their_build && our_build && their_build->size() == 1 && our_build->size() == 1 &&
         their_build->front() > our_build->front();
}

}  // namespace veltrix::appmodel
