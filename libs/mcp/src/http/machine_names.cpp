/*
 * Works out the names this machine answers to and caches them for the whole process. The first
 * call to NameCache::get computes the list on the caller's thread. Later calls return the stored
 * list at once, and when it is 30 seconds old one of them starts a background refresh, whose
 * result later callers see.
 */
#include "veltrix/mcp/http/machine_names.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "veltrix/state/running/marker.hpp"

namespace veltrix::mcp::http {

namespace {

std::string lowered_name(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool spawn_named(std::function<void()> task) {
  try {
    std::thread t([task = std::move(task)] {
      pthread_setname_np(pthread_self(), "veltrix-mcp-names");
      task();
    });
    t.detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

std::vector<std::string> names_from_host(const std::optional<std::string>& hostname) {
  std::vector<std::string> names;
  if (hostname) {
    std::string full = *hostname;
    while (!full.empty() && full.back() == '.') full.pop_back();
    full = lowered_name(std::move(full));
    const std::string shortname = full.substr(0, full.find('.'));
    // "Bench.Lab." gives "bench.local", "bench" and "bench.lab". A name without a dot gives
    // "bench" twice, and the sort below puts the two side by side for unique to drop one.
    names = {shortname + ".local", shortname, full};
  }
  // The local network's own name tool has no counterpart here: the ".local"
  // form above is the name the local network announces.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> work_out_machine_names() {
  return names_from_host(state::running::hostname());
}

void NameCache::store(NameList list, Clock::time_point at) {
  std::lock_guard lock(mutex_);
  list_ = std::move(list);
  stored_ = at;
}

NameList NameCache::get(Clock::time_point now) {
  NameList list;
  Clock::time_point stored;
  {
    std::lock_guard lock(mutex_);
    list = list_;
    stored = stored_;
  }
  if (!list) {
    list = std::make_shared<const std::vector<std::string>>(work_());
    store(list, now);
    return list;
  }
  // The exchange runs just for an old list and lets a single caller through, so no second refresh
  // starts while one is under way.
  if (now - stored >= std::chrono::seconds(30) && !refreshing_->exchange(true)) {
    auto refreshing = refreshing_;
    const bool started = spawn_([this, refreshing] {
      auto fresh = std::make_shared<const std::vector<std::string>>(work_());
      // Stamped with the time the work ended, and stored before the flag is cleared, so the next
      // caller finds a young list and starts no further refresh.
      store(std::move(fresh), Clock::now());
      refreshing->store(false);
    });
    // No thread will clear the flag in this case; left set, it would block every later refresh.
    if (!started) refreshing_->store(false);
  }
  return list;
}

NameList machine_names() {
  // Lives as long as the process: a refresh thread may still be storing into
  // it while the process ends.
  static auto* cache = new NameCache(work_out_machine_names, spawn_named);
  return cache->get(NameCache::Clock::now());
}

}  // namespace veltrix::mcp::http
