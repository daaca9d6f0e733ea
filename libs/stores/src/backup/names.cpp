/*
 * Decides everything that depends on a name alone, without touching the disk: how archive files
 * are named and ordered, and where an entry inside an archive may go. archive_name and
 * backup_order are two directions of one format and must change together. For entries,
 * restored_name comes first, since restorable, is_template and entry_cap are written for the
 * current folder layout.
 */
#include "veltrix/stores/backup/names.hpp"

#include <unicode/utf8.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "veltrix/stores/backup/manifest.hpp"
#include "veltrix/text/upper_case.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::stores::backup {
namespace {

constexpr std::string_view kPrefix = "veltrix-backup-";
constexpr std::string_view kSuffix = ".zip";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Eight digits, T, six digits, Z. The digits are not checked as a calendar date, but the fixed
// width makes text order the same as number order.
bool is_stamp(std::string_view s) {
  if (s.size() != 16 || s[8] != 'T' || s[15] != 'Z') return false;
  for (std::size_t i = 0; i < 15; ++i) {
    if (i != 8 && !is_digit(s[i])) return false;
  }
  return true;
}

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty name gives one empty part, so
// parts[0] always exists. The views point into name and must not outlive it.
std::vector<std::string_view> components(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

// The pair compares by stamp and then by number, so -10 comes after -2, where plain text would put
// it before. A name without a number counts as 1, as archive_name writes it.
std::optional<std::pair<std::string, std::uint32_t>> backup_order(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  if (name.size() < kPrefix.size() + kSuffix.size()) return std::nullopt;
  const std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (middle.size() < 16 || !is_stamp(middle.substr(0, 16))) return std::nullopt;
  const std::string stamp(middle.substr(0, 16));
  if (middle.size() == 16) return std::pair{stamp, std::uint32_t{1}};
  if (middle[16] != '-') return std::nullopt;
  const std::string_view digits = middle.substr(17);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
  }
  std::uint32_t number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A number past 4294967295 does not fit and makes the whole name no backup, instead of wrapping
  // to a small one.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return std::pair{stamp, number};
}

std::string archive_name(std::string_view stamp, std::uint32_t number) {
  std::string name(kPrefix);
  name += stamp;
  if (number != 1) name += "-" + std::to_string(number);
  name += kSuffix;
  return name;
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT gives a negative value for ill-formed bytes; they are copied through unchanged.
    if (c >= 0 && rdm::pid::text::is_layout_control(static_cast<char32_t>(c))) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return out;
}

nlohmann::json clean_settings(const nlohmann::json& settings) {
  nlohmann::json cleaned = settings;
  if (cleaned.is_object()) cleaned.erase(std::string(kAllowRemoteAssistantsKey));
  return cleaned;
}

std::uint64_t entry_cap(std::string_view name) {
  if (name.size() >= 9 && name.starts_with("captures/") && name.ends_with(".json")) return kDocumentMaxBytes;
  return kEntryCap;
}

bool is_template(std::string_view name) {
  const auto parts = components(name);
  if (parts.size() == 3) return parts[0] == "captures" && parts[1] == "templates";
  if (parts.size() == 4) return parts[0] == "captures" && parts[1] == "simulator" && parts[2] == "templates";
  return false;
}

// An entry from the old folder is moved to the new one: "manufacturer-pids/profiles/a.json"
// becomes "manufacturer-pids/models/a.json".
std::string restored_name(std::string_view name) {
  constexpr std::string_view kOld = "manufacturer-pids/profiles/";
  if (name.starts_with(kOld)) return "manufacturer-pids/models/" + std::string(name.substr(kOld.size()));
  return std::string(name);
}

bool same_name(std::string_view a, std::string_view b) { return text::upper_case(a) == text::upper_case(b); }

// The number of parts decides. "captures/a/b.json" and "captures/simulator/a/b.json" pass,
// "captures/simulator/b.json" does not; below "manufacturer-pids/models" the depth is free.
// Reserved folder names are compared without case, so "Models" cannot pass as a plain file.
bool restorable(std::string_view name) {
  const auto parts = components(name);
  if (parts.size() == 2) {
    if (parts[0] == "manufacturer-pids") return !same_name(parts[1], "models");
    if (parts[0] == "gdtf") return parts[1].size() >= 5 && parts[1].ends_with(".gdtf");
    return false;
  }
  if (parts[0] == "captures") {
    if (parts.size() == 3) return !same_name(parts[1], "simulator");
    if (parts.size() == 4) return same_name(parts[1], "simulator") && !same_name(parts[2], "simulator");
    return false;
  }
  if (parts.size() >= 3 && parts[0] == "manufacturer-pids") return same_name(parts[1], "models");
  return false;
}

}  // namespace veltrix::stores::backup
