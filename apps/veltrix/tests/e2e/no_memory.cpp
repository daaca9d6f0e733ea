// Preloaded into the program under test: once the file that
// VELTRIX_TEST_NO_MEMORY names exists, every C++ allocation fails (the
// throwing forms throw std::bad_alloc, the others give null), as when the
// address space is used up. Whether the gate is open is looked at once
// every 256 allocations, with no allocation of its own.

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "veltrix/testing/next_symbol.hpp"

namespace {

using Plain = void* (*)(std::size_t);
using Aligned = void* (*)(std::size_t, std::align_val_t);

using veltrix::testing::next_symbol;

std::atomic<unsigned> g_count{0};
std::atomic<bool> g_closed{false};

bool no_memory() {
  if (g_closed.load(std::memory_order_relaxed)) return true;
  if ((g_count.fetch_add(1, std::memory_order_relaxed) & 255u) != 0) return false;
  const char* gate = std::getenv("VELTRIX_TEST_NO_MEMORY");
  if (gate == nullptr || *gate == '\0' || ::access(gate, F_OK) != 0) return false;
  g_closed.store(true);
  return true;
}

}  // namespace

void* operator new(std::size_t size) {
  static const Plain next = next_symbol<Plain>("_Znwm");
  if (no_memory()) throw std::bad_alloc();
  return next(size);
}

void* operator new[](std::size_t size) {
  static const Plain next = next_symbol<Plain>("_Znam");
  if (no_memory()) throw std::bad_alloc();
  return next(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
  static const Aligned next = next_symbol<Aligned>("_ZnwmSt11align_val_t");
  if (no_memory()) throw std::bad_alloc();
  return next(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
  static const Aligned next = next_symbol<Aligned>("_ZnamSt11align_val_t");
  if (no_memory()) throw std::bad_alloc();
  return next(size, alignment);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  static const Plain next = next_symbol<Plain>("_Znwm");
  if (no_memory()) return nullptr;
  return next(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  static const Plain next = next_symbol<Plain>("_Znam");
  if (no_memory()) return nullptr;
  return next(size);
}
