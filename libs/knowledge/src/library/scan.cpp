/*
 * Hashes library files on disk into maps from a name to the hex text of its SHA-256, one scan for
 * the table files of a folder and one for the model files. Each scan gets its list of files first,
 * then reads them one by one under a size cap. The first file that can't be read ends the scan
 * with an error, so a partial map is never returned.
 */
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/knowledge/library/manifest.hpp"
#include "veltrix/knowledge/library/model_files.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"

namespace veltrix::knowledge::library {

namespace fs = std::filesystem;

Result<NameMap, LibraryError> Manifest::scan(const fs::path& folder) {
  auto files = findings::manufacturer_pids::table_files(folder);
  if (!files) return LibraryError::load(std::move(files).error());
  NameMap out;
  for (const fs::path& file : *files) {
    auto bytes = state::files::read_outside(file, state::files::kPidTableCap);
    if (!bytes) return LibraryError::io(file, std::move(bytes).error());
    out[core::utf8::to_valid(file.filename().native())] = sha256(*bytes);
  }
  return out;
}

Result<NameMap, LibraryError> Manifest::scan_profiles(const fs::path& models) {
  NameMap out;
  std::error_code ec;
  // A missing folder gives an empty map, not an error. Passing `ec` keeps exists() from throwing,
  // and a query that fails counts as missing too.
  if (!fs::exists(models, ec)) return out;
  std::vector<fs::path> files;
  if (auto s = profile_files(models, files); !s) return std::move(s).error();
  for (const fs::path& file : files) {
    auto bytes = state::files::read_outside(file, state::files::kModelFileCap);
    if (!bytes) return LibraryError::io(file, std::move(bytes).error());
    out[relative_name(file, models)] = sha256(*bytes);
  }
  return out;
}

}  // namespace veltrix::knowledge::library
