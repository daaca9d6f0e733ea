// Preloaded into the program under test: once the file that
// VELTRIX_TEST_NO_THREADS names exists, every thread start fails with
// EAGAIN, as on a machine at its thread limit or with no memory left for
// a thread's stack.

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "veltrix/testing/next_symbol.hpp"

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                              void* argument) {
  using Start = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Start next = veltrix::testing::next_symbol<Start>("pthread_create");
  const char* gate = std::getenv("VELTRIX_TEST_NO_THREADS");
  if (gate != nullptr && *gate != '\0' && ::access(gate, F_OK) == 0) return EAGAIN;
  return next(thread, attributes, body, argument);
}
