#pragma once
// PidLibrary: the application's handle on the downloadable library of
// manufacturer parameter descriptions: the folder of tables shipped with the
// program, the user's folder where downloads go, the address offers come
// from and the time limit of each request. A plain value; every call hands
// the four to the engine again.
//
//   if (auto library = PidLibrary::for_application()) {
//     QFuture<std::optional<Update>> offer = library->check();
//     ... library->update(*offer.result());   // installs exactly what was offered
//   }
//
// check and update each run on a background job of their own (the caller
// only awaits); the other calls block for one engine call. A caller that
// stops waiting does not stop the engine's call.

#include <QtCore/QFuture>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/session/pid_library.hpp"

namespace veltrix::client {

struct PidLibrary {
  using Update = knowledge::library::Update;
  using Applied = knowledge::library::Applied;

  std::optional<std::string> bundled;  // the tables shipped with the program
  std::string user;                    // where downloads go
  std::string url;                     // where offers come from
  double timeout = 5;                  // seconds, each request

  friend bool operator==(const PidLibrary&, const PidLibrary&) = default;

  static std::string default_url();
  static std::string repository();
  // The engine's user folder; none without a data folder.
  static std::optional<std::string> user_dir();
  // "share/veltrix/manufacturer-pids" beside the program
  // (applicationDirPath()/../share/veltrix); none when it is not there.
  static std::optional<std::string> bundled_dir();
  // The application's library: the bundled and user folders, the address of
  // VELTRIX_PID_LIBRARY_URL when set and not empty (else the default), 5 s.
  // None without a user folder.
  static std::optional<PidLibrary> for_application();

  // The installed version; none when nothing is installed or the engine
  // fails. Never fails.
  std::optional<knowledge::library::Version> installed() const;
  // The table file serving a manufacturer; none when none does or the
  // engine fails. Never fails.
  std::optional<std::string> file_for(std::uint16_t manufacturer_id) const;
  // What the library holds, for the library sheet; ClientError for a locale
  // the engine cannot read.
  knowledge::library::Inventory inventory(bool simulated, std::string_view locale) const;
  // The offer of a newer library, kept whole; none when nothing is newer.
  // `trust` replaces the built-in keys and roots (tests that sign their own).
  QFuture<std::optional<Update>> check(
      const std::optional<session::LibraryTrust>& trust = std::nullopt) const;
  // Downloads, verifies and installs exactly `offer`.
  QFuture<Applied> update(const Update& offer,
                          const std::optional<session::LibraryTrust>& trust = std::nullopt) const;
};

}  // namespace veltrix::client
