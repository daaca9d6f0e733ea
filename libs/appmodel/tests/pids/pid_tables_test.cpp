// The manufacturer tables on the simulated line: a folder named by
// VELTRIX_PID_TABLES is loaded into each line adopted when the program has
// no tables of its own; one that cannot be read shows "PID tables: " and
// the line is adopted all the same.

#include <gtest/gtest.h>

#include <fstream>

#include "gdtf/sim_bench.hpp"

namespace veltrix::appmodel {
namespace pid_tables_test {

TEST(PidTables, TheOverrideFolderIsLoadedIntoTheLine) {
  ASSERT_FALSE(client::PidLibrary::bundled_dir()) << "the test program has no tables of its own";
  testing::TempDir tables;
  std::ofstream(tables.path() / "sim.json")
      << R"({"manufacturer_id":"0x7FF1","manufacturer":"Sim","pids":[)"
         R"({"pid":"0x8001","name":"Fan override"},{"pid":"0x8005","name":"Burn-in"}]})";
  testing::EnvVar folder("VELTRIX_PID_TABLES", tables.path().c_str());
  SimBench bench;
  ASSERT_TRUE(bench.connect());
  EXPECT_FALSE(bench.model->error_message());
  EXPECT_NE(bench.session().manufacturer_pids_summary().find("0x7FF1 Sim: 2 PIDs"),
            std::string::npos)
      << bench.session().manufacturer_pids_summary();

  std::ofstream(tables.path() / "broken.json") << "{ not a table";
  ASSERT_TRUE(bench.connect());
  ASSERT_TRUE(bench.model->error_message());
  EXPECT_EQ(bench.model->error_message()->rfind("PID tables: ", 0), 0u)
      << *bench.model->error_message();
  EXPECT_FALSE(bench.model->fixtures().empty()) << "the line was adopted and discovered";
}

}  // namespace pid_tables_test
}  // namespace veltrix::appmodel
