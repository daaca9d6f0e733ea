#pragma once
// Library: the installed parameter library on disk, and checking for and
// installing a published one.
//
//   auto lib = Library::make(shipped, *Library::default_user_dir());
//   auto tables = lib.load(/*simulated=*/false);
//   Http http(std::chrono::seconds(20));
//   auto offer = lib.check(http, url);            // none: current
//   if (offer && *offer) lib.update(http, url, **offer);
//
// The user folder ("manufacturer-pids" in the data folder) holds the table
// files, "manifest.json" with "manifest.json.sig", and the model files below
// "models"; it is the only folder written. An optional shipped folder of the
// same layout is only read. A manifest counts as installed only when its
// signature verifies; a damaged one is no library, never an error.
//
// A check fetches the manifest, the timestamp and their signatures; the
// manifest must be signed by a manifest key and not older than `oldest`, the
// timestamp by a timestamp key, name that manifest's SHA-256 and not have
// expired. The offer lists what differs from what the folders hold and what
// the user folder's own signed manifest listed that the new one drops. An
// update proves every download against the re-verified manifest before it
// writes anything, then writes tables, removes retired ones, writes and
// removes model files (only when "models" is not a link), and installs the
// signature and then the manifest last.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/library/fetch.hpp"
#include "veltrix/knowledge/library/inventory.hpp"
#include "veltrix/knowledge/library/library_error.hpp"
#include "veltrix/knowledge/library/manifest.hpp"
#include "veltrix/knowledge/library/update.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"

namespace veltrix::knowledge::library {

// The signed manifest installed in `folder`, if any: none when
// "manifest.json" is missing, its signature missing or not by one of `keys`,
// or the manifest is not UTF-8; Io when it cannot be read otherwise; the
// parse error of a properly signed manifest that does not read.
Result<std::optional<Manifest>, LibraryError> verified_manifest_in(
    const std::filesystem::path& folder, const std::vector<std::string>& keys);

// The `models` map of the signed manifest beside a folder named "models";
// empty for any other folder and on any failure.
NameMap signed_profiles(const std::filesystem::path& models, const std::vector<std::string>& keys);

// The names of `older` that `newer` does not list, ascending.
std::vector<std::string> retired(const std::optional<NameMap>& older, const NameMap& newer);

// The address model files are served from: the library address's parent
// folder and "models/". NoParent when the address has no parent folder.
Result<std::string, LibraryError> profiles_url(std::string_view library_url);

// Atomic replacement of a file; Io naming the path.
Status<LibraryError> write_atomic(const std::filesystem::path& path, std::string_view bytes);
// Deletes a file: true when deleted, false when it was not there.
Result<bool, LibraryError> remove(const std::filesystem::path& path);

struct Library {
  std::filesystem::path user_dir;             // may be empty: holds nothing
  std::vector<std::string> manifest_keys;     // may sign "manifest.json"
  std::vector<std::string> timestamp_keys;    // may sign "timestamp.json"
  std::optional<std::filesystem::path> shipped_dir;
  Version oldest{20261102, 2};                // the oldest library accepted

  // A library on these folders with the built-in keys.
  static Library make(std::optional<std::filesystem::path> shipped_dir,
                      std::filesystem::path user_dir);
  // "manufacturer-pids" in the data folder, after moving an older
  // "profiles" folder in it to "models" (when there is no "models" yet);
  // none without a data folder.
  static std::optional<std::filesystem::path> default_user_dir();

  // The shipped folder (when set), then the user folder.
  std::vector<std::filesystem::path> dirs() const;
  // The tables of every existing folder of dirs(), in one set.
  Result<findings::manufacturer_pids::ManufacturerPids, findings::manufacturer_pids::LoadError> load(
      bool simulated) const;
  Result<std::optional<Manifest>, LibraryError> manifest_in(
      const std::filesystem::path& folder) const;
  // The greatest signed version installed in either folder.
  Result<std::optional<Version>, LibraryError> installed() const;
  // Every table and model file of the existing folders of dirs(), what
  // later files override, the simulated bench's files left out unless
  // `simulated`, and every file or folder that could not be read as a
  // problem rendered in `locale`. Never fails.
  Inventory inventory(const text::Locale& locale, bool simulated) const;
  // False when the user folder's "models" is a symbolic link.
  bool profiles_are_ours() const;

  // None when the installed library is current.
  Result<std::optional<Update>, LibraryError> check(Fetch& fetch, std::string_view url) const;
  Result<Manifest, LibraryError> accept(std::string_view manifest, std::string_view signature,
                                        const std::string& name) const;
  Result<std::optional<Update>, LibraryError> plan(std::string_view manifest,
                                                   std::string_view signature,
                                                   const std::string& name) const;
  Result<Applied, LibraryError> update(Fetch& fetch, std::string_view url,
                                       const Update& offer) const;
};

// The address of `name` in the library at `url` (one "/" between them).
std::string file_url(std::string_view url, std::string_view name);

}  // namespace veltrix::knowledge::library
