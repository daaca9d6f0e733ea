/*
 * Finds which parameter library is installed and loads its tables, from an optional shipped folder
 * and a user folder. Manifests are read through verified_manifest_in, which parses the text only
 * once its signature verifies; installed(), signed_profiles() and update() build on it. dirs()
 * sets the order for load(), shipped first and user last. The free functions at the end turn file
 * system failures into LibraryError.
 */
#include "veltrix/knowledge/library/library.hpp"

#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/knowledge/library/signature.hpp"

namespace veltrix::knowledge::library {

namespace fs = std::filesystem;

// An empty folder path, a missing manifest, invalid UTF-8, or a signature that is missing or does
// not verify gives an empty optional, not an error. Errors are left for a manifest that cannot be
// read and for one that verifies but does not parse.
Result<std::optional<Manifest>, LibraryError> verified_manifest_in(
    const fs::path& folder, const std::vector<std::string>& keys) {
  if (folder.empty()) return std::optional<Manifest>();
  const fs::path path = folder / "manifest.json";
  auto text = state::files::read_outside(path, state::files::kManifestCap);
  if (!text) {
    if (text.error().not_found()) return std::optional<Manifest>();
    return LibraryError::io(path, std::move(text).error());
  }
  const auto sig = state::files::read_outside(folder / "manifest.json.sig", state::files::kSignatureCap);
  if (!sig || !verify_manifest(*text, *sig, keys) || !core::utf8::is_valid(*text))
    return std::optional<Manifest>();
  auto manifest = Manifest::parse(*text, path.string());
  if (!manifest) return std::move(manifest).error();
  return std::optional<Manifest>(std::move(manifest).value());
}

// The signed list lies beside models, so the parent folder is searched. Any failure gives an empty
// map, which a caller cannot tell from a manifest that lists no models.
NameMap signed_profiles(const fs::path& models, const std::vector<std::string>& keys) {
  const fs::path parent = models.parent_path();
  if (models.filename() != "models" || parent.empty()) return {};
  auto manifest = verified_manifest_in(parent, keys);
  if (!manifest || !*manifest) return {};
  return std::move((*manifest)->models);
}

// Names in older that newer lacks: {a, b} against {b, c} gives {a}. A name whose hash alone
// changed is not retired.
std::vector<std::string> retired(const std::optional<NameMap>& older, const NameMap& newer) {
  std::vector<std::string> out;
  if (!older) return out;
  for (const auto& [name, hash] : *older)
    if (!newer.contains(name)) out.push_back(name);
  return out;
}

Library Library::make(std::optional<fs::path> shipped_dir, fs::path user_dir) {
  Library lib;
  lib.user_dir = std::move(user_dir);
  lib.shipped_dir = std::move(shipped_dir);
  lib.manifest_keys = {std::string(kManifestKey)};
  lib.timestamp_keys = {std::string(kTimestampKey)};
  return lib;
}

std::optional<fs::path> Library::default_user_dir() {
  const auto data = state::files::data_dir();
  if (!data) return std::nullopt;
  fs::path dir = *data / "manufacturer-pids";
  const fs::path old = dir / "profiles", now = dir / "models";
  std::error_code ec;
  // symlink_status looks at the link itself, so even a dangling link at models counts as present
  // and blocks the move.
  if (fs::exists(fs::symlink_status(old, ec)) && !fs::exists(fs::symlink_status(now, ec)))
    fs::rename(old, now, ec);  // a failed move leaves both as they were
  return dir;
}

std::vector<fs::path> Library::dirs() const {
  std::vector<fs::path> out;
  if (shipped_dir) out.push_back(*shipped_dir);
  out.push_back(user_dir);
  return out;
}

Result<findings::manufacturer_pids::ManufacturerPids, findings::manufacturer_pids::LoadError> Library::load(
    bool simulated) const {
  findings::manufacturer_pids::ManufacturerPids tables;
  std::error_code ec;
  for (const fs::path& dir : dirs()) {
    if (dir.empty() || !fs::exists(dir, ec)) continue;
    if (auto r = tables.load_dir_inner(dir, simulated); !r) return std::move(r).error();
  }
  return tables;
}

Result<std::optional<Manifest>, LibraryError> Library::manifest_in(const fs::path& folder) const {
  return verified_manifest_in(folder, manifest_keys);
}

Result<std::optional<Version>, LibraryError> Library::installed() const {
  std::optional<Version> best;
  std::error_code ec;
  for (const fs::path& dir : dirs()) {
    if (dir.empty() || !fs::exists(dir, ec)) continue;
    auto m = manifest_in(dir);
    if (!m) return std::move(m).error();
    // The highest version wins, whichever folder holds it; on a tie the earlier folder's stays.
    if (*m && (!best || (*m)->version > *best)) best = (*m)->version;
  }
  return best;
}

// False when models is itself a symlink, which keeps update() from writing or deleting through it.
bool Library::profiles_are_ours() const {
  std::error_code ec;
  return !fs::is_symlink(fs::symlink_status(user_dir / "models", ec));
}

Status<LibraryError> write_atomic(const fs::path& path, std::string_view bytes) {
  if (auto s = state::atomic::replace(path, bytes); !s) return LibraryError::io(path, std::move(s).error());
  return {};
}

Result<bool, LibraryError> remove(const fs::path& path) {
  std::error_code ec;
  const bool removed = fs::remove(path, ec);
  // A file already gone is no error: the result is false, and update() leaves the name out of its
  // report.
  if (ec && ec != std::errc::no_such_file_or_directory)
    return LibraryError::io(path, IoError::from_errno(ec.value()));
  return removed;
}

}  // namespace veltrix::knowledge::library
