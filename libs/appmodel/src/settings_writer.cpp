/*
 * Passes settings maps from callers to one writing thread through a single slot under one mutex.
 * write fills the slot and raises queued_; run wakes, lets the delay pass and calls write_waiting,
 * which empties the slot, writes with the mutex free, then sets written_ and signals done_. flush
 * sleeps on done_ until written_ reaches the count it saw on entry.
 */
#include "settings_writer.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "veltrix/json/json.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/plain_file.hpp"

namespace veltrix::appmodel {

SettingsWriter::SettingsWriter(std::filesystem::path target, std::chrono::milliseconds delay,
                               std::function<void()> on_written, ThreadStart start)
    : target_(std::move(target)),
      delay_(delay),
      on_written_(std::move(on_written)),
      start_(std::move(start)) {
  const std::lock_guard lock(mutex_);
  started();
}

// Call with mutex_ held, as it reads and sets thread_. A start_ that returns a thread that is not
// joinable counts as a failure, just like the exception.
bool SettingsWriter::started() {
  if (thread_.joinable()) return true;
  try {
    std::function<void()> body = [this] { run(); };
    thread_ = start_ ? start_(std::move(body)) : std::thread(std::move(body));
  } catch (const std::system_error&) {
    return false;
  }
  return thread_.joinable();
}

SettingsWriter::~SettingsWriter() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex so the thread cannot miss it between testing its condition and going to
    // sleep. The loop still writes a waiting map before it returns, so the join waits for that
    // write.
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

namespace {

// An exclusive lock on the folder `path` for the life of the object (the
// folder, so that no lock file is left beside the settings); none when it
// cannot be had (a file system without such locks): the write goes ahead.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // Waits for another holder and starts over when a signal interrupts; any other error ends the
    // loop without the lock.
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

// Only changed keys come from the map. With {"a":5,"b":1} in the file, {"a":1,"c":2} as the map
// and b and c changed, the result is {"a":5,"c":2}.
std::string SettingsWriter::merged(const nlohmann::json& values, const std::set<std::string>& changed) const {
  auto text = state::files::read_capped(target_, state::files::kDocumentCap);
  if (!text) return json::write_pretty(values);
  std::string_view body = *text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  auto stored = json::parse(body);
  if (!stored || !stored->is_object()) return json::write_pretty(values);
  nlohmann::json result = std::move(stored).value();
  for (const std::string& key : changed) {
    if (auto found = values.find(key); found != values.end())
      result[key] = *found;
    else
      result.erase(key);
  }
  return json::write_pretty(result);
}

void SettingsWriter::write(nlohmann::json values, std::string changed) {
  {
    std::unique_lock lock(mutex_);
    waiting_ = std::move(values);
    changed_.insert(std::move(changed));
    ++queued_;
    if (!started()) {
      // No thread to hand it to: written here, now.
      write_waiting(lock);
      return;
    }
  }
  wake_.notify_all();
}

std::optional<IoError> SettingsWriter::flush() {
  std::unique_lock lock(mutex_);
  // Fixed here so that later writes do not prolong the wait. One write can finish several:
  // written_ may go from 3 straight to 5, hence the test for at least `wanted`.
  const std::uint64_t wanted = queued_;
  if (written_ < wanted) {
    urgent_ = true;
    wake_.notify_all();
    done_.wait(lock, [&] { return written_ >= wanted; });
  }
  return last_error_;
}

std::optional<IoError> SettingsWriter::last_error() const {
  const std::lock_guard lock(mutex_);
  return last_error_;
}

void SettingsWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return waiting_ || stopping_; });
    if (!waiting_) return;  // stopping with nothing left
    // Later changes join this one until the delay is up, unless someone
    // waits for the file (a flush, the end).
    wake_.wait_for(lock, delay_, [&] { return urgent_ || stopping_; });
    write_waiting(lock);
  }
}

void SettingsWriter::write_waiting(std::unique_lock<std::mutex>& lock) {
  const nlohmann::json values = std::move(*waiting_);
  // An optional that was moved from still holds a value; without the reset, run would take the
  // slot for filled.
  waiting_.reset();
  const std::set<std::string> changed = std::exchange(changed_, {});
  // Read before the mutex is let go, so maps handed over during the write are not counted as
  // finished.
  const std::uint64_t taken = queued_;
  lock.unlock();
  std::error_code ignored;
  std::filesystem::create_directories(target_.parent_path(), ignored);
  // The folder lock spans both the reading in merged and the replace; a key stored by another
  // holder of the lock cannot slip in between and be lost.
  auto written = [&] {
    const FolderLock held(target_.parent_path());
    return state::atomic::replace(target_, merged(values, changed));
  }();
  lock.lock();
  written_ = taken;
  last_error_ = written ? std::nullopt : std::optional<IoError>(written.error());
  // Stays set when a new map came in meanwhile, since a flush may be waiting for that one.
  if (!waiting_) urgent_ = false;
  done_.notify_all();
  if (on_written_) {
    lock.unlock();
    on_written_();
    lock.lock();
  }
}

}  // namespace veltrix::appmodel
