// The GDTF sheets' texts, counts and columns.

#include "veltrix/ui/library/gdtf_texts.hpp"

#include <QtCore/QCoreApplication>
#include <set>

#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// Turns GDTF profiles, a scanned library and a unit's match into the translated words, counts and
// column widths that the sheets show. The functions hold no state and do no reading of their own:
// data comes in as arguments and goes out as text, an enum value or a list of widths. Where there
// is nothing to say, the result is nullopt or an empty string, and the caller has to allow for it.
// Sentences are looked up under the one context "GdtfSheets", while names from the files pass
// through untranslated.
QString gdtf_texts_tr(const char* text) {
  return QCoreApplication::translate("GdtfSheets", text);
}

QString gdtf_text_of(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The tests run from least to most information: no RDM block gives a dash, a placeholder wins over
// whatever versions are listed beside it, and an empty list gets words of its own. Only then are
// the ids joined, so two versions read as two hex8 values with ", " between them.
QString gdtf_firmware(const knowledge::gdtf::GdtfProfile& profile) {
  if (!profile.rdm) return QStringLiteral("—");
  if (profile.rdm->placeholder_firmware) return gdtf_texts_tr("placeholder");
  if (profile.rdm->versions.empty()) return gdtf_texts_tr("none listed");
  QStringList versions;
  for (const auto& version : profile.rdm->versions) versions << hex8(version.software_version_id);
  return versions.join(QStringLiteral(", "));
}

// Takes its branches in the same order as gdtf_firmware, so the help fits the text shown. Change
// the two together.
QString gdtf_firmware_help(const knowledge::gdtf::GdtfProfile& profile) {
  if (!profile.rdm) return {};
  if (profile.rdm->placeholder_firmware)
    return gdtf_texts_tr(
        "The file's one software version is a placeholder: it tracks no firmware, so its mode "
        "mapping "
        "covers whatever a unit is running.");
  if (profile.rdm->versions.empty())
    return gdtf_texts_tr(
        "The file declares no firmware at all, so it has no personality → mode mapping to look a "
        "unit up in.");
  return gdtf_texts_tr(
      "A unit running a firmware outside these is matched to the nearest one below it, and the "
      "report says so.");
}

std::optional<QString> gdtf_rdm_ids(const knowledge::gdtf::GdtfProfile& profile) {
  if (!profile.rdm) return std::nullopt;
  return hex4(profile.rdm->manufacturer_id) + QLatin1Char(':') + hex4(profile.rdm->model_id);
}

GdtfCounts gdtf_counts(const knowledge::gdtf::GdtfLibrary& library) {
  // A file can hold several fixture types, so names go through a set: profiles from a.gdtf, a.gdtf
  // and b.gdtf count as 3 types in 2 files.
  std::set<std::string> files;
  for (const auto& profile : library.profiles) files.insert(profile.file);
  return {static_cast<int>(library.profiles.size()), static_cast<int>(files.size())};
}

QString gdtf_counts_line(GdtfCounts counts) {
  return gdtf_texts_tr("%1 fixture types in %2 files").arg(counts.types).arg(counts.files);
}

QString gdtf_types_line(int count) {
  return gdtf_texts_tr("%1 fixture types").arg(count);
}

GdtfContents gdtf_contents(bool loading, const knowledge::gdtf::GdtfLibrary& library) {
  // Loading is tested first, so a library still held from before doesn't show meanwhile. After
  // that a single profile is enough for the table, even with problems beside it; NotRead is left
  // for a folder with files but no usable profile.
  if (loading) return GdtfContents::Progress;
  if (!library.profiles.empty()) return GdtfContents::Table;
  if (library.problems.empty() && library.ignored.empty()) return GdtfContents::Empty;
  return GdtfContents::NotRead;
}

QString gdtf_name_list(const std::vector<std::string>& names) {
  QStringList items;
  for (const auto& name : names) items << gdtf_text_of(name);
  return locale_list(items, ListStyle::And);
}

QString gdtf_samples_note(const std::vector<std::string>& names) {
  return gdtf_texts_tr(
             "%1 describe invented fixtures, so they are left out on a real line. They are read "
             "when you run the "
             "simulator.")
      .arg(gdtf_name_list(names));
}

std::optional<GdtfAnswer> gdtf_answer(const std::optional<knowledge::gdtf::GdtfMatch>& match) {
  if (!match) return std::nullopt;
  // A settled mode is taken before the candidates, which are looked at only when no single mode is
  // known. A match with neither gives nullopt, just as no match does.
  if (match->mode) {
    const bool by_width = match->mode_source == knowledge::gdtf::ModeSource::Width;
    return GdtfAnswer{gdtf_text_of(*match->mode),
                      by_width ? gdtf_texts_tr("suggested — matched on width, not on the profile")
                               : gdtf_texts_tr("the console's name for this mode")};
  }
  if (!match->mode_candidates.empty()) {
    QStringList candidates;
    for (const auto& candidate : match->mode_candidates) candidates << gdtf_text_of(candidate);
    return GdtfAnswer{locale_list(candidates, ListStyle::Or),
                      gdtf_texts_tr("one of these — the file does not say which")};
  }
  return std::nullopt;
}

QString gdtf_file_line(const knowledge::gdtf::GdtfRef& file) {
  // The revision brings its own comma, so a file without one ends cleanly after the manufacturer.
  const QString revision =
      file.revision ? QStringLiteral(", ") + gdtf_text_of(*file.revision) : QString();
  // The three values go into one arg call, which replaces the markers in a single pass. Chained
  // calls would also replace a "%2" that happened to stand in a file's name.
  return gdtf_texts_tr("%1 — %2%3")
      .arg(gdtf_text_of(file.name), gdtf_text_of(file.manufacturer), revision);
}

QString gdtf_also_line(const knowledge::gdtf::GdtfRef& file) {
  return gdtf_texts_tr("Also describes this model: %1").arg(gdtf_text_of(file.file));
}

QString gdtf_not_this_model(int count) {
  if (count < 1) return {};
  // The noun gets its number first and is then set into the sentence whole, so 1 and 3 give "1
  // fixture type in this folder" and "3 fixture types in this folder".
  const QString noun =
      inflected(count, gdtf_texts_tr("%1 fixture type"), gdtf_texts_tr("%1 fixture types"))
          .arg(count);
  return gdtf_texts_tr(
             "%1 in this folder, none of them this model — Manage Library… to see what is there.")
      .arg(noun);
}

std::vector<ColumnWidth> gdtf_library_columns(double scale) {
  std::vector<ColumnWidth> columns{ColumnWidth::between(140, 240), ColumnWidth::between(100, 140),
                                   ColumnWidth::between(80, 110),  ColumnWidth::fixed_at(112),
                                   ColumnWidth::between(96, 100),  ColumnWidth::fixed_at(50)};
  // The widths above are for a scale of 1; scaled returns a new value, which has to be assigned
  // back.
  for (auto& column : columns) column = column.scaled(scale);
  return columns;
}

std::vector<ColumnWidth> gdtf_mode_columns(double scale) {
  std::vector<ColumnWidth> columns{ColumnWidth::fixed_at(16), ColumnWidth::fixed_at(74), ColumnWidth::flexible(),
                                   ColumnWidth::fixed_at(48), ColumnWidth::flexible()};
  for (auto& column : columns) column = column.scaled(scale);
  return columns;
}

}  // namespace veltrix::ui
