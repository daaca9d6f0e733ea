#pragma once
// The parameter library's free functions: no Session is needed. Each call
// opens a fresh Library on the two folder texts it is given (an empty
// `bundled` means there is no shipped folder; `user` is taken unchanged as a
// path) and drops it before it returns.
//
//   auto offer = session::pid_library_check("", *session::pid_library_user_dir(),
//                                           session::pid_library_default_url(), 20.0);
//   if (offer) session::pid_library_update("", user, url, 20.0, *offer);
//
// The optional trust (signing keys, a certificate authority) is for tests
// that sign and serve a library of their own; without it the built-in keys
// and the system's roots are trusted. Failures throw session::Error.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/knowledge/library/inventory.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/knowledge/library/update.hpp"
#include "veltrix/knowledge/library/version.hpp"

namespace veltrix::session {

// Whom a library call trusts instead of the built-in keys and the system's roots.
struct LibraryTrust {
  std::vector<std::string> manifest_keys;   // hex Ed25519 public keys
  std::vector<std::string> timestamp_keys;
  std::optional<std::filesystem::path> ca_file;  // certificates to trust for HTTPS
};

// The library on these folders.
knowledge::library::Library library(std::string_view bundled, std::string_view user,
                                      const std::optional<LibraryTrust>& trust = std::nullopt);

// The time limit of each request: `timeout_s` must be finite, zero or more and
// within range, else Failed "timeout_s must be a finite number of seconds, zero
// or more (got {x})". Rounded up to whole milliseconds, at least one: zero
// never means "no limit".
std::chrono::milliseconds request_timeout(double timeout_s);

// The ESTA manufacturer's name of a UID text; none for a text that is no UID
// or a code the table does not know.
std::optional<std::string> manufacturer_name(std::string_view uid);
// "manufacturer-pids" in the data folder (invalid UTF-8 repaired); none without one.
std::optional<std::string> pid_library_user_dir();
// The table file names of both folders, ascending, each once. Never fails.
std::vector<std::string> pid_library_files(std::string_view bundled, std::string_view user);
// The name of the table file in force for a manufacturer: the last that
// reads, of both folders in order. Never fails.
std::optional<std::string> pid_library_file_for(std::string_view bundled, std::string_view user,
                                                std::uint16_t manufacturer_id);
std::optional<knowledge::library::Version> pid_library_installed(
    std::string_view bundled, std::string_view user, const std::optional<LibraryTrust>& trust = std::nullopt);
// Failed "invalid locale \"{tag}\": {reason}" for a locale that does not parse.
knowledge::library::Inventory pid_library_inventory(std::string_view bundled, std::string_view user,
                                                      std::string_view locale, bool simulated,
                                                      const std::optional<LibraryTrust>& trust = std::nullopt);
// None when there is nothing to install.
std::optional<knowledge::library::Update> pid_library_check(
    std::string_view bundled, std::string_view user, std::string_view url, double timeout_s,
    const std::optional<LibraryTrust>& trust = std::nullopt);
knowledge::library::Applied pid_library_update(std::string_view bundled, std::string_view user,
                                                 std::string_view url, double timeout_s,
                                                 const knowledge::library::Update& offer,
                                                 const std::optional<LibraryTrust>& trust = std::nullopt);

}  // namespace veltrix::session
