/*
 * Makes the session's PID library calls with the folders, URL and timeout that one PidLibrary
 * value holds. for_application builds that value, and gives none without a user folder. installed
 * and file_for turn exceptions into nullopt, inventory runs inside converting_errors, and check
 * and update work in the background. A missing bundled folder goes to the session as an empty
 * string.
 */
#include "veltrix/client/services/pid_library.hpp"

#include <QtCore/QCoreApplication>
#include <cstdlib>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/session/constants.hpp"

namespace veltrix::client {

std::string PidLibrary::default_url() {
  return session::pid_library_default_url();
}

std::string PidLibrary::repository() {
  return session::pid_library_repository();
}

std::optional<std::string> PidLibrary::user_dir() {
  return session::pid_library_user_dir();
}

std::optional<std::string> PidLibrary::bundled_dir() {
  // applicationDirPath needs an application object, so before one exists no bundled folder is
  // reported.
  if (QCoreApplication::instance() == nullptr) return std::nullopt;
  const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
  // A program in /usr/bin gets /usr/share/veltrix/manufacturer-pids; lexically_normal removes the
  // ".." by text alone, without following symbolic links.
  const std::filesystem::path folder =
      (program / ".." / "share" / "veltrix" / "manufacturer-pids").lexically_normal();
  std::error_code ec;
  // The overload with an error_code does not throw when the folder cannot be examined; that case
  // counts as no folder.
  if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
  return folder.string();
}

std::optional<PidLibrary> PidLibrary::for_application() {
  auto user = user_dir();
  if (!user) return std::nullopt;
  const char* url = std::getenv("VELTRIX_PID_LIBRARY_URL");
  // A variable that is set but empty is treated as unset, so the default URL is used.
  return PidLibrary{bundled_dir(), *user, url != nullptr && *url != '\0' ? url : default_url(), 5};
}

// Exceptions end as nullopt as well, so that result does not prove that nothing is installed.
std::optional<knowledge::library::Version> PidLibrary::installed() const {
  try {
    return session::pid_library_installed(bundled.value_or(""), user);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> PidLibrary::file_for(std::uint16_t manufacturer_id) const {
  try {
    return session::pid_library_file_for(bundled.value_or(""), user, manufacturer_id);
  } catch (...) {
    return std::nullopt;
  }
}

knowledge::library::Inventory PidLibrary::inventory(bool simulated,
                                                      std::string_view locale) const {
  return converting_errors([&] {
    return session::pid_library_inventory(bundled.value_or(""), user, locale, simulated);
  });
}

QFuture<std::optional<PidLibrary::Update>> PidLibrary::check(
    const std::optional<session::LibraryTrust>& trust) const {
  // The task holds copies of the library and of trust, since it may run after both are gone.
  return in_background<std::optional<Update>>([library = *this, trust] {
    return session::pid_library_check(library.bundled.value_or(""), library.user, library.url,
                                      library.timeout, trust);
  });
}

QFuture<PidLibrary::Applied> PidLibrary::update(
    const Update& offer, const std::optional<session::LibraryTrust>& trust) const {
  return in_background<Applied>([library = *this, offer, trust] {
    return session::pid_library_update(library.bundled.value_or(""), library.user, library.url,
                                       library.timeout, offer, trust);
  });
}

}  // namespace veltrix::client
