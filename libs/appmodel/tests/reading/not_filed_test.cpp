// A reading the captures store could not take: the model keeps why, says it
// in the application log, and forgets it once a later reading is filed; on
// the simulated line with a plain file where the captures folder should be,
// the real client hands the store's refusal up and the file stays as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "simulated_bench.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/stores/captures/captures.hpp"

namespace veltrix::appmodel {
namespace not_filed_test {

namespace fs = std::filesystem;
using testing::FakeLineClient;
using testing::wait_until;

// Serves both as the fixture's unit and as the key looked up in the readings, so the one spelling
// has to match in both places.
constexpr const char* kUid = "7FF0:00000001";

// The smallest reading a test can hand back: only the unit is set, the rest stays at its defaults.
// The parse result is dereferenced unchecked, so the text must be a well-formed UID.
Snapshot snapshot_of(const std::string& uid) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(uid);
  return taken;
}

// Binary mode keeps line endings untouched, so the comparison is byte for byte. A path that cannot
// be opened as a file gives an empty string, which fails a comparison with the text written.
std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReadingNotFiled, TheModelKeepsAndLogsWhyAndForgetsItOnceFiled) {
  ModelServicesForTest test;
  AppModel model{test.services()};
  auto line = std::make_shared<FakeLineClient>();
  // These three settle what the model asks for after a read, so only the snapshot itself waits for
  // the test.
  line->answer("complaint", std::vector<findings::symptom::Symptom>{});
  line->refuse_knowledge();
  line->answer("line_findings", std::vector<findings::line::LineFinding>{});
  TestAccess::set_client(model, line);
  TestAccess::set_connection(model, Connection::connected("Simulator"));
  TestAccess::set_fixtures(model, {Fixture{kUid, std::nullopt, std::nullopt}});

  // Selecting a unit without a snapshot starts its read at once, which is why the ask can be
  // checked with no wait.
  model.select(kUid);
  ASSERT_EQ(line->snapshots_asked.size(), 1u);
  // The read itself succeeds; the second argument carries why filing failed. Both must reach the
  // model: the snapshot to be shown, the reason to be kept under the unit.
  line->snapshots_asked[0].complete(snapshot_of(kUid), "/bench/captures: Permission denied");
  ASSERT_TRUE(wait_until([&] { return model.readings().reading().empty(); }));
  EXPECT_TRUE(model.readings().snapshot_of(kUid)) << "the report still shows";
  EXPECT_EQ(model.readings().not_filed(),
            (std::map<std::string, std::string>{{kUid, "/bench/captures: Permission denied"}}));
  // The count catches a refusal logged twice, which the exact match below would let through.
  const auto lines = test.lines();
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("was not filed") != std::string::npos; }),
            1)
      << ::testing::PrintToString(lines);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      std::string("the reading of ") + kUid + " was not filed: /bench/captures: Permission denied"),
            lines.end())
      << ::testing::PrintToString(lines);

  // Read again, and filed this time.
  model.run([&]() -> QCoro::Task<> { co_await model.reading_model().snapshot(kUid); });
  ASSERT_EQ(line->snapshots_asked.size(), 2u);
  // With no reason given the reading counts as filed, and the unit's entry must go from the map,
  // not stay with an empty text.
  line->snapshots_asked[1].complete(snapshot_of(kUid));
  ASSERT_TRUE(wait_until([&] { return model.readings().reading().empty(); }));
  EXPECT_TRUE(model.readings().not_filed().empty());
}

TEST(ReadingNotFiled, APlainFileInPlaceOfTheCapturesFolderIsShownAsNotFiled) {
  SimulatedBench bench;
  AppModel& model = *bench.model;
  const auto store = stores::captures::Captures::for_user();
  ASSERT_TRUE(store);
  // Only the parent is made: the root's own path has to stay free for the plain file, and opening
  // a stream creates no folders.
  fs::create_directories(store->root().parent_path());
  { std::ofstream(store->root(), std::ios::binary) << "the technician's own file\n"; }

  // The file must already be in the way here, since connecting leads to the unit being selected
  // and read.
  model.connect_model().connect_simulated();
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  ASSERT_TRUE(model.selected_uid());
  // The model no longer being busy is not taken as proof that the reading has come, so the
  // snapshot is waited for before the refusal is looked up.
  ASSERT_TRUE(wait_until([&] { return model.readings().snapshot_of(model.selected_uid()).has_value(); }));
  const auto why = model.readings().not_filed().find(*model.selected_uid());
  ASSERT_NE(why, model.readings().not_filed().end()) << "the reading is shown as not filed";
  // Only the path is looked for, as the rest of the reason is the store's wording.
  EXPECT_NE(why->second.find(store->root().string()), std::string::npos) << why->second;
  EXPECT_EQ(text_of(store->root()), "the technician's own file\n") << "the file in the way is left as it was";
  const auto lines = bench.test.lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& l) {
                           // The prefix ties the line to this unit and leaves the reason after it
                           // open.
                           return l.starts_with("the reading of " + *model.selected_uid() + " was not filed: ");
                         }),
            lines.end())
      << ::testing::PrintToString(lines);
  quits_in_time(model);
}

}  // namespace not_filed_test
}  // namespace veltrix::appmodel
