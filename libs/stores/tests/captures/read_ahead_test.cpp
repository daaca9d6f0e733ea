// ReadAhead: a listing read ahead on a few threads hands each item over in
// the listing's order, once, with no more than its window read and not yet
// taken, whatever order the readers finish in; stopped part way it ends.

#include "captures/read_ahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace veltrix::stores::captures {
namespace read_ahead_test {

// A read that takes a seeded, uneven while (a short spin, not a sleep), so
// readers finish out of the listing's order; it notes how far ahead of the
// taker it ran and how often each item was read. The spin stays on the
// core: it had yielded up to 2,000 times a read, and on busy cores each
// yield gave a whole time slice away (the test took over 20 minutes).
struct Listing {
  explicit Listing(std::size_t count, unsigned seed) : reads(count), spins(count) {
    std::mt19937 random(seed);
    for (auto& s : spins) s = random() % 4 == 0 ? static_cast<int>(random() % 2000) : 0;
  }
  std::string read(std::size_t at) {
    const long now = static_cast<long>(at) - static_cast<long>(taken.load());
    for (long was = ahead.load(); now > was && !ahead.compare_exchange_weak(was, now);) {
    }
    for (int k = 0; k < spins[at] * 20; ++k) spun.fetch_add(1, std::memory_order_relaxed);
    ++reads[at];
    return "item " + std::to_string(at);
  }
  std::vector<std::atomic<int>> reads;
  std::vector<int> spins;
  std::atomic<std::size_t> taken{0};
  std::atomic<long> ahead{0};
  std::atomic<long> spun{0};
};

TEST(ReadAhead, HandsEachItemOverOnceInOrderWithinItsWindow) {
  struct Case {
    std::size_t count, readers, window_per_reader;
  };
  const Case cases[] = {{0, 3, 4}, {1, 3, 4}, {5, 3, 1}, {200, 1, 1}, {200, 3, 4}, {500, 3, 2}, {64, 8, 1}};
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE("count " + std::to_string(c.count) + ", readers " + std::to_string(c.readers) + ", seed " +
                   std::to_string(seed));
      Listing listing(c.count, seed);
      std::vector<std::string> got;
      {
        ReadAhead<std::string> ahead(c.count, [&](std::size_t at) { return listing.read(at); }, c.readers,
                                     c.window_per_reader);
        for (std::size_t at = 0; at < c.count; ++at) {
          got.push_back(ahead.take(at));
          listing.taken = at + 1;
        }
      }
      ASSERT_EQ(got.size(), c.count);
      for (std::size_t at = 0; at < c.count; ++at) {
        EXPECT_EQ(got[at], "item " + std::to_string(at));
        EXPECT_EQ(listing.reads[at], 1) << "item " << at << " read once";
      }
      // The taker notes an item taken just after take() returns: a reader
      // may be a whole window past that note.
      EXPECT_LE(listing.ahead.load(), static_cast<long>(std::max<std::size_t>(1, c.readers * c.window_per_reader)))
          << "read further ahead of the taker than its window";
    }
  }
}

// Left after a few items (the taker gave up on the listing), the readers
// end: nothing read past the window, and the destructor returns.
TEST(ReadAhead, LeftPartWayItsReadersEndWithinTheWindow) {
  for (std::size_t taken : {0u, 1u, 7u, 30u}) {
    SCOPED_TRACE("taken " + std::to_string(taken));
    Listing listing(1000, 9);
    {
      ReadAhead<std::string> ahead(1000, [&](std::size_t at) { return listing.read(at); }, 3, 2);
      for (std::size_t at = 0; at < taken; ++at) {
        EXPECT_EQ(ahead.take(at), "item " + std::to_string(at));
        listing.taken = at + 1;
      }
    }
    int read = 0;
    for (const auto& r : listing.reads) read += r;
    EXPECT_LE(read, static_cast<int>(taken + 6));
  }
}

// A read that throws throws where its item is taken, and the items after it
// are still handed over; with no readers every read is the taker's own, as
// it takes each.
TEST(ReadAhead, AFailedReadThrowsAtItsTakeAndNoReadersReadInTurn) {
  for (std::size_t readers : {0u, 2u}) {
    SCOPED_TRACE("readers " + std::to_string(readers));
    const std::thread::id taker = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    ReadAhead<int> ahead(
        40,
        [&](std::size_t at) {
          if (std::this_thread::get_id() != taker) ++elsewhere;
          if (at == 17) throw std::runtime_error("unreadable");
          return static_cast<int>(at);
        },
        readers);
    EXPECT_EQ(ahead.readers(), readers);
    for (std::size_t at = 0; at < 40; ++at) {
      if (at == 17) {
        EXPECT_THROW(ahead.take(at), std::runtime_error);
      } else {
        EXPECT_EQ(ahead.take(at), static_cast<int>(at));
      }
    }
    if (readers == 0) EXPECT_EQ(elsewhere, 0) << "read on the taking thread";
    else EXPECT_EQ(elsewhere, 40) << "read by the readers";
  }
}

TEST(ReadAhead, AShortListingIsReadInTurn) {
  EXPECT_EQ(ReadAhead<int>::readers_for(0), 0u);
  EXPECT_EQ(ReadAhead<int>::readers_for(15), 0u);
  EXPECT_LE(ReadAhead<int>::readers_for(10'000), 3u);
}

}  // namespace read_ahead_test
}  // namespace veltrix::stores::captures
