#pragma once
// CallLog: the names of the calls a fake was asked, in order, noted from
// whichever thread calls (the GUI thread, the quit's own thread, a pool
// thread) and read by the test on its own. Every access takes the log's
// lock; a read hands back a copy, never a view into the list another
// thread may be growing.
//
//   line->calls.count("presence");         // how often
//   line->calls.contains("release_line");
//   EXPECT_EQ(line->calls.list(), (std::vector<std::string>{"cancel_poll", "monitor_load_stop"}));

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::testing {

class CallLog {
 public:
  void push_back(std::string name) {
    std::lock_guard lock(mutex_);
    names_.push_back(std::move(name));
  }
  void clear() {
    std::lock_guard lock(mutex_);
    names_.clear();
  }
  std::vector<std::string> list() const {
    std::lock_guard lock(mutex_);
    return names_;
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return names_.size();
  }
  bool empty() const { return size() == 0; }
  // The latest call's name; empty when there was none.
  std::string back() const {
    std::lock_guard lock(mutex_);
    return names_.empty() ? std::string() : names_.back();
  }
  std::size_t count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(names_.begin(), names_.end(), name));
  }
  bool contains(std::string_view name) const { return count(name) != 0; }
  // Where `name` was first asked; size() when it never was.
  std::size_t index_of(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) -
                                    names_.begin());
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> names_;
};

}  // namespace veltrix::testing
