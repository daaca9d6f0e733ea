#include "veltrix/stores/captures/unreadable.hpp"

#include <mutex>
#include <set>

#include "listing.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/stores/captures/captures.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = "veltrix::stores::captures";

}  // namespace

void note_unreadable(const fs::path& path, std::string_view why) {
  static std::mutex lock;
  static std::set<fs::path> said;
  {
    std::lock_guard held(lock);
    if (!said.insert(path).second) return;
  }
  core::log::warn(kTarget, "could not read " + core::utf8::to_valid(path.native()) + ": " + std::string(why) +
                               "; it is left as it is");
}

void note_unreadable(const fs::path& path, const IoError& error) { note_unreadable(path, error.message()); }

std::vector<UnreadableFile> unreadable_history(const Captures& store, const rdm::Uid& uid) {
  std::vector<UnreadableFile> out;
  const fs::path folder = store.unit_folder(uid);
  auto add = [&](const fs::path& path, std::string why) {
    note_unreadable(path, why);
    out.push_back({path, std::move(why)});
  };
  for (const fs::path& path : entries_ending(folder, "-snapshot.json"))
    if (auto read = read_document(path); !read) add(path, read.error().message());
  for (const fs::path& path : entries_ending(folder, "-note.json"))
    if (auto read = Captures::read_note(path); !read) add(path, read.error().message());
  for (const fs::path& path : entries_ending(folder, "-finish.json")) {
    auto text = state::files::read_capped(path, state::files::kDocumentCap);
    if (!text) {
      add(path, text.error().message());
      continue;
    }
    if (auto record = json::read<findings::finish::FinishRecord>(*text); !record)
      add(path, record.error().message());
  }
  return out;
}

}  // namespace veltrix::stores::captures
