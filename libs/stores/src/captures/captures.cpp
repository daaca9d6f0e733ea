/*
 * Chooses the captures root and writes new files below it, in a folder per unit or in "line" for
 * discoveries. Finished documents go through file_new(), which fills a part file and then gives it
 * a free name, while open_fresh() hands back an open file for the caller to write. Both raise a
 * number in the name until one is free, so an existing capture is not replaced.
 */
#include "veltrix/stores/captures/captures.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::stores::captures {

using state::files::data_dir;
using state::files::stamp;


namespace fs = std::filesystem;

namespace {

Status<IoError> make_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);  // 0777 less the umask
  if (ec) return IoError::from_errno(ec.value());
  return Unit{};
}

}  // namespace

std::optional<fs::path> Captures::default_dir() {
  const char* dir = std::getenv("VELTRIX_CAPTURES_DIR");
  // An empty variable counts as unset and falls through to the data folder.
  if (dir != nullptr && dir[0] != '\0') return fs::path(dir);
  if (auto data = data_dir()) return *data / "captures";
  return std::nullopt;
}

std::optional<Captures> Captures::for_user() {
  if (auto dir = default_dir()) return Captures(std::move(*dir));
  return std::nullopt;
}

fs::path Captures::unit_folder(const rdm::Uid& uid) const { return root_ / uid_folder(uid); }

Result<fs::path, IoError> Captures::file_new(const fs::path& folder, std::uint64_t unix_ms,
                                             std::string_view kind, std::string_view ext,
                                             std::string_view bytes) {
  if (auto made = make_folder(folder); !made) return std::move(made).error();
  const std::string when = stamp(unix_ms);
  auto part = state::atomic::create_part(fresh_name(folder, when, kind, ext, 1), /*private_file=*/false);
  if (!part) return std::move(part).error();
  // Wrapping these steps in a lambda brings each early return back to the cleanup below.
  auto place = [&]() -> Result<fs::path, IoError> {
    if (auto w = part->file.write_all(bytes); !w) return std::move(w).error();
    if (auto c = part->file.close(); !c) return std::move(c).error();
    // A name already taken only moves on to the next number: after STAMP-snapshot.json comes
    // STAMP-2-snapshot.json. Other errors end the loop, since a new name would not cure them.
    for (std::uint32_t n = 1;; ++n) {
      fs::path target = fresh_name(folder, when, kind, ext, n);
      auto placed = state::atomic::place_new(part->path, target);
      if (placed) return target;
      if (!placed.error().already_exists()) return std::move(placed).error();
    }
  };
  auto result = place();
  // Drops the file handle, which is still held if the write failed, before the part's name is
  // removed. Both happen after success and failure alike.
  part->file = state::atomic::File();
  ::unlink(part->path.c_str());
  return result;
}

Result<FreshFile, IoError> Captures::open_fresh(const fs::path& folder, std::uint64_t unix_ms,
                                                std::string_view kind) {
  if (auto made = make_folder(folder); !made) return std::move(made).error();
  const std::string when = stamp(unix_ms);
  for (std::uint32_t n = 1;; ++n) {
    fs::path path = fresh_name(folder, when, kind, "jsonl", n);
    // O_EXCL makes the test for a free name and the creation one step, so two processes with the
    // same stamp cannot open the same file.
    state::atomic::File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.is_open()) return FreshFile{std::move(path), std::move(file)};
    if (errno != EEXIST) return IoError::last();
  }
}

Result<fs::path, IoError> Captures::save_snapshot(const findings::snapshot::DiagnosticSnapshot& snapshot) const {
  std::string doc = json::write_pretty(snapshot);
  doc += '\n';
  // The name takes the snapshot's own time, not the time of saving, so the two agree.
  return file_new(unit_folder(snapshot.uid), snapshot.taken_at_unix_ms, "snapshot", "json", doc);
}

Result<std::optional<fs::path>, IoError> Captures::record_line(const LineRecord& record) const {
  // A discovery that heard nothing is a success without a file, told apart from an error by the
  // empty optional.
  if (record.uids.empty() && record.unresolved.empty()) return std::optional<fs::path>();
  // The universe goes into the extension: for 3 the name ends in "-discovery.u3.json".
  const std::string ext =
      record.universe ? "u" + std::to_string(record.universe->value()) + ".json" : "json";
  std::string doc = json::write_pretty(record);
  doc += '\n';
  auto path = file_new(root_ / "line", record.at_unix_ms, "discovery", ext, doc);
  if (!path) return std::move(path).error();
  return std::optional<fs::path>(std::move(*path));
}

}  // namespace veltrix::stores::captures
