// Internal failures and the last releases: a thread's failure record needs
// nothing registered for the thread's end (registering a thread_local's
// destructor allocates, and fails when memory has run out); the last
// releases run each added once, in order, with no repeat.

#include "veltrix/core/failure.hpp"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// Counts the thread_local destructors registered in this test program
// (libstdc++ registers each through this), then hands each to the C library.
namespace {
std::atomic<int> g_destructors_registered{0};
}

extern "C" int __cxa_thread_atexit_impl(void (*destructor)(void*), void* object, void* dso) {
  using Next = int (*)(void (*)(void*), void*, void*);
  static const Next next = [] {
    void* found = ::dlsym(RTLD_NEXT, "__cxa_thread_atexit_impl");
    Next function = nullptr;
    std::memcpy(&function, &found, sizeof function);
    return function;
  }();
  g_destructors_registered.fetch_add(1);
  return next(destructor, object, dso);
}

namespace veltrix::core {
namespace failure_test {

TEST(Failure, AThreadsRecordRegistersNothingForTheThreadsEnd) {
  int registered = -1;
  std::thread([&registered] {
    const int before = g_destructors_registered.load();
    EXPECT_FALSE(current_failure());
    EXPECT_EQ(current_failure_text().message, nullptr);
    registered = g_destructors_registered.load() - before;
  }).join();
  EXPECT_EQ(registered, 0) << "looking at a thread's failure registered a destructor";
}

std::vector<int> g_ran;
void release_one() noexcept { g_ran.push_back(1); }
void release_two() noexcept { g_ran.push_back(2); }

TEST(Failure, LastReleasesRunEachAddedOnceInOrder) {
  EXPECT_TRUE(add_last_release(&release_one));
  EXPECT_TRUE(add_last_release(&release_two));
  EXPECT_TRUE(add_last_release(&release_one)) << "a repeat is taken as added";
  run_last_releases();
  EXPECT_EQ(g_ran, (std::vector<int>{1, 2}));
}

}  // namespace failure_test
}  // namespace veltrix::core
