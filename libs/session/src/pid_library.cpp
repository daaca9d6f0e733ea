/*
 * Opens the parameter library from a bundled and a user folder and tells which table files it has,
 * which one serves a manufacturer, what is installed and what an update offers. The functions that
 * need the library open it anew through library(), so no state is shared between calls and the
 * folders are read as they stand at that moment. The check and update calls build their HTTP
 * client before they open the library, so a bad timeout is refused first. Failures leave as
 * exceptions, while an empty optional means there is no answer.
 */
#include "veltrix/session/pid_library.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/knowledge/library/http.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace fs = std::filesystem;
namespace lib = knowledge::library;
namespace mp = findings::manufacturer_pids;

namespace {

// The table files of every existing folder of the library, folder by folder.
std::vector<fs::path> all_table_files(const lib::Library& library) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const fs::path& dir : library.dirs()) {
    // The error_code form keeps a missing or unreadable folder from throwing; it counts as no
    // directory and is skipped.
    if (dir.empty() || !fs::is_directory(dir, ec)) continue;
    auto files = mp::table_files(dir);
    if (!files) continue;  // a folder that cannot be listed gives nothing
    out.insert(out.end(), files->begin(), files->end());
  }
  return out;
}

std::string name_of(const fs::path& path) { return core::utf8::to_valid(path.filename().native()); }

lib::Http http_for(double timeout_s, const std::optional<LibraryTrust>& trust) {
  lib::HttpOptions options;
  // Without trust the options keep their defaults, and the client is built all the same.
  if (trust) options.ca_file = trust->ca_file;
  return lib::Http(request_timeout(timeout_s), std::move(options));
}

}  // namespace

lib::Library library(std::string_view bundled, std::string_view user, const std::optional<LibraryTrust>& trust) {
  std::optional<fs::path> shipped;
  // An empty bundled path means there is no shipped folder, so it is handed on as none and not as
  // an empty path.
  if (!bundled.empty()) shipped = fs::path(std::string(bundled));
  auto opened = lib::Library::make(std::move(shipped), fs::path(std::string(user)));
  // Keys given by the caller replace the ones the library was made with; without trust those stay
  // as they are.
  if (trust) {
    opened.manifest_keys = trust->manifest_keys;
    opened.timestamp_keys = trust->timestamp_keys;
  }
  return opened;
}

std::chrono::milliseconds request_timeout(double timeout_s) {
  // The most a request may be given: far beyond any use, well inside what
  // libcurl's millisecond count holds.
  constexpr double kLongest = 1e12;
  // Refused before the cast below, since converting NaN or a number outside the integer's range is
  // undefined. At the limit, 1e12 seconds become 1e15 milliseconds, which a 64-bit count holds
  // easily.
  if (!std::isfinite(timeout_s) || timeout_s < 0 || timeout_s > kLongest) {
    // The shortest form to_chars writes for a double takes at most 24 characters, so its error
    // code need not be looked at.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, timeout_s).ptr;
    throw Error::failed("timeout_s must be a finite number of seconds, zero or more (got " +
                        std::string(text, end) + ")");
  }
  // Rounded up so that a short timeout does not shrink to nothing: 1.2345 s gives 1235 ms and
  // 0.0004 s gives 1 ms.
  const auto ms = static_cast<std::int64_t>(std::ceil(timeout_s * 1000.0));
  // Zero seconds become 1 ms, because libcurl takes a timeout of 0 as no limit at all.
  return std::chrono::milliseconds(std::max<std::int64_t>(ms, 1));
}

std::optional<std::string> manufacturer_name(std::string_view uid) {
  const auto parsed = rdm::Uid::parse(uid);
  // A text that is no UID and a UID whose manufacturer has no known name both give none, so the
  // caller cannot tell them apart.
  if (!parsed) return std::nullopt;
  if (auto name = parsed->manufacturer_name()) return std::string(*name);
  return std::nullopt;
}

std::optional<std::string> pid_library_user_dir() {
  const auto dir = lib::Library::default_user_dir();
  if (!dir) return std::nullopt;
  return core::utf8::to_valid(dir->native());
}

std::vector<std::string> pid_library_files(std::string_view bundled, std::string_view user) {
  std::vector<std::string> names;
  for (const fs::path& file : all_table_files(library(bundled, user)))
    if (file.has_filename()) names.push_back(name_of(file));
  // unique drops only neighbours that are equal, so the sort has to come first. A file name found
  // in both folders is then listed once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::optional<std::string> pid_library_file_for(std::string_view bundled, std::string_view user,
                                                std::uint16_t manufacturer_id) {
  // Overwritten by each later match, so the last matching file in folder order wins. A table that
  // cannot be read is passed over and does not fail the search.
  std::optional<std::string> winner;
  for (const fs::path& file : all_table_files(library(bundled, user))) {
    const auto table = mp::ManufacturerPidFile::read(file);
    if (table && table->manufacturer_id == manufacturer_id) winner = name_of(file);
  }
  return winner;
}

std::optional<lib::Version> pid_library_installed(std::string_view bundled, std::string_view user,
                                                  const std::optional<LibraryTrust>& trust) {
  return value_or_throw(library(bundled, user, trust).installed());
}

lib::Inventory pid_library_inventory(std::string_view bundled, std::string_view user, std::string_view locale,
                                     bool simulated, const std::optional<LibraryTrust>& trust) {
  const auto opened = library(bundled, user, trust);
  auto parsed = text::Locale::parse(locale);
  if (!parsed)
    throw Error::failed("invalid locale " + ::veltrix::json::debug_quoted(locale) + ": " +
                        parsed.error().message());
  return opened.inventory(*parsed, simulated);
}

std::optional<lib::Update> pid_library_check(std::string_view bundled, std::string_view user,
                                             std::string_view url, double timeout_s,
                                             const std::optional<LibraryTrust>& trust) {
  auto http = http_for(timeout_s, trust);
  return value_or_throw(library(bundled, user, trust).check(http, url));
}

// Takes the same Update type that pid_library_check returns, so what was offered there can be
// handed back here to be applied.
lib::Applied pid_library_update(std::string_view bundled, std::string_view user, std::string_view url,
                                double timeout_s, const lib::Update& offer,
                                const std::optional<LibraryTrust>& trust) {
  auto http = http_for(timeout_s, trust);
  return value_or_throw(library(bundled, user, trust).update(http, url, offer));
}

}  // namespace veltrix::session
