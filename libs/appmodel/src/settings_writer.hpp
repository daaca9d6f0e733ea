#pragma once
// SettingsWriter: the settings file written off the GUI thread. Each write
// hands over the whole map and the key it changed; maps that arrive while one
// waits replace it and add their keys, so a burst of changes (a shop line
// typed key by key) costs one write. A map waits at most `delay` before its
// thread puts it in place through the atomic replace.
//
// Another process may have written the file since this one read it (a second
// copy of the program, a tool): under a lock on the file's folder the
// writer reads the file again and writes what is there with the
// changed keys taken from the map, so a key another process set is kept. A
// file that does not read as an object is replaced by the map whole.
//
// `flush` writes what waits at once and returns when it is on disk, and
// destruction flushes. `on_written` is called after every write, with
// nothing locked, on the writer's thread.
//
// The thread starts with the writer. When it cannot be started (the
// process at its thread limit, no memory for a stack) each write tries
// again, and while it still cannot, the write is made on the caller's
// thread at once (so is `on_written`): slower, never lost.
//
//   SettingsWriter writer(path, std::chrono::milliseconds(300), [] { /* post to the GUI thread */ });
//   writer.write(values, "textScale");
//   writer.flush();   // the last error, none when the file was written

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "veltrix/core/io_error.hpp"

namespace veltrix::appmodel {

class SettingsWriter {
 public:
  // How the writer's thread is started: a std::thread unless given (a test
  // gives one that fails as a machine at its thread limit does).
  using ThreadStart = std::function<std::thread(std::function<void()>)>;

  SettingsWriter(std::filesystem::path target, std::chrono::milliseconds delay,
                 std::function<void()> on_written, ThreadStart start = {});
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  // `values` is the whole map; `changed` the key set or removed in it.
  void write(nlohmann::json values, std::string changed);
  // What waits written now; the error of the last write, none when it wrote
  // (or nothing was ever written).
  std::optional<IoError> flush();
  // The error of the last finished write.
  std::optional<IoError> last_error() const;

 private:
  void run();
  // Starts the thread unless it runs; false when it cannot be started.
  bool started();
  // Writes what waits, taken under `lock`, which is let go while the file
  // is written and `on_written` runs.
  void write_waiting(std::unique_lock<std::mutex>& lock);
  // What goes into the file: what it holds now with `changed` taken from `values`.
  std::string merged(const nlohmann::json& values, const std::set<std::string>& changed) const;

  const std::filesystem::path target_;
  const std::chrono::milliseconds delay_;
  const std::function<void()> on_written_;
  const ThreadStart start_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::optional<nlohmann::json> waiting_;
  std::set<std::string> changed_;  // the keys of what waits
  std::uint64_t queued_ = 0;   // texts handed over
  std::uint64_t written_ = 0;  // of them, finished (the last one taken)
  bool urgent_ = false;
  bool stopping_ = false;
  std::optional<IoError> last_error_;
  std::thread thread_;
};

}  // namespace veltrix::appmodel
