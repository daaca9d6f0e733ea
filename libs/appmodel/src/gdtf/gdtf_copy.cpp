/*
 * Copies files into a folder one by one, each written to a part file first and then renamed to its
 * final name. A step that fails throws through refuse(), which also ends the loop over the
 * sources, and a part already made is removed before the copy or rename error is thrown.
 */
#include "gdtf/gdtf_copy.hpp"

#include <algorithm>
#include <cctype>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/state/atomic/atomic.hpp"

namespace veltrix::appmodel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const std::string& text) { throw client::ClientError(text); }

void copy_one(const fs::path& source, const fs::path& folder) {
  const fs::path target = folder / source.filename();
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a regular file is refused below and not
  // followed.
  const fs::file_status there = fs::symlink_status(target, ec);
  if (fs::exists(there)) {
    if (!fs::is_regular_file(there))
      refuse("cannot replace " + target.string() + " with " + source.string() +
             ": it is not a regular file");
    // Canonical paths show that "/lib/../lib/a.gdtf" and "/lib/a.gdtf" are one file, which must
    // not be copied onto itself. A source that cannot be resolved goes on to the copy, which
    // reports why.
    std::error_code source_ec;
    const fs::path from = fs::canonical(source, source_ec);
    if (!source_ec && from == fs::canonical(target, ec)) return;  // already in place
  }
  // The copy is made under a part name of this process's own, so that one a
  // kill leaves is removed by the next start's sweep of the library.
  auto made = state::atomic::create_part(target, false);
  if (!made) refuse("could not copy " + source.string() + " into " + folder.string() + ": " + made.error().message());
  const fs::path part = made->path;
  (void)made->file.close();
  // overwrite_existing is needed because create_part has already made the file at this path.
  if (!fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec)) {
    // Saved first, because remove() below reuses ec and would replace the reason.
    const std::string reason = ec.message();
    fs::remove(part, ec);
    refuse("could not copy " + source.string() + " into " + folder.string() + ": " + reason);
  }
  fs::rename(part, target, ec);
  if (ec) {
    const std::string reason = ec.message();
    fs::remove(part, ec);
    refuse("could not put " + source.filename().string() + " into " + folder.string() + ": " +
           reason);
  }
}

}  // namespace

bool is_gdtf_path(const fs::path& path) {
  std::string extension = path.extension().string();
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold. A file named just ".gdtf" has no extension and gives false.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".gdtf";
}

void copy_gdtf_files(const std::vector<fs::path>& sources, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The error code is tested and not the return value, which is also false when the folder already
  // exists.
  if (ec) refuse("could not make the folder " + folder.string() + ": " + ec.message());
  for (const auto& source : sources) copy_one(source, folder);
}

}  // namespace veltrix::appmodel
