// A problem report written into a folder: it carries the connected line's
// wire log, else the one kept when the connection ended, else none, and the
// last error shown even once dismissed; written, it clears the internal
// failure's notice and shows the file; a write that fails leaves both.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model_fixture.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace problem_report_test {

namespace fs = std::filesystem;
using testing::wait_until;

// The names `unzip -l` lists in the archive.
std::string listing(const std::string& archive) {
  return testing::command_output("unzip -l '" + archive + "'").value_or("");
}

struct ReportBench {
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(test.services());
  fs::path out = test.dir.path() / "reports";

  // Writes a report into `out` and gives its path.
  std::string report() {
    const std::optional<std::string> before = model->wire_log_model().problem_report();
    model->wire_log_model().report_problem(out.string());
    EXPECT_TRUE(wait_until([&] { return model->wire_log_model().problem_report() != before; }));
    return model->wire_log_model().problem_report().value_or("");
  }
};

TEST(ProblemReport, TheReportCarriesTheLinesWireLogAndTheLastErrorShown) {
  ReportBench bench;
  AppModel& model = *bench.model;
  TestAccess::set_internal_error(model, state::applog::Panic{1, "app", "1.0", "main", "boom", {}});
  TestAccess::set_error_message(model, "The unit did not answer.");
  model.dismiss_error();

  // Neither a line nor a kept log: no wire log.
  std::string written = bench.report();
  ASSERT_TRUE(fs::exists(written)) << written;
  EXPECT_EQ(fs::path(written).parent_path(), bench.out);
  EXPECT_NE(listing(written).find("report.txt"), std::string::npos) << listing(written);
  EXPECT_EQ(listing(written).find("wire.jsonl"), std::string::npos);
  const std::string summary =
      testing::command_output("unzip -p '" + written + "' report.txt").value_or("");
  EXPECT_NE(summary.find("The unit did not answer."), std::string::npos) << summary;
  EXPECT_NE(summary.find("Linux"), std::string::npos) << summary;
  EXPECT_FALSE(model.internal_error()) << "the notice goes once the report is written";
  // Shown in the file manager where there is one; its alert says where it is, so no word of its own.
  EXPECT_TRUE(bench.test.platform->revealed.empty());
  ASSERT_EQ(bench.test.platform->revealed_where_said.size(), 1u);
  EXPECT_EQ(bench.test.platform->revealed_where_said[0].toStdString(), written);
  EXPECT_FALSE(model.busy());

  // The log kept when the connection ended.
  auto kept = std::make_shared<session::WireLog>(
      state::wire::Tape(state::wire::WireHeader{}));
  TestAccess::set_ended_wire_log(model.wire_log_model(), EndedWireLog{kept, bench.test.clock->now()});
  written = bench.report();
  EXPECT_NE(listing(written).find("wire.jsonl"), std::string::npos) << listing(written);

  // The connected line's log.
  auto line = std::make_shared<testing::FakeLineClient>();
  TestAccess::set_client(model, line);
  written = bench.report();
  EXPECT_NE(listing(written).find("wire.jsonl"), std::string::npos);
  EXPECT_NE(static_cast<std::ptrdiff_t>(line->calls.count("keep_wire_log")), 0);
}

TEST(ProblemReport, AFailedWriteLeavesTheNoticeAndShowsWhy) {
  ReportBench bench;
  AppModel& model = *bench.model;
  const state::applog::Panic panic{1, "app", "1.0", "main", "boom", {}};
  TestAccess::set_internal_error(model, panic);
  const fs::path blocked = bench.test.dir.path() / "a-file";
  std::ofstream(blocked) << "not a folder";
  model.wire_log_model().report_problem((blocked / "reports").string());
  ASSERT_TRUE(wait_until([&] { return model.error_message().has_value(); }));
  EXPECT_NE(model.error_message()->find("a-file"), std::string::npos) << *model.error_message();
  EXPECT_EQ(model.internal_error(), panic);
  EXPECT_FALSE(model.wire_log_model().problem_report());
  EXPECT_TRUE(bench.test.platform->revealed.empty());
  EXPECT_TRUE(bench.test.platform->revealed_where_said.empty());
}

}  // namespace problem_report_test
}  // namespace veltrix::appmodel
