#pragma once
// Contribution: the web links by which the bench proposes what it captured
// from a fixture to the public parameter library's repository: a
// manufacturer table (a PidExport) as the code host's new-file form, or as
// a new issue when the library already has a table for that manufacturer,
// and a fixture model file (a ProfileExport) as a new file. Each link
// carries the file's path, a commit message or title, a Markdown
// description and the file itself; a link that would pass 5000 characters
// leaves the file out, hands it to the caller's overflow handler (the
// application puts it on the clipboard) and asks the reader to paste it.
// Pure functions: no network, nothing opened, no widgets.
//
//   QUrl link = Contribution::url(pids, text, repository,
//                                 Contribution::route(pids, library.file_for(id)),
//                                 [&](const std::string& file) { clipboard(file); });

#include <QtCore/QUrl>
#include <functional>
#include <optional>
#include <string>

#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/knowledge/profile/profile_export.hpp"

namespace veltrix::appmodel {

// Where a captured table goes: an issue about the library's existing table
// file of that name, or a new file.
struct ContributionRoute {
  std::optional<std::string> existing_file;  // none: a new file

  static ContributionRoute issue(std::string file) { return {std::move(file)}; }
  static ContributionRoute new_file() { return {}; }
  bool is_issue() const { return existing_file.has_value(); }
  friend bool operator==(const ContributionRoute&, const ContributionRoute&) = default;
};

class Contribution {
 public:
  // Given the file's text when it is left out of a link; called at most once.
  using Overflow = std::function<void(const std::string& file)>;

  static constexpr const char* kTablesDirectory = "tables";
  static constexpr const char* kProfilesDirectory = "models";
  // The longest link that still carries the file.
  static constexpr std::size_t kMaxLink = 5000;

  // The issue route with the existing file's name, else the new-file route.
  static ContributionRoute route(const knowledge::export_::PidExport& pids,
                                 const std::optional<std::string>& existing_file);
  // The table's link under `repository` by `route`.
  static QUrl url(const knowledge::export_::PidExport& pids, const std::string& file,
                  const QUrl& repository, const ContributionRoute& route,
                  const Overflow& overflow);
  // The model file's new-file link.
  static QUrl profile_url(const knowledge::profile::ProfileExport& capture,
                          const std::string& file, const QUrl& repository,
                          const Overflow& overflow);
  // The Markdown descriptions of a table and of a model file.
  static std::string preamble(const knowledge::export_::PidExport& pids);
  static std::string profile_preamble(const knowledge::profile::ProfileExport& capture);

 private:
  static QUrl new_file_url(const knowledge::export_::PidExport& pids, const std::string& file,
                           const QUrl& repository, const Overflow& overflow);
  static QUrl issue_url(const knowledge::export_::PidExport& pids, const std::string& file,
                        const QUrl& repository, const std::string& existing_file,
                        const Overflow& overflow);
};

}  // namespace veltrix::appmodel
