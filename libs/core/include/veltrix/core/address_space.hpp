#pragma once
// The process's address space kept to a small multiple of what it uses.
// glibc gives each thread that allocates at once with another an arena of
// its own, reserving 64 MiB of address space each, up to eight per core:
// a rig read on every core took over a gigabyte of address space for some
// 80 MB in use, and a limit on the address space (ulimit -v) ended it. A
// few arenas, from the number of workers, serve the pool as well. A
// thread's stack takes what the system's stack limit says (8 MiB) unless
// told: the work of a line or a pool job needs a fraction of that.
//
// The desktop program calls it first thing, and the views' benchmarks do
// too, so that they measure the window under the program's own heap.
//
//   veltrix::core::fit_address_space(QThread::idealThreadCount());

#include <cstddef>

namespace veltrix::core {

// The stack of a thread made without one asked for.
inline constexpr std::size_t kThreadStack = std::size_t{4} << 20;

// Limits the heap to a quarter of `workers` arenas (the threads that may
// work at once), at least 2 and at most 4, and makes kThreadStack the
// default stack of threads made after it where the system's is larger.
void fit_address_space(int workers);

}  // namespace veltrix::core
