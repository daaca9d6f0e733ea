/*
 * Checks the counts and ids shown for loaded PID tables and for the whole inventory. A table's
 * effective count is its PIDs less the overridden ones, and the inventory adds these up over its
 * tables. Emptiness depends on tables and problems, not on the other contents.
 */
#include "veltrix/client/knowledge/library_inventory.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace library_inventory_test {

namespace library = knowledge::library;

// The path is made from the PID count, so tables of equal size share an id. The overridden list
// may be longer than the PID list, which the broken cases rely on.
library::LoadedTable table(std::size_t pids, std::size_t overridden) {
  library::LoadedTable t;
  t.path = "/tables/t" + std::to_string(pids) + ".json";
  for (std::size_t i = 0; i < pids; ++i) {
    findings::manufacturer_pids::PidEntry entry;
    entry.pid = static_cast<std::uint16_t>(0x8000 + i);
    entry.name = "P" + std::to_string(i);
    t.pids.push_back(entry);
  }
  for (std::size_t i = 0; i < overridden; ++i) {
    t.overridden.push_back(static_cast<std::uint16_t>(0x8000 + i));
  }
  return t;
}

TEST(LibraryInventory, TableEffectiveAndFullyOverridden) {
  struct Case {
    std::size_t pids, overridden, effective;
    bool fully;
  };
  // The difference stops at zero: 2 PIDs with 3 overridden give 0, not a wrapped unsigned value.
  // Fully overridden needs equal counts above zero, so 3/3 is and 0/0 is not.
  const Case cases[] = {
      {10, 4, 6, false}, {3, 3, 0, true},  {0, 0, 0, false},
      {0, 2, 0, false},  // a broken list never makes a table overridden or negative
      {5, 0, 5, false},  {2, 3, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pids) + "/" + std::to_string(c.overridden));
    const auto t = table(c.pids, c.overridden);
    EXPECT_EQ(effective(t), c.effective);
    EXPECT_EQ(is_fully_overridden(t), c.fully);
    EXPECT_EQ(id(t), t.path);
  }
}

TEST(LibraryInventory, EffectiveSumsAndEmptyLooksAtTablesAndProblems) {
  library::Inventory inventory;
  EXPECT_EQ(effective(inventory), 0u);
  EXPECT_TRUE(is_empty(inventory));

  library::Inventory others;  // model files, simulator files, a version: still empty
  others.profiles.push_back({"acme/beam.json", "/models/acme/beam.json"});
  others.not_for_this_bench.push_back("7ff0.json");
  others.installed = library::Version{20240501, 1};
  others.bundled_dir = "/usr/share/veltrix/pids";
  EXPECT_TRUE(is_empty(others));
  EXPECT_EQ(id(others.profiles[0]), "/models/acme/beam.json");

  library::Inventory troubled;
  // A problem alone makes the inventory non-empty, so a table that failed to load is still
  // reported.
  troubled.problems.emplace_back("pid-table-unreadable", text::Args{}, "unreadable");
  EXPECT_FALSE(is_empty(troubled));

  inventory.tables = {table(10, 4), table(5, 0), table(3, 3)};
  // 6 + 5 + 0: the fully overridden third table adds nothing.
  EXPECT_EQ(effective(inventory), 11u);
  EXPECT_FALSE(is_empty(inventory));
}

}  // namespace library_inventory_test
}  // namespace veltrix::client
