#pragma once
// The names under which this machine is reached on the local network: the
// host name's short form with ".local", the short form, and the full name,
// lower-cased, sorted, without duplicates. The request gate of a server that
// listens on the network accepts them as Host values.
//
// The list is worked out on the first call and served from a process-wide
// cache afterwards; a call 30 s or more after the last store starts one
// background refresh (thread "veltrix-mcp-names") and returns the old list at
// once.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace veltrix::mcp::http {

using NameList = std::shared_ptr<const std::vector<std::string>>;

NameList machine_names();

// The list built from a host name (none: an empty list).
std::vector<std::string> names_from_host(const std::optional<std::string>& hostname);
// The list built from this machine's host name now.
std::vector<std::string> work_out_machine_names();

// The cache behind machine_names, with the way it works the list out and the
// clock it reads handed in.
class NameCache {
 public:
  using Clock = std::chrono::steady_clock;
  using Work = std::function<std::vector<std::string>()>;
  // Starts a refresh; false when it could not be started.
  using Spawn = std::function<bool(std::function<void()>)>;

  NameCache(Work work, Spawn spawn) : work_(std::move(work)), spawn_(std::move(spawn)) {}

  NameList get(Clock::time_point now);

 private:
  void store(NameList list, Clock::time_point at);

  Work work_;
  Spawn spawn_;
  std::mutex mutex_;
  NameList list_;
  Clock::time_point stored_{};
  std::shared_ptr<std::atomic<bool>> refreshing_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace veltrix::mcp::http
