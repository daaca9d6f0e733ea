#pragma once
// The background pool: the threads the client's background jobs run on
// (in_background, serial_executor.hpp), a pool of their own rather than
// Qt's shared one. Qt's painter hands a long fill to the shared pool in
// stripes and the painting thread waits for them, so a shared pool busy
// with our jobs (a line let go waiting for its last call, a rig being read,
// a feed asked over the network) would hold a window's paint for as long.
//
// Made with its first use and never destroyed, like the quit thread: a job
// still running as the process ends may start another. The program's end
// waits for it within the quit's limit (end_background_pool); past that,
// what still runs is not waited for.
//
//   client::make_pool_threads(client::background_pool(), client::kBackgroundThreadsMost);  // at start
//   client::end_background_pool(deadline);                                                 // at the end

#include <QtCore/QThreadPool>
#include <chrono>

namespace veltrix::client {

// How many threads the pool has at most whatever the cores: its jobs mostly
// wait (on a line, a file, the network) rather than compute, so a small
// machine runs four of them at once all the same; no more than eight, as
// each holds a stack.
inline constexpr int kBackgroundThreadsLeast = 4;
inline constexpr int kBackgroundThreadsMost = 8;

// The pool itself: for the program's start and end, and for a test that
// holds its threads or waits for it.
QThreadPool& background_pool();

// Makes every thread `pool` may have, at most `most`, now and keeps them: a
// job given to a pool when no thread can be made any more (the thread
// limit, no memory for a stack) is never run, so with every thread made
// now, the pool never makes one later. Each start-up job waits until all
// have started, so each is a thread of its own; when fewer can be made,
// the pool keeps to those. How many it has.
int make_pool_threads(QThreadPool& pool, int most);

// Waits until no job of the background pool is queued or running (those a
// running job starts meanwhile included), or `deadline` has passed:
// whether none is.
bool end_background_pool(std::chrono::steady_clock::time_point deadline);

}  // namespace veltrix::client
