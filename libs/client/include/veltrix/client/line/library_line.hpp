#pragma once
// LibraryLine: the libraries a line reads units by: manufacturer parameter
// tables and the parameter library, model files captured from units, the
// behaviour check, the GDTF library and GDTF Share, and the parameter export.
// One face of LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/services/pid_library.hpp"
#include "veltrix/client/services/profile_capture.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/knowledge/share/fetch.hpp"
#include "veltrix/knowledge/share/shortlist.hpp"
#include "veltrix/session/behaviour_run.hpp"
#include "veltrix/session/share_records.hpp"

namespace veltrix::client {

class LibraryLine {
 public:
  // --- queued: parameter tables and the parameter library
  // The number of table files added.
  virtual QFuture<std::uint32_t> load_manufacturer_pids(const std::string& dir) = 0;
  // The library's shipped folder (the empty text without one) and its user
  // folder; the number of PIDs now loaded.
  virtual QFuture<std::uint32_t> load_pid_library(const PidLibrary& library) = 0;
  virtual QFuture<knowledge::export_::PidExport> export_pids(const std::string& uid,
                                                             bool share) = 0;
  // The parameter file's text (empty when it would hold nothing).
  virtual QFuture<std::string> export_pids_file(const std::string& uid, bool share) = 0;

  // --- queued: model files and the behaviour check
  virtual QFuture<std::optional<std::string>> profiles_dir() = 0;
  virtual QFuture<void> set_profiles_dir(const std::optional<std::string>& dir) = 0;
  virtual QFuture<ProfileCapture> capture_profile(const std::string& uid, bool share) = 0;
  virtual QFuture<session::BehaviourRun> behaviour_check(const std::string& uid) = 0;

  // --- queued: the GDTF library
  virtual QFuture<std::optional<std::string>> gdtf_dir() = 0;
  // None: the default folder again.
  virtual QFuture<void> set_gdtf_dir(const std::optional<std::string>& dir) = 0;
  virtual QFuture<knowledge::gdtf::GdtfLibrary> gdtf_library() = 0;
  virtual QFuture<std::uint32_t> gdtf_write_samples() = 0;

  // --- queued: GDTF Share
  virtual QFuture<knowledge::share::ShareAccount> share_account() = 0;
  // The password goes straight to the engine; nothing keeps it.
  virtual QFuture<knowledge::share::ShareAccount> share_sign_in(const std::string& user,
                                                                const std::string& password) = 0;
  virtual QFuture<void> share_sign_out() = 0;
  virtual QFuture<std::optional<session::ShareCatalogueSummary>> share_cached_catalogue() = 0;
  virtual QFuture<session::ShareCatalogueSummary> share_catalogue(bool refresh) = 0;
  virtual QFuture<std::vector<session::ShareSearchHit>> share_search(const std::string& query,
                                                                     std::int64_t limit) = 0;
  virtual QFuture<knowledge::share::Shortlist> share_shortlist(const std::string& uid) = 0;
  // With a UID, that unit's cached snapshot goes along.
  virtual QFuture<knowledge::share::Fetched> share_fetch(std::uint64_t rid,
                                                         const std::optional<std::string>& uid,
                                                         bool keep_unconfirmed) = 0;

 protected:
  LibraryLine() = default;
  ~LibraryLine() = default;
};

}  // namespace veltrix::client
