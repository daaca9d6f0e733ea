#pragma once
// Store: what the assistant server reads of the captures the bench saved,
// over an ordered list of capture folders, made once per server and shared
// by its calls. Read-only; every refusal is plain nothing.
//
// Listing (`all`) walks every folder afresh (files four folder levels deep
// at most; hidden names, "target" and "node_modules" skipped; links never
// followed; only ".json" and ".jsonl"), names each capture by its path in
// its folder ("runs/02A0:00000001/x.json"; with several folders the
// folder's label first: "runs", "runs-2", "captures"), takes what the store
// keeps of it (`keep`) and sorts newest first (equal times by name; PID
// tables last).
//
// What the store keeps of a file (`Kept`) is a snapshot's digest (the rows
// and descriptions a listing writes, its UID and time), the record itself
// dropped once the digest is made, and any other kind whole. A tool that
// needs a snapshot whole reads its file again (`load`, `whole_snapshot`);
// the few whole snapshots loaded last are kept while their files stay the
// same.
//
// A file is read only when its stamp (size and modification time to the
// nanosecond) changed since it was last read; a file that is no capture is
// remembered as such too, by a 64-bit hash of its path and its stamp alone,
// so that what the store holds follows the captures it keeps rather than
// the files it refused. Never through a final link, never a FIFO, never
// over 64 MiB. The cache lock is never held while reading.
//
// Making a store reads nothing: the first listing reads every file, later
// ones only what changed. `listed` says whether a listing has been through
// every file once, so that a caller can keep a first, long listing off a
// thread that must stay free; `count_files` walks the folders as a listing
// does and counts the files it would read, reading none.
//
// Admission (`admit`) takes a path only when its canonical form lies inside
// a folder where the walk would find it. `open` takes a resource address, a
// "file:" address, an absolute path or a capture name, and gives the
// capture whole.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "veltrix/mcp/captures/address.hpp"
#include "veltrix/mcp/captures/capture_names.hpp"
#include "veltrix/mcp/captures/kind.hpp"
#include "veltrix/mcp/captures/snapshot_digest.hpp"

namespace veltrix::mcp::captures {

// The most read of one capture file.
inline constexpr std::uint64_t kCaptureCap = 64ULL * 1024 * 1024;

struct Stamp {
  std::uint64_t len = 0;
  struct Time {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const Time&, const Time&) = default;
  };
  std::optional<Time> modified;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

// The stamp of a plain file (a link, a folder or a device has none), and a
// capture file read and parsed whole (none for a name that is no capture's,
// a file past the cap, or text that does not read as a capture).
std::optional<Stamp> regular_stamp(const std::filesystem::path& path);
std::shared_ptr<const Kind> parse_file(const std::filesystem::path& path);

// A capture whole, as opened.
struct Capture {
  std::filesystem::path path;
  std::string name;
  std::shared_ptr<const Kind> kind;
};

// What the store keeps of a capture file it has read: a snapshot's digest,
// or any other kind whole.
struct Kept {
  std::optional<SnapshotDigest> snapshot;
  std::shared_ptr<const Kind> whole;  // none for a snapshot

  // The capture time in Unix milliseconds; none for a PID table.
  std::optional<std::uint64_t> time() const;
  // A kind other than a snapshot, kept whole.
  template <class T>
  const T* get_if() const {
    static_assert(!std::is_same_v<T, findings::snapshot::DiagnosticSnapshot>,
                  "a snapshot is kept as its digest: read it with Store::whole_snapshot");
    return whole ? whole->get_if<T>() : nullptr;
  }
};

// A capture as a listing gives it. The path as text: a path object would
// hold each of its components besides, for every file listed.
struct Listed {
  std::string path;
  std::string name;
  std::shared_ptr<const Kept> kept;
};

struct Admission {
  std::filesystem::path path;  // canonical
  std::string name;
  friend bool operator==(const Admission&, const Admission&) = default;
};

template <class T>
struct Loaded {
  Capture capture;
  std::shared_ptr<const T> record;
};

class Store final : public CaptureNames {
 public:
  // Called on the loading thread before a file is read and parsed (a load
  // the cache cannot answer), with its path: where a test holds a read.
  using BeforeRead = std::function<void(const std::filesystem::path&)>;

  explicit Store(std::vector<std::filesystem::path> folders, BeforeRead before_read = {});

  std::vector<Listed> all() const;
  // Whether a listing has ended since the store was made.
  bool listed() const { return listed_.load(std::memory_order_acquire); }
  // How many files a listing would read now (every capture file, and files
  // with a capture's name that turn out to be none).
  std::size_t count_files() const;
  // The listed snapshots, in the listing's order.
  std::vector<Listed> snapshots() const;
  // A listed snapshot whole, its file read again unless its record is among
  // the recent ones; none when the file is no snapshot now.
  std::optional<Loaded<findings::snapshot::DiagnosticSnapshot>> whole_snapshot(
      const Listed& listed) const;
  std::vector<Loaded<tasks::template_::SettingsTemplate>> templates() const;

  // The name of the file at `relative` in folder `index`.
  std::string name_in(std::size_t index, const std::filesystem::path& relative) const;

  // What the store keeps of the file at `path`; none for a file that is no
  // capture.
  std::shared_ptr<const Kept> keep(const std::filesystem::path& path) const;
  // The file at `path` whole.
  std::shared_ptr<const Kind> load(const std::filesystem::path& path) const;
  std::optional<Admission> admit(const std::filesystem::path& path) const;
  std::optional<Admission> by_name(std::string_view name) const;
  std::optional<Capture> open(std::string_view reference) const;

  std::optional<std::string> capture_name(const std::filesystem::path& file) const override;

  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  const std::vector<std::string>& labels() const { return labels_; }

 private:
  struct Entry {
    Stamp stamp;
    std::shared_ptr<const Kept> kept;  // never none: a file that is none is in refused_
  };
  // A whole snapshot loaded lately, while its file has `stamp`.
  struct Recent {
    std::string path;
    Stamp stamp;
    std::shared_ptr<const Kind> kind;
  };
  static constexpr std::size_t kRecentWhole = 8;
  struct Read {
    std::shared_ptr<const Kind> kind;  // whole
    std::shared_ptr<const Kept> kept;  // what the store keeps of it
  };
  // Reads and parses the file at `stamp` and keeps what the store keeps of
  // it (in place of an entry of another stamp). Called without the lock.
  Read read(const std::filesystem::path& path, const Stamp& stamp) const;
  std::optional<Admission> admit_in(std::size_t index, const std::filesystem::path& canonical) const;
  // The files of every folder, each once (under the first folder that
  // reaches it), with their names, in folder order and then path order.
  std::vector<std::pair<std::string, std::string>> found() const;

  std::vector<std::filesystem::path> folders_;
  std::vector<std::string> labels_;
  BeforeRead before_read_;
  mutable std::mutex mutex_;
  // By the path's text: a path object of its own would hold each of its
  // components besides.
  mutable std::map<std::string, Entry, std::less<>> cache_;
  // The files read last at their stamp that were no capture, by the hash
  // of their path (path_key); none of them is in cache_.
  mutable std::unordered_map<std::uint64_t, Stamp> refused_;
  mutable std::vector<Recent> recent_;  // the most recent first
  mutable std::atomic<bool> listed_{false};
};

// Appends the capture files under `folder` (walked at `depth`, 0 for a
// capture folder) to `out`, in the order the system lists them.
void walk(const std::filesystem::path& folder, int depth, std::vector<std::filesystem::path>& out);

}  // namespace veltrix::mcp::captures
