/*
 * Builds prefilled web links that offer a captured PID table or model profile to a repository. The
 * route picks a new-file page, or an issue when a file already exists; profiles take the new-file
 * page. Each builder writes a description from the capture, tries a link holding the whole file
 * and measures it in encoded form. When that is too long, the file goes to the overflow callback
 * and the link carries a note asking the user to paste it.
 */
#include "veltrix/appmodel/pids/contribution.hpp"

#include <QtCore/QByteArray>
#include <cstdio>
#include <utility>
#include <vector>

#include "veltrix/client/knowledge/pid_export.hpp"

namespace veltrix::appmodel {

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// Opens with a newline because it follows a description that already ends in one, which leaves a
// blank line between them.
const char* kTooLongNote =
    "\nThe file was too long for a link; it is on your clipboard \u2014 paste it above.\n";
const char* kTooLongIssueNote =
    "_The file was too long for a link; it has been copied to your clipboard \u2014 paste it "
    "here._\n";

// The repository's address with `path` below it and the items as its query,
// each value percent-encoded whole, so the host reads back exactly the text
// given ("+" stays a plus, never a space).
QByteArray link_text(const QUrl& repository, const std::string& path, const Items& items) {
  // A query or fragment on the repository address would otherwise land in front of the appended
  // path.
  QByteArray text = repository.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
  // Accepts the address with or without a trailing slash, so exactly one stands before `path`.
  if (!text.endsWith('/')) text += '/';
  text += QByteArray::fromStdString(path);
  char separator = '?';
  for (const auto& [name, value] : items) {
    text += separator;
    // Names, like `path`, go in unencoded, so they must already be safe in a URL; only values are
    // escaped.
    text += QByteArray::fromStdString(name);
    text += '=';
    text += QUrl::toPercentEncoding(QString::fromStdString(value));
    separator = '&';
  }
  return text;
}

// The link when it parses and keeps within the limit; none otherwise.
std::optional<QUrl> within_limit(const QByteArray& text) {
  // Counts encoded bytes, not characters: a space or newline takes three and an em dash nine
  // ("%E2%80%94"), so a file well below kMaxLink can still be too long.
  if (static_cast<std::size_t>(text.size()) > Contribution::kMaxLink) return std::nullopt;
  QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

std::string hex_id(std::uint16_t id) {
  // "0x", four digits and the terminator need 7 bytes, and a 16-bit id never has more than four
  // digits: 0x8A is written "0x008A".
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(id));
  return text;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// Each warning becomes its own Markdown quote; the leading newline separates it from the text
// before. No warnings give an empty string, so callers append the result without a test.
std::string checks_before_merging(const std::vector<text::Sentence>& warnings) {
  std::string out;
  for (const auto& warning : warnings)
    out += "\n> **Check before merging.** " + warning.text() + "\n";
  return out;
}

// The new-file link of `filename`, with the file as its value while the
// link keeps within the limit; otherwise without it, the file handed over.
QUrl new_file_link(const QUrl& repository, const std::string& filename,
                   const std::string& message, const std::string& description,
                   const std::string& file, const Contribution::Overflow& overflow) {
  // The order matters: the description is replaced by index further down. `whole` is a copy, so
  // `items` stays free of the file.
  Items items{{"filename", filename}, {"message", message}, {"description", description}};
  Items whole = items;
  whole.emplace_back("value", file);
  if (auto url = within_limit(link_text(repository, "new/main", whole))) return *url;
  // An empty callback is skipped, but the note is added all the same, so a caller that passes none
  // must make the file available for pasting itself.
  if (overflow) overflow(file);
  items[2].second = description + kTooLongNote;
  return QUrl::fromEncoded(link_text(repository, "new/main", items));
}

}  // namespace

// Only the presence of an existing file decides; the export itself is not looked at.
ContributionRoute Contribution::route(const knowledge::export_::PidExport&,
                                      const std::optional<std::string>& existing_file) {
  return existing_file ? ContributionRoute::issue(*existing_file) : ContributionRoute::new_file();
}

QUrl Contribution::url(const knowledge::export_::PidExport& pids, const std::string& file,
                       const QUrl& repository, const ContributionRoute& route,
                       const Overflow& overflow) {
  if (route.existing_file)
    return issue_url(pids, file, repository, *route.existing_file, overflow);
  return new_file_url(pids, file, repository, overflow);
}

QUrl Contribution::new_file_url(const knowledge::export_::PidExport& pids,
                                const std::string& file, const QUrl& repository,
                                const Overflow& overflow) {
  return new_file_link(repository,
                       std::string(kTablesDirectory) + "/" + client::suggested_file_name(pids),
                       "Add " + pids.file.manufacturer + " manufacturer PIDs", preamble(pids),
                       file, overflow);
}

// Both bodies share the same head, so the long and short links differ only in the JSON block or
// the note that replaces it.
QUrl Contribution::issue_url(const knowledge::export_::PidExport& pids,
                             const std::string& file, const QUrl& repository,
                             const std::string& existing_file, const Overflow& overflow) {
  const std::string title = "PID capture: " + pids.file.manufacturer + " \u2014 " + pids.model;
  const std::string head =
      preamble(pids) + "\nThe library already has `" + kTablesDirectory + "/" + existing_file +
      "`, so this is an issue rather than a pull request: the capture below is a patch, and "
      "merging it into the existing file is a judgement a person should make rather than a "
      "form.\n\nProposed additions:\n";
  auto link = [&](const std::string& body) {
    return link_text(repository, "issues/new", {{"title", title}, {"body", body}});
  };
  // The closing fence follows the file directly, so the file must end in a newline for the fence
  // to stand on its own line.
  if (auto url = within_limit(link(head + "```json\n" + file + "```\n"))) return *url;
  if (overflow) overflow(file);
  return QUrl::fromEncoded(link(head + kTooLongIssueNote));
}

QUrl Contribution::profile_url(const knowledge::profile::ProfileExport& capture,
                               const std::string& file, const QUrl& repository,
                               const Overflow& overflow) {
  const auto& model_file = capture.file;
  // A profile without a model name is titled by its numeric id in hex, so the commit message still
  // identifies it.
  const std::string model = model_file.model ? *model_file.model : hex_id(model_file.model_id);
  return new_file_link(repository,
                       std::string(kProfilesDirectory) + "/" + capture.suggested_path,
                       "Add " + model_file.manufacturer + " " + model + " model",
                       profile_preamble(capture), file, overflow);
}

// Summarises the export in Markdown. Groups with no entries are left out: 3 new, 0 changed and 2
// wanted read "3 new, 2 listed but undescribed", and an empty export reads "nothing".
std::string Contribution::preamble(const knowledge::export_::PidExport& pids) {
  std::vector<std::string> counts;
  if (!pids.new_pids.empty()) counts.push_back(std::to_string(pids.new_pids.size()) + " new");
  if (!pids.changed.empty())
    counts.push_back(std::to_string(pids.changed.size()) + " changed");
  if (!pids.file.wanted.empty())
    counts.push_back(std::to_string(pids.file.wanted.size()) + " listed but undescribed");
  const std::string summary = counts.empty() ? "nothing" : joined(counts, ", ");
  std::string out =
      "Captured by Veltrix from the fixture's own PARAMETER_DESCRIPTION / ENUM_LABEL / "
      "METADATA_JSON responses: " +
      summary + ". Unit UID withheld.\n\nFixture: " + pids.model + "\n";
  if (!pids.file.wanted.empty()) {
    // Ids are written in hex and in the order the export lists them, for example "0x8001, 0x8010".
    std::vector<std::string> wanted;
    for (auto pid : pids.file.wanted) wanted.push_back(hex_id(pid));
    out += "\nThe fixture lists " + joined(wanted, ", ") +
           " and refuses to describe them, and no table names them. They are in `wanted` so "
           "the library records what to look up.\n";
  }
  return out + checks_before_merging(pids.warnings);
}

// Unlike the PID summary, this gives all three counts even when they are zero. Read problems come
// before the warnings, so a partial capture is announced in the description itself.
std::string Contribution::profile_preamble(const knowledge::profile::ProfileExport& capture) {
  const auto& model_file = capture.file;
  std::string out =
      "Captured by Veltrix from the fixture's own DEVICE_INFO / DMX_PERSONALITY_DESCRIPTION / "
      "SENSOR_DEFINITION: " +
      std::to_string(model_file.personalities.size()) + " personalities, " +
      std::to_string(model_file.sensors.size()) + " sensors, " +
      std::to_string(model_file.supported_parameters.size()) +
      " PIDs listed. Unit UID withheld.\n\nFixture: " + capture.model + "\n";
  if (!capture.read_problems.empty()) {
    out += "\nIncomplete \u2014 the fixture did not answer everything:\n";
    for (const auto& problem : capture.read_problems) out += "- " + problem.text() + "\n";
  }
  return out + checks_before_merging(capture.warnings);
}

}  // namespace veltrix::appmodel
