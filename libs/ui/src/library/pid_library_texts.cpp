// The parameter library sheet's texts and heights.

#include "veltrix/ui/library/pid_library_texts.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "library/library_dates.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// Turns loaded library data into the strings, flags and pixel heights a sheet shows, through free
// functions that keep no state and leave their arguments unchanged. Translatable wording goes
// through one helper with a fixed context, so a string looked up under another context would lose
// its translation. A missing fact comes back either as a fallback phrase or as an empty optional
// or null pointer, which tells the caller there is nothing to show. The override figures build on
// one count per file, which feeds both that file's in-effect text and the total for the library.
QString pid_library_texts_tr(const char* text) {
  return QCoreApplication::translate("PidLibrarySheet", text);
}

QString pid_joined(const std::vector<std::string>& items) {
  QStringList texts;
  for (const auto& item : items) texts << QString::fromStdString(item);
  return texts.join(QStringLiteral(", "));
}

}  // namespace

int pid_tables_height(int tables) { return sheet_table_height(tables, 260); }

int pid_grid_height(int parameters) {
  // Rounds up to rows of four, and a count of zero or less still gives one row: 5 parameters make
  // (5 + 3) / 4 = 2 rows.
  const int rows = std::max(1, (std::max(0, parameters) + 3) / 4);
  // 18 per row plus 4, capped at 132: 28 parameters take 7 rows and 130, while 29 take 8 rows and
  // stop at the cap.
  return std::min(132, rows * 18 + 4);
}

QString pid_version_line(const library::Inventory* inventory) {
  // A null inventory and an inventory with no installed version end in the same fallback text.
  if (inventory && inventory->installed)
    return pid_library_texts_tr("Version %1")
        .arg(QString::fromStdString(inventory->installed->to_string()));
  return pid_library_texts_tr("No version stamped");
}

QString pid_check_line(const std::optional<std::chrono::system_clock::time_point>& checked_at) {
  if (!checked_at) return pid_library_texts_tr("never checked for updates");
  // The formatter takes milliseconds since the epoch, so the clock's finer ticks are cut off here.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(checked_at->time_since_epoch()).count();
  return pid_library_texts_tr("checked %1").arg(medium_date_short_time(ms));
}

int effective_pids(const library::LoadedTable& table) {
  // Both sizes become int before the subtraction, so it is signed arithmetic. The result is right
  // as long as overridden holds each of this table's parameters at most once: 10 named and 3
  // overridden leave 7.
  return static_cast<int>(table.pids.size()) - static_cast<int>(table.overridden.size());
}

bool fully_overridden(const library::LoadedTable& table) {
  // Looked up sorted: a table of thousands may have thousands overridden.
  std::vector<std::uint16_t> overridden = table.overridden;
  // The sort works on a copy because the table is const, and binary_search below needs sorted
  // input.
  std::sort(overridden.begin(), overridden.end());
  // all_of is true for an empty range, so without the first test a file naming no parameters would
  // count as fully overridden.
  return !table.pids.empty() && std::all_of(table.pids.begin(), table.pids.end(), [&](const auto& entry) {
    return std::binary_search(overridden.begin(), overridden.end(), entry.pid);
  });
}

InEffect in_effect(const library::LoadedTable& table) {
  // Tested before the partial case, which would otherwise show such a file as "0 of 10".
  if (fully_overridden(table))
    return {pid_library_texts_tr("none — a later file wins"), true,
            pid_library_texts_tr("Every parameter in this file is also named by a file loaded "
                                 "after it, so nothing here reaches a "
                                 "report.")};
  // A file with no parameters and no overrides also lands here and reads "all".
  if (table.overridden.empty()) return {pid_library_texts_tr("all"), false, QString()};
  // With 10 parameters and 3 overridden the cell reads "7 of 10", and the help text gives the
  // other side, 3. The flag is true whenever something is overridden.
  return {
      pid_library_texts_tr("%1 of %2").arg(effective_pids(table)).arg(table.pids.size()), true,
      pid_library_texts_tr("%1 of this file's parameters are also named by a file loaded after it.")
          .arg(table.overridden.size())};
}

std::optional<QString> pid_counts_text(const library::Inventory& inventory) {
  // Without tables there is no count line, even if the inventory holds model files.
  if (inventory.tables.empty()) return std::nullopt;
  int effective = 0;
  // Adds what is left of each file after overrides: files of 10 with 3 overridden and 5 with none
  // give 12, not 15.
  for (const auto& table : inventory.tables) effective += effective_pids(table);
  const auto models = static_cast<long long>(inventory.profiles.size());
  return pid_library_texts_tr("%1 files · %2 parameters named · %3 %4")
      .arg(inventory.tables.size())
      .arg(effective)
      .arg(models)
      .arg(inflected(models, pid_library_texts_tr("model file"),
                     pid_library_texts_tr("model files")));
}

QString source_help(const std::optional<std::string>& source) {
  // Only an absent source gets the fallback; a source that is present but empty comes back as an
  // empty string.
  return source ? QString::fromStdString(*source)
                : pid_library_texts_tr("This file names no source.");
}

QString profile_title(const library::LoadedProfile& profile) {
  const QString model = profile.model ? QString::fromStdString(*profile.model) : hex4(profile.model_id);
  // The two-argument arg() fills both places in one pass, so a "%2" inside a manufacturer's name
  // is not taken for a placeholder.
  return QStringLiteral("%1 %2").arg(QString::fromStdString(profile.manufacturer), model);
}

QString profile_ids(const library::LoadedProfile& profile) {
  return QStringLiteral("%1:%2").arg(hex4(profile.manufacturer_id), hex4(profile.model_id));
}

// The flag beside the text tells real quirks from the fallback phrase, so callers need not compare
// translated strings.
std::pair<QString, bool> profile_quirks(const library::LoadedProfile& profile) {
  if (profile.quirks.empty()) return {pid_library_texts_tr("no known quirks"), false};
  return {pid_library_texts_tr("quirks: %1").arg(pid_joined(profile.quirks)), true};
}

std::optional<QString> wanted_text(const library::LoadedTable& table) {
  if (table.wanted.empty()) return std::nullopt;
  QStringList ids;
  for (const auto pid : table.wanted) ids << hex4(pid);
  return pid_library_texts_tr("Wanted, named by nothing yet: %1")
      .arg(ids.join(QStringLiteral(", ")));
}

QString not_for_this_bench_text(const std::vector<std::string>& files) {
  QStringList names;
  for (const auto& file : files) names << QString::fromStdString(file);
  return pid_library_texts_tr(
             "%1 names the simulator's invented parameters, so it is left out here. It is loaded "
             "when you run the "
             "simulator.")
      .arg(locale_list(names));
}

QString pid_source_markdown(const QUrl& repository) {
  // The address is fully encoded, so a space in it becomes %20 and cannot break the Markdown link.
  return pid_library_texts_tr(
             "Tables and model files come from [the Veltrix PID library](%1) — free, and fetched "
             "by Update PID "
             "Library. A brand nothing names yet is a capture worth sending from Contribute Model.")
      .arg(repository.toString(QUrl::FullyEncoded));
}

QString origin_text(library::TableOrigin origin) {
  // Any origin other than Downloaded reads as bundled, including a value added to the enum later.
  return origin == library::TableOrigin::Downloaded ? pid_library_texts_tr("downloaded")
                                                    : pid_library_texts_tr("bundled");
}

bool has_downloaded_tables(const library::Inventory& inventory) {
  return std::any_of(inventory.tables.begin(), inventory.tables.end(),
                     [](const auto& table) { return table.origin == library::TableOrigin::Downloaded; });
}

const library::LoadedTable* expanded_table(const appmodel::PidLibraryState& state) {
  // The pointer returned below points into the state's own inventory, so it must not be kept after
  // that state is changed or destroyed. Null means nothing is expanded, no inventory is loaded, or
  // the expanded path is no longer among the tables.
  if (!state.expanded || !state.inventory) return nullptr;
  for (const auto& table : state.inventory->tables)
    if (table.path == *state.expanded) return &table;
  return nullptr;
}

}  // namespace veltrix::ui
