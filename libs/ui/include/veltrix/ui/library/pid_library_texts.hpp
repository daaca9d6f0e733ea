#pragma once
// What the parameter library sheet writes and how tall its parts are: the
// version and check lines of its header, a table's "In effect" cell, the
// parameter grid's height, the counts under the tables, a model file's name
// and ids, the wanted line, the left-out note, the source text with the
// repository's link, and the table the sheet shows opened. Pure; GUI thread
// only for the current locale's lists and dates.

#include <chrono>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include "veltrix/appmodel/states/pid_library_state.hpp"

namespace veltrix::ui {

namespace library = knowledge::library;

// The tables table: 24 a row plus 31, at most 260.
int pid_tables_height(int tables);
// The parameter grid of four columns: 18 a row plus 4, one to seven rows shown.
int pid_grid_height(int parameters);

// "Version {version}", else "No version stamped" (also while listing).
QString pid_version_line(const library::Inventory* inventory);
// "checked {abbreviated date, short time}", else "never checked for updates".
QString pid_check_line(const std::optional<std::chrono::system_clock::time_point>& checked_at);

// A table's "In effect" cell: its text, whether it shows in the caution
// colour, and its help tag (empty for none).
struct InEffect {
  QString text;
  bool caution = false;
  QString help;
  friend bool operator==(const InEffect&, const InEffect&) = default;
};
// The parameters a table brings that no later file overrides.
int effective_pids(const library::LoadedTable& table);
bool fully_overridden(const library::LoadedTable& table);
InEffect in_effect(const library::LoadedTable& table);

// "{tables} files · {parameters} parameters named · {models} model file(s)";
// none without tables.
std::optional<QString> pid_counts_text(const library::Inventory& inventory);

// A table's or model file's source as its help tag.
QString source_help(const std::optional<std::string>& source);
// "{manufacturer} {model}", the model id ("0x%04X") standing in for a missing name.
QString profile_title(const library::LoadedProfile& profile);
// "{manufacturer id}:{model id}", each "0x%04X".
QString profile_ids(const library::LoadedProfile& profile);
// "quirks: a, b", else "no known quirks"; whether it is a caution.
std::pair<QString, bool> profile_quirks(const library::LoadedProfile& profile);
// "Wanted, named by nothing yet: 0x8001, 0x8002"; none when nothing is wanted.
std::optional<QString> wanted_text(const library::LoadedTable& table);
// The left-out files, joined as the locale joins an and-list, in their note.
QString not_for_this_bench_text(const std::vector<std::string>& files);
// The Markdown of the source line, the bracketed words linking `repository`.
QString pid_source_markdown(const QUrl& repository);
// "bundled" or "downloaded".
QString origin_text(library::TableOrigin origin);
// Whether any table lies in the user's folder (model files not counted).
bool has_downloaded_tables(const library::Inventory& inventory);

// The table whose path the state names, in the inventory of the moment; none
// when nothing is opened, nothing is listed yet, or no table has that path.
const library::LoadedTable* expanded_table(const appmodel::PidLibraryState& state);

}  // namespace veltrix::ui
