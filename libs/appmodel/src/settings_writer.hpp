#pragma once
// SettingsWriter: the settings file written off the GUI thread. Each write
// hands over the whole new text; texts that arrive while one waits replace
// it, so a burst of changes (a shop line typed key by key) costs one write.
// A text waits at most `delay` before its thread puts it in place through
// the atomic replace; `flush` writes what waits at once and returns when it
// is on disk, and destruction flushes. `on_written` is called on the
// writer's thread after every write, with nothing locked.
//
//   SettingsWriter writer(path, std::chrono::milliseconds(300), [] { /* post to the GUI thread */
//   }); writer.write(json::write_pretty(values)); writer.flush();   // the last error, none when
//   the file was written

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "veltrix/core/io_error.hpp"

namespace veltrix::appmodel {

class SettingsWriter {
 public:
  SettingsWriter(std::filesystem::path target, std::chrono::milliseconds delay,
                 std::function<void()> on_written);
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  void write(std::string text);
  // What waits written now; the error of the last write, none when it wrote
  // (or nothing was ever written).
  std::optional<IoError> flush();
  // The error of the last finished write.
  std::optional<IoError> last_error() const;

 private:
  void run();

  const std::filesystem::path target_;
  const std::chrono::milliseconds delay_;
  const std::function<void()> on_written_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::optional<std::string> waiting_;
  std::uint64_t queued_ = 0;   // texts handed over
  std::uint64_t written_ = 0;  // of them, finished (the last one taken)
  bool urgent_ = false;
  bool stopping_ = false;
  std::optional<IoError> last_error_;
  std::thread thread_;
};

}  // namespace veltrix::appmodel
