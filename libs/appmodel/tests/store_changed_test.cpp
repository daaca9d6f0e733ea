// One entry of a model's map written alone stands as the whole map written
// with that entry changed: seeded writes (new entries, equal ones, others,
// removals, removals of what is not there) to maps of a few keys, each
// checked against store_changed of the copied map.

#include "veltrix/appmodel/store_changed.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace veltrix::appmodel {
namespace {

TEST(StoreEntryChanged, StandsAsTheWholeMapWritten) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    std::map<std::string, std::vector<int>> entries;
    std::map<std::string, std::vector<int>> whole;
    for (int write = 0; write < 400; ++write) {
      SCOPED_TRACE(write);
      const std::string key = "7FF1:0000000" + std::to_string(pick(6));
      std::optional<std::vector<int>> value;
      if (pick(4) != 0) value = std::vector<int>(static_cast<std::size_t>(pick(3)), pick(3));
      std::map<std::string, std::vector<int>> written = whole;
      if (value)
        written.insert_or_assign(key, *value);
      else
        written.erase(key);
      const bool whole_changed = store_changed(whole, written);
      EXPECT_EQ(store_entry_changed(entries, key, value), whole_changed);
      ASSERT_EQ(entries, whole);
    }
  }
}

}  // namespace
}  // namespace veltrix::appmodel
