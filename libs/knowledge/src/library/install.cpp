/*
 * Applies a library update in two stages: update() proves the offer and downloads each wanted file
 * into memory, and only then changes the user folder. The manifest is checked again against its
 * signature and the offer, and a body must match the manifest's SHA-256 to be kept. Removals are
 * cut down to names the old manifest listed and the new one does not. Tables are written before
 * models, and the signature and manifest come last, so a failure before them leaves the old
 * manifest in place.
 */
#include <algorithm>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/knowledge/library/names.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::knowledge::library {

namespace fs = std::filesystem;
namespace mp = findings::manufacturer_pids;

// Drops trailing slashes, then swaps the last part for models/: "a/b/" is cut to "a/b", the last
// slash is at 1, and the result is "a/models/". Text with no slash, only a leading one, or a last
// slash right after another (a bare host behind its scheme) gives no_parent.
Result<std::string, LibraryError> profiles_url(std::string_view library_url) {
  std::string_view s = library_url;
  while (s.ends_with('/')) s.remove_suffix(1);
  const std::size_t slash = s.rfind('/');
  if (slash == s.npos || slash == 0 || s[slash - 1] == '/')
    return LibraryError::no_parent(std::string(library_url));
  return std::string(s.substr(0, slash)) + "/models/";
}

namespace {

// Keeps, in the offer's order, what the installed manifest listed, the new
// one retires and the name rule allows.
std::vector<std::string> narrowed(const std::vector<std::string>& asked,
                                  const std::vector<std::string>& retiring,
                                  bool (*allowed)(std::string_view)) {
  std::vector<std::string> out;
  // binary_search needs retiring in ascending order; retired() passes names on in the NameMap's
  // iteration order, so this leans on that order.
  for (const std::string& n : asked)
    if (allowed(n) && std::binary_search(retiring.begin(), retiring.end(), n)) out.push_back(n);
  return out;
}

Status<LibraryError> make_folders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return LibraryError::io(folder, IoError::from_errno(ec.value()));
  return {};
}

}  // namespace

Result<Applied, LibraryError> Library::update(Fetch& fetch, std::string_view url,
                                              const Update& offer) const {
  // The offer came back from outside: prove it again.
  auto manifest = accept(offer.manifest, offer.signature, file_url(url, "manifest.json"));
  if (!manifest) return std::move(manifest).error();
  if (*manifest != offer.available) return LibraryError::update_mismatch();
  auto installed_manifest = manifest_in(user_dir);
  if (!installed_manifest) return std::move(installed_manifest).error();
  const auto& old = *installed_manifest;
  // With no verified manifest installed, retired() gives an empty list and nothing is removed,
  // whatever the offer asks.
  const auto remove_list =
      narrowed(offer.remove, retired(old ? std::optional(old->files) : std::nullopt, manifest->files),
               &is_plain_name);
  const auto remove_models = narrowed(
      offer.remove_profiles, retired(old ? std::optional(old->models) : std::nullopt, manifest->models),
      &is_profile_path);

  // Download and prove everything before writing anything.
  std::vector<std::pair<std::string, std::string>> tables, models;
  for (const std::string& name : offer.fetch) {
    const auto listed = manifest->files.find(name);
    if (listed == manifest->files.end() || !is_plain_name(name))
      return LibraryError::not_plain_name(name);
    const std::string address = file_url(url, name);
    auto body = fetch.get(address);
    if (!body) return LibraryError::download(address, std::move(body).error());
    const std::string got = sha256(*body);
    if (got != listed->second) return LibraryError::hash_mismatch(name, got, listed->second);
    // Only the parser sees the repaired UTF-8; the raw bytes, whose hash matched, are what is kept
    // for writing.
    auto table = json::read<mp::ManufacturerPidFile>(core::utf8::to_valid(*body));
    if (!table) return LibraryError::load(mp::LoadError::parse(name, std::move(table).error()));
    mp::ManufacturerPids check;
    if (auto added = check.add(std::move(table).value()); !added)
      return LibraryError::load(mp::LoadError::not_manufacturer_specific(name, added.error()));
    tables.emplace_back(name, std::move(body).value());
  }
  if (!offer.fetch_profiles.empty()) {
    // Worked out only when models are wanted, so a URL with no parent can still serve an update of
    // tables alone.
    auto models_url = profiles_url(url);
    if (!models_url) return std::move(models_url).error();
    for (const std::string& path : offer.fetch_profiles) {
      const auto listed = manifest->models.find(path);
      if (listed == manifest->models.end() || !is_profile_path(path))
        return LibraryError::bad_model_path(path);
      const std::string address = *models_url + path;
      auto body = fetch.get(address);
      if (!body) return LibraryError::download(address, std::move(body).error());
      const std::string got = sha256(*body);
      if (got != listed->second)
        return LibraryError::hash_mismatch("models/" + path, got, listed->second);
      models.emplace_back(path, std::move(body).value());
    }
  }

  Applied applied;
  applied.version = manifest->version;
  if (auto s = make_folders(user_dir); !s) return std::move(s).error();
  for (const auto& [name, body] : tables) {
    if (auto s = write_atomic(user_dir / name, body); !s) return std::move(s).error();
    applied.written.push_back(name);
  }
  for (const std::string& name : remove_list) {
    auto removed = library::remove(user_dir / name);
    if (!removed) return std::move(removed).error();
    if (*removed) applied.removed.push_back(name);
  }
  const fs::path models_dir = user_dir / "models";
  // When models is a symlink, the downloaded models are neither written nor reported, and the loop
  // below removes none.
  if (profiles_are_ours()) {
    for (const auto& [path, body] : models) {
      const fs::path target = models_dir / path;
      if (auto s = make_folders(target.parent_path()); !s) return std::move(s).error();
      if (auto s = write_atomic(target, body); !s) return std::move(s).error();
      applied.written_profiles.push_back(path);
    }
  }
  for (const std::string& path : remove_models) {
    if (!profiles_are_ours()) break;
    const fs::path target = models_dir / path;
    auto removed = library::remove(target);
    if (!removed) return std::move(removed).error();
    if (!*removed) continue;
    applied.removed_profiles.push_back(path);
    std::error_code ec;
    // Prunes folders the removal left empty: after a/b/x.json goes, models/a/b is tried, then
    // models/a, stopping at models itself. fs::remove refuses a folder that still has entries,
    // which ends the climb.
    for (fs::path dir = target.parent_path(); dir != models_dir && dir.has_relative_path();
         dir = dir.parent_path())
      if (!fs::remove(dir, ec) || ec) break;  // not empty, or not ours to delete
  }
  // The manifest and its signature must match to count as installed. Stopped between these two
  // writes, the folder holds a new signature beside the old manifest, which verified_manifest_in
  // reads as no manifest.
  if (auto s = write_atomic(user_dir / "manifest.json.sig", offer.signature); !s)
    return std::move(s).error();
  if (auto s = write_atomic(user_dir / "manifest.json", offer.manifest); !s)
    return std::move(s).error();
  return applied;
}

}  // namespace veltrix::knowledge::library
