// The inventory of the parameter library's folders: every table and model
// file that read, what later files override, and what could not be read.

#include "veltrix/knowledge/library/inventory.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/knowledge/library/model_files.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"

namespace veltrix::knowledge::library {

namespace fs = std::filesystem;
namespace mp = findings::manufacturer_pids;

namespace {

// A library folder that exists, with the origin to stamp on each entry read from it.
struct Folder {
  fs::path dir;
  TableOrigin origin;
};

// A model file's text, or the system's or the reader's error text.
Result<profile::FixtureProfile, std::string> read_model(const fs::path& path) {
  // The read is capped by kModelFileCap, and UTF-8 is checked before the parser sees the text.
  // Each failure becomes plain text, which profiles_of puts into its message.
  auto text = state::files::read_outside(path, state::files::kModelFileCap);
  if (!text) return text.error().message();
  if (!core::utf8::is_valid(*text)) return std::string("stream did not contain valid UTF-8");
  auto model = profile::read_model_file(*text);
  if (!model) return model.error().message();
  return std::move(*model);
}

void tables_of(const Folder& folder, bool simulated, const text::Locale& locale, Inventory& out) {
  auto files = mp::table_files(folder.dir);
  if (!files) {
    out.problems.emplace_back(text::Message("pid-tables-unreadable")
                                  .arg("dir", folder.dir.string())
                                  .arg("error", files.error().message()),
                              locale);
    return;
  }
  for (const fs::path& path : *files) {
    const std::string name = path.filename().string();
    auto table = mp::ManufacturerPidFile::read(path);
    if (!table) {
      out.problems.emplace_back(text::Message("pid-table-unreadable")
                                    .arg("file", name)
                                    .arg("error", table.error().message()),
                                locale);
      continue;
    }
    // On a real bench a table in the prototype block is named but not loaded. This comes before
    // the cut checks, so such a table reports no cuts, and it can override nothing because it
    // never reaches out.tables.
    if (!simulated && mp::in_prototype_block(table->manufacturer_id)) {
      out.not_for_this_bench.push_back(name);
      continue;
    }
    // A cut table is still listed with the entries it kept; the problem is added beside it, not in
    // its place.
    if (table->cut.entries != 0)
      out.problems.emplace_back(text::Message("pid-table-entries-cut")
                                    .arg("file", name)
                                    .arg("count", static_cast<std::uint64_t>(table->cut.entries))
                                    .arg("most", static_cast<std::uint64_t>(mp::TableCut::kMostPids)),
                                locale);
    if (table->cut.names != 0)
      out.problems.emplace_back(text::Message("pid-table-names-cut")
                                    .arg("file", name)
                                    .arg("count", static_cast<std::uint64_t>(table->cut.names)),
                                locale);
    // The strings and lists are moved out of table here, so it must not be used after this.
    out.tables.push_back(LoadedTable{.file = name,
                                     .path = path.string(),
                                     .origin = folder.origin,
                                     .manufacturer_id = table->manufacturer_id,
                                     .manufacturer = std::move(table->manufacturer),
                                     .source = std::move(table->source),
                                     .pids = std::move(table->pids),
                                     .wanted = std::move(table->wanted)});
  }
}

// Does for the folder's models what tables_of does for its tables. A folder without models is
// normal and adds no problem.
void profiles_of(const Folder& folder, bool simulated, const text::Locale& locale,
                 Inventory& out) {
  const fs::path models = folder.dir / "models";
  std::error_code ec;
  if (!fs::exists(models, ec)) return;
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  // If the walk fails, the paths found so far are dropped and none of this folder's models are
  // listed.
  if (auto listed = profile_files(models, files, {.json_folders = &folders}); !listed) {
    out.problems.emplace_back(text::Message("profiles-unreadable")
                                  .arg("dir", models.string())
                                  .arg("error", listed.error().sentence()),
                              locale);
    return;
  }
  // A folder named like a model file is named, as one among the tables is.
  for (const fs::path& path : folders)
    out.problems.emplace_back(text::Message("profile-unreadable")
                                  .arg("file", "models/" + relative_name(path, models))
                                  .arg("error", IoError::from_errno(EISDIR).message()),
                              locale);
  for (const fs::path& path : files) {
    // Problems and skipped files carry the models/ prefix, which tells them apart from a table of
    // the same name; LoadedProfile::file holds the path without it.
    const std::string name = "models/" + relative_name(path, models);
    auto model = read_model(path);
    if (!model) {
      out.problems.emplace_back(
          text::Message("profile-unreadable").arg("file", name).arg("error", model.error()),
          locale);
      continue;
    }
    if (!simulated && mp::in_prototype_block(model->manufacturer_id)) {
      out.not_for_this_bench.push_back(name);
      continue;
    }
    std::vector<std::string> quirks;
    for (const auto& q : model->quirks) quirks.push_back(q.label());
    out.profiles.push_back(LoadedProfile{.file = relative_name(path, models),
                                         .path = path.string(),
                                         .origin = folder.origin,
                                         .manufacturer_id = model->manufacturer_id,
                                         .model_id = model->model_id,
                                         .manufacturer = std::move(model->manufacturer),
                                         .model = std::move(model->model),
                                         .source = std::move(model->source),
                                         .quirks = std::move(quirks)});
  }
}

// Marks what later entries replace. Run it once, after all folders are read, because a table's
// overridden list is appended to. A model is overridden whole, a table PID by PID: if three tables
// of one brand hold {1, 2}, {2, 3} and {2}, the first two each get {2} and the last gets nothing.
void mark_overridden(Inventory& out) {
  for (std::size_t i = 0; i < out.profiles.size(); ++i) {
    auto& p = out.profiles[i];
    // Starting at i + 1 keeps an entry from overriding itself; for the last entry the range is
    // empty and the result false.
    p.overridden = std::any_of(out.profiles.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               out.profiles.end(), [&](const LoadedProfile& later) {
                                 return later.manufacturer_id == p.manufacturer_id &&
                                        later.model_id == p.model_id;
                               });
  }
  for (std::size_t i = 0; i < out.tables.size(); ++i) {
    auto& t = out.tables[i];
    for (const auto& entry : t.pids) {
      const bool later = std::any_of(
          out.tables.begin() + static_cast<std::ptrdiff_t>(i) + 1, out.tables.end(),
          [&](const LoadedTable& l) {
            return l.manufacturer_id == t.manufacturer_id &&
                   std::any_of(l.pids.begin(), l.pids.end(),
                               [&](const mp::PidEntry& e) { return e.pid == entry.pid; });
          });
      if (later) t.overridden.push_back(entry.pid);
    }
  }
}

}  // namespace

// Reads the shipped folder before the user folder, so downloaded files land later in the lists and
// override shipped ones. Problems follow the reading order, with those of tables from both folders
// ahead of those of models.
Inventory Library::inventory(const text::Locale& locale, bool simulated) const {
  Inventory out;
  std::vector<Folder> folders;
  std::error_code ec;
  for (const fs::path& dir : dirs()) {
    // An unset or missing folder is skipped without a problem.
    if (dir.empty() || !fs::exists(dir, ec)) continue;
    folders.push_back({dir, shipped_dir && dir == *shipped_dir ? TableOrigin::Bundled
                                                              : TableOrigin::Downloaded});
  }
  for (const auto& folder : folders) tables_of(folder, simulated, locale, out);
  for (const auto& folder : folders) profiles_of(folder, simulated, locale, out);
  mark_overridden(out);
  // A failure to find the version is dropped here: out.installed stays empty and the rest of the
  // inventory is still returned.
  if (auto v = installed()) out.installed = *v;
  if (shipped_dir && fs::exists(*shipped_dir, ec)) out.bundled_dir = shipped_dir->string();
  out.user_dir = user_dir.string();
  return out;
}

}  // namespace veltrix::knowledge::library
