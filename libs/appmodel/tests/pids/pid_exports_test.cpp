// Parameter exports and model-file offers on a fake line: which export is
// offered, the answered keys kept sorted in the settings and read by a new
// model, saving a table (a cancelled panel answers nothing), proposing it,
// and a captured model file saved after a cancelled panel, or proposed.

#include <gtest/gtest.h>

#include <QtCore/QUrlQuery>
#include <fstream>
#include <sstream>

#include "pids/fake_bench.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace pid_exports_test {

using knowledge::export_::PidExport;
using testing::wait_until;

// Each test drives the library model through a FakeBench: exports are put in place with TestAccess
// or answered on the fake line, an action such as exporting, proposing or dismissing is called,
// and the test then reads the offer, the settings and what the platform recorded. Offers are
// looked up by unit but answered by manufacturer and model, so an answer for one unit can close
// another's. Work that crosses the line has to be waited for before its result is read.
const std::string kA = "00A1:00000001";
const std::string kB = "00A1:00000002";

// Builds an export with `pids` described parameters numbered from 0x8000 and `wanted` undescribed
// ones from 0x9000, ranges that do not meet for the small counts used here. With 3 and 1 it holds
// 0x8000 to 0x8002 and 0x9000. A described parameter goes both into the file and into new_pids.
PidExport export_of(std::uint16_t manufacturer, std::string model, std::size_t pids,
                    std::size_t wanted, bool problem = false) {
  PidExport e;
  e.manufacturer_id = manufacturer;
  e.model = std::move(model);
  e.file.manufacturer_id = manufacturer;
  e.file.manufacturer = "Acme";
  for (std::size_t i = 0; i < pids; ++i) {
    findings::manufacturer_pids::PidEntry entry;
    entry.pid = static_cast<std::uint16_t>(0x8000 + i);
    e.file.pids.push_back(entry);
    e.new_pids.push_back(entry.pid);
  }
  for (std::size_t i = 0; i < wanted; ++i) e.file.wanted.push_back(static_cast<std::uint16_t>(0x9000 + i));
  // One problem withholds the offer, even from an export with 3 new parameters.
  if (problem) e.problems.push_back(text::Sentence("", {}, "names clash"));
  return e;
}

// Binary mode keeps the bytes as they were written, so a comparison also notices changed line
// ends. A file that cannot be opened reads as an empty text, which then fails the comparison.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PidExports, OfferedWhenProposableAndUnanswered) {
  struct Case {
    const char* what;
    PidExport pids;
    bool offered;
    std::string message;
  };
  const std::vector<Case> cases{
      {"described parameters", export_of(0x00A1, "X", 3, 1), true,
       "3 parameters this fixture described that the library lacks, as a manufacturer-pids/ "
       "file. The unit's UID is not included."},
      {"questions only", export_of(0x1A2B, "Y", 0, 2), true,
       "2 parameters this fixture lists but will not describe, as a manufacturer-pids/ file. "
       "The unit's UID is not included."},
      {"with a problem", export_of(0x00A1, "X", 3, 0, true), false, ""},
      {"empty", export_of(0x00A1, "X", 0, 0), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh bench for each case keeps an export or an answer of one case from reaching the next.
    FakeBench bench;
    AppModel& model = *bench.model;
    TestAccess::set_pid_exports(model.library_model(), {{kA, c.pids}});
    EXPECT_EQ(model.library_model().pid_offer(kA).has_value(), c.offered);
    EXPECT_FALSE(model.library_model().pid_offer(kB));
    if (c.offered) {
      EXPECT_EQ(LibraryModel::export_panel_message(c.pids), c.message);
    }
  }
}

TEST(PidExports, AnsweringOneUnitAnswersItsModelInThisRunAndTheNext) {
  FakeBench bench;
  AppModel& model = *bench.model;
  TestAccess::set_pid_exports(model.library_model(), 
      {{kA, export_of(0x00A1, "X", 2, 0)}, {kB, export_of(0x00A1, "X", 2, 0)}});
  // Marked first though it sorts last, so the list read from the settings below shows sorting and
  // not the order of arrival.
  model.library_model().mark_answered("ZZZZ:later");
  model.library_model().dismiss_pid_offer(kA);
  EXPECT_FALSE(model.library_model().pid_offer(kA));
  EXPECT_FALSE(model.library_model().pid_offer(kB)) << "the same manufacturer and model";
  EXPECT_EQ(bench.test.settings->texts("answeredPidOffers"),
            (std::vector<std::string>{"00A1:X", "ZZZZ:later"}));

  // A second model over the same bench's services stands for the next run: it has been told
  // nothing, so its answers can only come from what the first one stored.
  AppModel later(bench.test.services());
  EXPECT_EQ(later.library_model().answered_pid_offers(),
            (std::set<std::string>{"00A1:X", "ZZZZ:later"}));
}

TEST(PidExports, AReadRefreshesTheExportAndAFailureRemovesIt) {
  FakeBench bench;
  AppModel& model = *bench.model;
  // The task is started and not awaited, so the test can answer the call while the refresh is
  // suspended. The lambda has to be a named variable that outlives the coroutine, because its
  // captures live in the closure object and not in the coroutine's frame.
  auto refreshing = [&]() -> QCoro::Task<> {
    co_await model.library_model().refresh_pid_export(kA);
  };
  refreshing();
  bench.asked("export_pids")->pending<PidExport>().complete(export_of(0x00A1, "X", 1, 0));
  ASSERT_TRUE(wait_until([&] { return model.library_model().pid_exports().contains(kA); }));
  EXPECT_EQ((bench.line_ref().last("export_pids")->arguments<std::string, bool>()),
            std::tuple(kA, true))
      << "the form for sharing";
  refreshing();
  // The count of 2 waits for the second call. With the default of 1 the first call, already
  // completed, would end the wait at once.
  bench.asked("export_pids", 2)->fail(client::ClientError("no snapshot taken for " + kA));
  ASSERT_TRUE(wait_until([&] { return model.library_model().pid_exports().empty(); }));
  EXPECT_FALSE(model.error_message());
}

TEST(PidExports, SavingATableAnswersTheOfferOnlyOnceWritten) {
  FakeBench bench;
  AppModel& model = *bench.model;
  TestAccess::set_pid_exports(model.library_model(), {{kA, export_of(0x00A1, "X", 2, 0)}});
  const std::string text = "{\"manufacturer\": \"Acme\"}\n";
  bench.line_ref().answer("export_pids_file", text);

  // save_as is not set yet, and that is what makes the platform's panel answer as cancelled.
  model.library_model().export_pids(kA);  // the panel is cancelled
  ASSERT_TRUE(bench.settled());
  ASSERT_EQ(bench.platform->panels.size(), 1u);
  EXPECT_EQ(bench.platform->panels[0].title, "Export Manufacturer PIDs");
  EXPECT_EQ(bench.platform->panels[0].suggested, "acme.json");
  // The text is asked for after a path is chosen, so a cancelled panel leaves the line uncalled.
  EXPECT_FALSE(bench.line_ref().last("export_pids_file"));
  EXPECT_TRUE(model.library_model().pid_offer(kA)) << "a cancelled panel answers nothing";

  const auto target = bench.test.dir.path() / "saved" / "acme.json";
  // The folder has to exist before the save, since a missing one is an error, as the end of this
  // test shows.
  std::filesystem::create_directories(target.parent_path());
  bench.platform->save_as = QString::fromStdString(target.string());
  model.library_model().export_pids(kA);
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(read_file(target), text);
  EXPECT_EQ(bench.platform->revealed, std::vector<QString>{QString::fromStdString(target.string())});
  EXPECT_FALSE(model.library_model().pid_offer(kA));

  // Another manufacturer and model is used because 00A1:X was answered above, which would hide the
  // offer whatever became of this save.
  TestAccess::set_pid_exports(model.library_model(), {{kB, export_of(0x1A2B, "Y", 2, 0)}});
  bench.platform->save_as = QString::fromStdString((bench.test.dir.path() / "none" / "x.json").string());
  model.library_model().export_pids(kB);  // a folder that is not there
  ASSERT_TRUE(bench.settled());
  EXPECT_TRUE(model.error_message());
  EXPECT_TRUE(model.library_model().pid_offer(kB)) << "a file not written answers nothing";
}

TEST(PidExports, AProposalOpensTheLinkAndAnswersTheOffer) {
  FakeBench bench;
  AppModel& model = *bench.model;
  TestAccess::set_pid_exports(model.library_model(), {{kA, export_of(0x00A1, "X", 2, 0)}});
  model.library_model().propose_pids(kA);
  bench.asked("export_pids_file")->pending<std::string>().complete("{\"pids\": []}\n");
  ASSERT_TRUE(bench.settled());
  ASSERT_EQ(bench.platform->opened.size(), 1u);
  EXPECT_TRUE(bench.platform->opened[0].path().endsWith("/new/main"))
      << bench.platform->opened[0].toString().toStdString();
  EXPECT_FALSE(model.library_model().pid_offer(kA));
}

TEST(PidExports, ACapturedModelFileOutlivesACancelledPanel) {
  FakeBench bench;
  AppModel& model = *bench.model;
  bench.list({kA});
  TestAccess::set_selected_uid(model, kA);
  ProfileCapture capture;
  capture.export_.model = "Spot, software 1.0";
  capture.export_.suggested_path = "acme/spot.json";
  capture.export_.file.manufacturer = "Acme";
  capture.file = "{\"model\": \"Spot\"}\n";
  model.library_model().contribute_profile(std::nullopt);
  bench.asked("capture_profile")->pending<ProfileCapture>().complete(capture);
  ASSERT_TRUE(bench.settled());
  ASSERT_EQ(model.library_model().profile_offer(), capture);

  model.library_model().export_profile();
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.library_model().profile_offer(), capture) << "kept for a later save";
  ASSERT_EQ(bench.platform->panels.size(), 1u);
  EXPECT_EQ(bench.platform->panels[0].title, "Export Model File");
  // The suggested name is the last part of suggested_path, so acme/spot.json gives spot.json. The
  // proposal below keeps the folder and puts the path under models/.
  EXPECT_EQ(bench.platform->panels[0].suggested, "spot.json");
  EXPECT_TRUE(bench.platform->panels[0].message.startsWith("Spot, software 1.0: every DMX"));

  const auto target = bench.test.dir.path() / "spot.json";
  bench.platform->save_as = QString::fromStdString(target.string());
  model.library_model().export_profile();
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(read_file(target), capture.file);
  EXPECT_FALSE(model.library_model().profile_offer());

  // The save above cleared the offer, so the same capture is put back for the proposal.
  TestAccess::set_profile_offer(model.library_model(), capture);
  model.library_model().propose_profile();
  // Nothing is waited for here: the capture already holds the file's text, so the link is open
  // when propose_profile returns.
  ASSERT_EQ(bench.platform->opened.size(), 1u);
  EXPECT_EQ(QUrlQuery(bench.platform->opened[0]).queryItemValue("filename", QUrl::FullyDecoded),
            "models/acme/spot.json");
  EXPECT_FALSE(model.library_model().profile_offer());
}

}  // namespace pid_exports_test
}  // namespace veltrix::appmodel
