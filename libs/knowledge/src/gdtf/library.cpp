/*
 * Turns a folder of GDTF files into a GdtfLibrary, giving the same order on each load of an
 * unchanged folder. Directory entries are first split into candidates and ignored names, then the
 * candidates are read in path order until the budget's file, byte or entry limit stops the loop. A
 * process-wide cache carries parsed profiles and error texts from one load to the next, and a file
 * is parsed again only when its size or modification time differs or cannot be read. Matching then
 * asks the library which profiles describe a given manufacturer and model.
 */
#include "veltrix/knowledge/gdtf/library.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <variant>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/knowledge/gdtf/archive.hpp"
#include "veltrix/knowledge/gdtf/description.hpp"
#include "gdtf/ascii_case.hpp"

namespace veltrix::knowledge::gdtf {
namespace fs = std::filesystem;

namespace {

// The FixtureTypeIDs of the two sample documents written for the simulator.
constexpr std::string_view kSampleIds[] = {"7FF00000-0000-4000-8000-000000000110",
                                           "7FF10000-0000-4000-8000-000000000042"};

// Either mark is enough: the revision text must match exactly, while the fixture type id is
// compared without regard to ASCII case.
bool simulator_sample(const GdtfProfile& p) {
  if (p.revision == "Simulator sample") return true;
  if (!p.fixture_type_id) return false;
  return std::any_of(std::begin(kSampleIds), std::end(kSampleIds),
                     [&](std::string_view id) { return equal_ignoring_ascii_case(*p.fixture_type_id, id); });
}

// "gdtf" in any ASCII case after the last dot, unless that dot begins the name.
bool gdtf_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return equal_ignoring_ascii_case(name.substr(dot + 1), "gdtf");
}

// Two equal stamps are taken to mean unchanged content, so a cached result may stand in for
// reading the file.
struct Stamp {
  std::uint64_t size = 0;
  std::optional<std::pair<std::int64_t, std::int64_t>> modified;  // seconds, nanoseconds
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

std::optional<Stamp> stamp_of(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Stamp{static_cast<std::uint64_t>(st.st_size),
               std::pair<std::int64_t, std::int64_t>{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
}

// Failures are cached as well, so a broken file is not read again until its stamp changes. The
// cost is kept so that a reused result still counts against the byte budget.
struct CachedRead {
  Stamp stamp;
  std::uint64_t cost = 0;
  std::variant<GdtfProfile, std::string> result;  // the profile, or the error's text
};

struct CacheContent {
  fs::path folder;
  std::map<std::string, CachedRead> files;  // by path
};

// The files of the last completed load; held only while taken or put back.
std::mutex cache_lock;
std::optional<CacheContent> read_cache;

// Measures how much a profile holds, for the entry budget. A profile with 3 modes and 2 versions
// of 4 personalities each counts 1 + 3 + 2 + 8 = 14.
std::uint64_t entries_of(const GdtfProfile& p) {
  std::uint64_t n = 1 + p.modes.size();
  if (p.rdm) {
    n += p.rdm->versions.size();
    for (const auto& v : p.rdm->versions) n += v.personalities.size();
  }
  return n;
}

}  // namespace

// An environment variable that is set but empty counts as unset, and without a data directory
// there is no default at all.
std::optional<fs::path> default_dir() {
  const char* dir = std::getenv("VELTRIX_GDTF_DIR");
  if (dir != nullptr && dir[0] != '\0') return fs::path(dir);
  if (auto data = state::files::data_dir()) return *data / "gdtf";
  return std::nullopt;
}

// A path ending in a slash has an empty filename, so the whole path is shown instead.
std::string file_name(const fs::path& path) {
  const fs::path name = path.filename();
  return core::utf8::to_valid(name.empty() ? path.native() : name.native());
}

// The pointers lead into this library's profiles, so they last only as long as that vector is left
// unchanged. Model id 0 matches nothing, even a profile that also declares 0.
std::vector<const GdtfProfile*> GdtfLibrary::describing(std::uint16_t manufacturer_id,
                                                        std::uint16_t model_id) const {
  std::vector<const GdtfProfile*> found;
  for (const GdtfProfile& p : profiles)
    if (p.rdm && p.rdm->model_id != 0 && p.rdm->model_id == model_id &&
        p.rdm->manufacturer_id == manufacturer_id)
      found.push_back(&p);
  return found;
}

GdtfLibrary GdtfLibrary::load_dir_within(const fs::path& folder, const text::Locale& locale,
                                         bool simulated, const ReadBudget& budget) {
  GdtfLibrary library;
  const std::string dir_text = core::utf8::to_valid(folder.native());
  library.dir = dir_text;

  std::vector<fs::path> candidates;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A folder that does not exist is no problem, just an empty library.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    library.problems.emplace_back(text::Message("gdtf-folder-unreadable")
                                      .arg("dir", dir_text)
                                      .arg("error", core::io_message(ec.value())),
                                  locale);
  }
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const fs::path& path = it->path();
      const std::string name = path.filename().native();
      // Only the name decides here; the file type is not checked for candidates.
      if (gdtf_extension(name)) {
        candidates.push_back(path);
        continue;
      }
      std::error_code type_ec;
      if (!name.starts_with('.') && fs::is_regular_file(path, type_ec))
        library.ignored.push_back(file_name(path));
    }
  }
  // Directory order is unspecified. Sorting makes the budget cut off the same files each time, and
  // gives ties between profiles a fixed winner.
  std::sort(candidates.begin(), candidates.end());
  std::sort(library.ignored.begin(), library.ignored.end());

  std::map<std::string, CachedRead> old_files;
  {
    std::lock_guard guard(cache_lock);
    // The cache is moved out and emptied under the lock, so files are read without holding it. A
    // load running at the same time finds no cache and reads everything itself; the one that
    // finishes last leaves its result behind.
    if (read_cache && read_cache->folder == folder) old_files = std::move(read_cache->files);
    read_cache.reset();
  }
  std::map<std::string, CachedRead> new_files;

  std::uint64_t bytes = 0;
  std::uint64_t entries = 0;
  for (std::size_t n = 0; n < candidates.size(); ++n) {
    const fs::path& path = candidates[n];
    // Counts the current file as skipped: stopping at n = 7 of 10 candidates reports 7 read and 3
    // skipped, even if the eighth was already parsed when it crossed a limit.
    const auto stop = [&] {
      library.problems.emplace_back(
          text::Message("gdtf-folder-too-large")
              .arg("dir", dir_text)
              .arg("read", static_cast<std::int64_t>(n))
              .arg("skipped", static_cast<std::int64_t>(candidates.size() - n)),
          locale);
    };
    // Past the file count nothing more is opened.
    if (n >= budget.files) {
      stop();
      break;
    }
    // Taken before the read, so a file changed while it is being read keeps the older stamp and no
    // longer matches at the next load.
    const std::optional<Stamp> stamp = stamp_of(path);
    CachedRead read;
    const auto old = old_files.find(path.native());
    if (old != old_files.end() && stamp && old->second.stamp == *stamp) {
      read = std::move(old->second);
    } else {
      DescriptionRead description = read_description(path);
      read.cost = description.cost;
      if (!description.text) {
        read.result = description.text.error().message();
      } else {
        auto profile = parse_description(*description.text, core::utf8::to_valid(path.native()));
        if (profile)
          read.result = std::move(profile).value();
        else
          read.result = profile.error().message();
      }
    }
    if (old != old_files.end()) old_files.erase(old);

    // Cached results are charged like fresh ones; otherwise a second load could get further
    // through the folder than the first. Reaching the limit exactly is still allowed.
    bytes += read.cost;
    if (bytes > budget.bytes) {
      stop();
      break;
    }
    if (const auto* profile = std::get_if<GdtfProfile>(&read.result)) {
      entries += entries_of(*profile);
      if (entries > budget.entries) {
        stop();
        break;
      }
      // Copied into the library, because the original moves into the cache below. A sample that is
      // set aside is cached too, so a later simulated load can use it.
      if (!simulated && simulator_sample(*profile))
        library.not_for_this_bench.push_back(file_name(path));
      else
        library.profiles.push_back(*profile);
    } else {
      library.problems.emplace_back(text::Message("gdtf-file-unreadable")
                                        .arg("file", file_name(path))
                                        .arg("error", std::get<std::string>(read.result)),
                                    locale);
    }
    // Without a stamp there is nothing to compare next time, so the result is not cached.
    if (stamp) {
      read.stamp = *stamp;
      new_files.emplace(path.native(), std::move(read));
    }
  }

  {
    std::lock_guard guard(cache_lock);
    read_cache = CacheContent{folder, std::move(new_files)};
  }
  return library;
}

}  // namespace veltrix::knowledge::gdtf
