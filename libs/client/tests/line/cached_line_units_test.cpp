// A line's units kept between asks against the plain lookup of every UID
// (cached_units), over seeded runs of stores to a cache that recalls only a
// few: on the line and off it, the same unit again, more than recalled
// between two asks, and a line with a text that is not a UID and a UID twice.

#include "veltrix/client/line/cached_line_units.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "veltrix/client/line/whole_line_reads.hpp"

namespace veltrix::client {
namespace cached_line_units_test {

using findings::snapshot::DiagnosticSnapshot;

std::string uid_text(int n) { return "7FF0:0000000" + std::string(1, "0123456789ABCDEF"[n]); }

std::vector<const DiagnosticSnapshot*> pointers(std::span<const CachedLineUnits::Unit> units) {
  std::vector<const DiagnosticSnapshot*> out;
  for (const auto& unit : units) out.push_back(unit.get());
  return out;
}

void store(SnapshotCache& cache, const std::string& text) {
  auto snapshot = std::make_shared<DiagnosticSnapshot>();
  snapshot->uid = rdm::Uid::parse(text).value();
  cache.store(snapshot->uid, snapshot);
}

TEST(SnapshotCache, NamesEachUnitStoredSinceACountOnceAndNoneWhenItRecallsTooFew) {
  SnapshotCache cache(3);
  EXPECT_EQ(cache.stored_since(0).stores, 0u);
  ASSERT_TRUE(cache.stored_since(0).stored);
  EXPECT_TRUE(cache.stored_since(0).stored->empty());
  for (const char* text : {"7FF0:00000001", "7FF0:00000002", "7FF0:00000001"}) store(cache, text);
  const auto since = cache.stored_since(0);
  EXPECT_EQ(since.stores, 3u);
  ASSERT_TRUE(since.stored);
  ASSERT_EQ(since.stored->size(), 2u);
  EXPECT_EQ(since.stored->back().first.to_string(), "7FF0:00000001") << "at its latest store";
  EXPECT_EQ(since.stored->back().second, cache.find(since.stored->back().first));
  store(cache, "7FF0:00000003");
  EXPECT_FALSE(cache.stored_since(0).stored) << "four stores since, three recalled";
  ASSERT_TRUE(cache.stored_since(1).stored);
  EXPECT_EQ(cache.stored_since(1).stored->size(), 3u);
  EXPECT_FALSE(cache.stored_since(5).stored) << "not one of its counts";
}

TEST(CachedLineUnits, EqualTheLookupOfEveryUnitAfterEveryRunOfStores) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    SnapshotCache cache(1 + random() % 6);
    for (int n = 0; n < static_cast<int>(random() % 4); ++n) store(cache, uid_text(static_cast<int>(random() % 12)));

    // A line of some of the twelve units in any order, maybe with a text
    // that is not a UID and a unit twice.
    std::vector<std::string> line;
    for (int n = 0; n < 12; ++n)
      if (random() % 3) line.push_back(uid_text(n));
    std::shuffle(line.begin(), line.end(), random);
    if (random() % 4 == 0) line.insert(line.begin() + static_cast<std::ptrdiff_t>(random() % (line.size() + 1)), "not a uid");
    if (!line.empty() && random() % 4 == 0) line.push_back(line.front());

    CachedLineUnits units(line);
    for (int ask = 0; ask < 40; ++ask) {
      const int stores = static_cast<int>(random() % 9);
      for (int n = 0; n < stores; ++n) store(cache, uid_text(static_cast<int>(random() % 14)));  // 12, 13 off every line
      ASSERT_EQ(pointers(units.of(cache)), pointers(cached_units(cache, line))) << "ask " << ask;
    }
  }
}

}  // namespace cached_line_units_test
}  // namespace veltrix::client
