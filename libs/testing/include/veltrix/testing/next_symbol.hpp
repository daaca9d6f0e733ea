#pragma once

// The definition of a C-linkage function that comes after the caller's own,
// for the test programs and preloaded libraries that stand in for one
// (pthread_create, operator new, rename, ...) and hand every other call on.
// Header-only: a preloaded library includes it without linking the testing
// library.

#include <dlfcn.h>

#include <cstring>

namespace veltrix::testing {

template <class Function>
Function next_symbol(const char* name) {
  void* found = ::dlsym(RTLD_NEXT, name);
  Function function = nullptr;
  std::memcpy(&function, &found, sizeof function);
  return function;
}

}  // namespace veltrix::testing
