#pragma once
// The engine's log lines a test program's tests wrote, kept in memory: the
// process's one logger, registered on first use, at level info.
//
//   const std::size_t before = logged_lines().size();
//   ...
//   auto mine = logged_since(before);

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/log.hpp"

namespace veltrix::stores::captures::test {

class KeptLog final : public core::log::Logger {
 public:
  bool enabled(core::log::Level, std::string_view) const override { return true; }
  void log(core::log::Level level, std::string_view, std::string_view message) override {
    std::lock_guard held(lock_);
    lines_.push_back(std::string(core::log::name(level)) + " " + std::string(message));
  }
  void flush() override {}
  std::vector<std::string> lines() const {
    std::lock_guard held(lock_);
    return lines_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

inline KeptLog& kept_log() {
  static KeptLog* kept = [] {
    auto* log = new KeptLog;
    core::log::set_logger(*log);
    core::log::set_max_level(core::log::Level::Info);
    return log;
  }();
  return *kept;
}

// The lines logged from the `from`th on.
inline std::vector<std::string> logged_since(std::size_t from) {
  auto all = kept_log().lines();
  if (from >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

}  // namespace veltrix::stores::captures::test
