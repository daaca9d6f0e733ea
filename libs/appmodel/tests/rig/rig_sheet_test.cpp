// The rig sheet with a fake line: building it, dropping a late answer for a
// closed window, and saving the CSV and its sensors file beside it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model_fixture.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace rig_sheet_test {

using tasks::rig::RigRow;
using testing::FakeLineClient;
using testing::wait_until;

// Both units are listed, but the rows the tests answer with hold kB alone, so kA is the one that
// ends up unreported.
const std::string kA = "7FF0:00000001";
const std::string kB = "7FF0:00000002";

// A save panel that answers what the test set, and remembers what it showed.
class SavePanel final : public PlatformServices {
 public:
  // Left unset, the panel behaves as if it were cancelled.
  std::optional<QString> answer;
  // Paths from both reveal calls land in revealed, so when it is empty neither call showed a file.
  std::vector<QString> titles, names, messages, revealed;
  std::vector<QStringList> revealed_together;  // each call that showed files in one go

  // The request is recorded before the answer is given, so a cancelled panel still counts as
  // shown.
  std::optional<QString> choose_save_file(const QString& title, const QString& name,
                                          const QString&) override {
    titles.push_back(title);
    names.push_back(name);
    return answer;
  }
  // Passes on to the plain panel, so titles and names fill up either way, while messages grows
  // only when the explained form was used.
  std::optional<QString> choose_save_file_explained(const QString& title, const QString& message,
                                                    const QString& name,
                                                    const QString& filter) override {
    messages.push_back(message);
    return choose_save_file(title, name, filter);
  }
  QStringList choose_open_files(const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> choose_folder(const QString&, const QString&) override { return {}; }
  void reveal_in_file_manager(const QString& path) override { revealed.push_back(path); }
  void reveal_files_in_file_manager(const QStringList& paths) override {
    revealed_together.push_back(paths);
    for (const QString& path : paths) revealed.push_back(path);
  }
  void open_url(const QUrl&) override {}
  void copy_to_clipboard(const QString&) override {}
  std::optional<quint32> inhibit_sleep(const QString&) override { return {}; }
  void end_sleep_inhibit(quint32) override {}
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }
};

// A file that cannot be opened also gives an empty string, so compare with text that is not empty
// when the file's existence matters.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The model on a fake line and a recording panel. The model is declared after the services and the
// panel, so it is destroyed before them.
struct Sheet {
  ModelServicesForTest test;
  std::shared_ptr<SavePanel> panel = std::make_shared<SavePanel>();
  std::unique_ptr<AppModel> model;
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();

  Sheet() {
    ModelServices services = test.services();
    // The panel goes into the services before the model is built from them; the test keeps the
    // same object to see what it was asked.
    services.platform = panel;
    model = std::make_unique<AppModel>(services);
    TestAccess::set_client(*model, line);
    Fixture a, b;
    a.uid = kA;
    b.uid = kB;
    TestAccess::set_fixtures(*model, {a, b});
  }
  // Presets the engine's three answers in the order the model asks for them: the rows, the sheet's
  // CSV, then the sensors' CSV.
  void answer(const std::string& csv, const std::string& sensors) {
    RigRow row;
    row.uid = *rdm::Uid::parse(kB);
    line->answer("rig_rows", std::vector<RigRow>{row});
    line->answer("rig_csv", csv);
    line->answer("rig_sensors_csv", sensors);
  }
};

// The answers are completed by hand, one at a time, so the sheet can be seen open and empty before
// the first arrives.
TEST(RigSheet, OpeningShowsAtOnceThenTheRowsWithTheUnreportedUnits) {
  Sheet s;
  s.model->rig_model().export_rig();
  ASSERT_TRUE(s.model->rig_model().rig());
  EXPECT_EQ(s.model->rig_model().rig_window_request(), 1);
  EXPECT_TRUE(s.model->rig_model().rig()->rows.empty());
  EXPECT_EQ(std::get<0>(s.line->last("rig_rows")->arguments<std::vector<std::string>>()),
            (std::vector<std::string>{kA, kB}));
  RigRow row;
  row.uid = *rdm::Uid::parse(kB);
  // Each call is made only after the one before is answered, and last() is null until then, hence
  // a wait before each completion.
  s.line->last("rig_rows")->pending<std::vector<RigRow>>().complete({row});
  ASSERT_TRUE(wait_until([&] { return s.line->last("rig_csv") != nullptr; }));
  s.line->last("rig_csv")->pending<std::string>().complete("uid\n" + kB + "\n");
  ASSERT_TRUE(wait_until([&] { return s.line->last("rig_sensors_csv") != nullptr; }));
  s.line->last("rig_sensors_csv")->pending<std::string>().complete("");
  ASSERT_TRUE(wait_until([&] { return !s.model->busy(); }));
  ASSERT_TRUE(s.model->rig_model().rig());
  EXPECT_EQ(s.model->rig_model().rig()->rows.size(), 1u);
  // Unreported units are the listed ones without a row: kA and kB listed, a row for kB, so kA is
  // left.
  ASSERT_EQ(s.model->rig_model().rig()->unreported.size(), 1u);
  EXPECT_EQ(s.model->rig_model().rig()->unreported[0].uid, kA);
  EXPECT_FALSE(s.model->rig_model().rig()->read_every);
}

TEST(RigSheet, AFailedOpeningClosesTheSheetWithTheBanner) {
  Sheet s;
  // The refusal is set first because export_rig asks for the rows before it returns.
  s.line->refuse("rig_rows", client::ClientError("the engine refused"));
  s.model->rig_model().export_rig();
  ASSERT_TRUE(wait_until([&] { return !s.model->busy(); }));
  EXPECT_FALSE(s.model->rig_model().rig());
  EXPECT_EQ(s.model->error_message(), "the engine refused");
}

// Closing the window does not stop the calls under way: the sheet and sensors are still asked for,
// and only the result is dropped.
TEST(RigSheet, AClosedWindowDropsALateRefresh) {
  Sheet s;
  TestAccess::set_rig(s.model->rig_model(), RigState{});
  s.model->rig_model().refresh_rig();
  ASSERT_TRUE(s.line->last("rig_rows"));
  TestAccess::set_rig(s.model->rig_model(), std::nullopt);  // the window closes while the engine works
  // The rows call is already pending and is completed by hand on the next line; these answers
  // serve the two calls that follow it.
  s.answer("uid\n", "");
  s.line->last("rig_rows")->pending<std::vector<RigRow>>().complete({});
  ASSERT_TRUE(wait_until([&] { return s.line->last("rig_sensors_csv") != nullptr; }));
  // The last call having been asked does not mean its answer was handled; one more turn of the
  // event loop lets a wrongly reopened sheet show itself.
  QCoreApplication::processEvents();
  EXPECT_FALSE(s.model->rig_model().rig());
  EXPECT_FALSE(s.model->busy());
  // No refresh while every unit is being read: that run builds the sheet.
  TestAccess::set_rig(s.model->rig_model(), RigState{});
  // None of two units read yet. The model was just seen not busy, so it is this progress that
  // holds the refresh back.
  TestAccess::set_sheet_read(s.model->rig_model(), std::make_pair(0, 2));
  std::size_t asked = s.line->calls.size();
  s.model->rig_model().refresh_rig();
  EXPECT_EQ(s.line->calls.size(), asked);
}

TEST(RigSheet, SavingWritesTheSheetAndItsSensorsBesideIt) {
  struct Case {
    const char* name;
    const char* chosen;  // none: the panel is cancelled
    std::string sensors;
    std::vector<std::string> written;
  };
  // The sensors file takes the chosen name, drops its extension if it has one and adds
  // "-sensors.csv": "rig-x.csv" gives "rig-x-sensors.csv" and "sheet" gives "sheet-sensors.csv".
  // The chosen name itself is kept as it is, with no extension added. Empty sensors text means no
  // second file.
  const std::vector<Case> cases = {
      {"with extension", "rig-x.csv", "uid,sensor\n", {"rig-x.csv", "rig-x-sensors.csv"}},
      {"no extension", "sheet", "uid,sensor\n", {"sheet", "sheet-sensors.csv"}},
      {"no sensors", "rig-y.csv", "", {"rig-y.csv"}},
      {"cancelled", nullptr, "uid,sensor\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench for each case, so the folder listing and the panel's records hold this case
    // alone.
    Sheet s;
    const auto folder = s.test.dir.path() / "out";
    // The folder must exist beforehand, as saving into a missing one fails.
    std::filesystem::create_directories(folder);
    if (c.chosen) s.panel->answer = QString::fromStdString((folder / c.chosen).string());
    // The row is blank while the CSV text names kB, so the contents check below shows that the
    // prepared text is written as it stands, not rebuilt from the rows.
    TestAccess::set_rig(s.model->rig_model(), RigState{{RigRow{}}, "uid\n" + kB + "\n", c.sensors, false, {}});
    s.model->rig_model().save_rig();
    ASSERT_TRUE(wait_until([&] { return !s.model->busy(); }));
    EXPECT_FALSE(s.model->error_message());
    ASSERT_EQ(s.panel->titles.size(), 1u);
    EXPECT_EQ(s.panel->titles[0], "Export Rig Sheet");
    // The day in the name follows the test's clock, not the machine's, which keeps this text
    // fixed.
    EXPECT_EQ(s.panel->names[0], "rig-1970-01-01.csv");
    ASSERT_EQ(s.panel->messages.size(), 1u);
    EXPECT_EQ(s.panel->messages[0],
              "1 units as a CSV: UID, brand and model, label, address, personality, firmware, "
              "serial, the counters "
              "and the verdict. Every sensor reading goes beside it in a second file.");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      written.push_back(entry.path().filename().string());
    // Directory order is unspecified, so both lists are sorted. Sorting puts "rig-x-sensors.csv"
    // before "rig-x.csv", so a copy is sorted and c.written keeps the sheet first for the reveal
    // check.
    std::sort(written.begin(), written.end());
    auto expected = c.written;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    if (c.chosen) {
      EXPECT_EQ(contents(folder / c.chosen), "uid\n" + kB + "\n");
      // Every file written is shown, selected together in one reveal.
      ASSERT_EQ(s.panel->revealed_together.size(), 1u);
      QStringList shown;
      for (const auto& name : c.written) shown << QString::fromStdString((folder / name).string());
      EXPECT_EQ(s.panel->revealed_together[0], shown);
    } else {
      EXPECT_TRUE(s.panel->revealed.empty());
    }
    if (c.written.size() == 2) {
      EXPECT_EQ(contents(folder / c.written[1]), c.sensors);
    }
  }
}

// Tried with no sheet open and then with a sheet without rows. The panel has an answer ready, so a
// save that got through would show up in titles.
TEST(RigSheet, AnEmptySheetIsNotSaved) {
  Sheet s;
  s.panel->answer = "x.csv";
  s.model->rig_model().save_rig();
  TestAccess::set_rig(s.model->rig_model(), RigState{});
  s.model->rig_model().save_rig();
  EXPECT_TRUE(s.panel->titles.empty());
}

// The "missing" folder is never created, so the write fails. The sheet has one row, because an
// empty one would not reach the panel.
TEST(RigSheet, AFailedWriteIsShownAndNothingRevealed) {
  Sheet s;
  s.panel->answer = QString::fromStdString((s.test.dir.path() / "missing" / "rig.csv").string());
  TestAccess::set_rig(s.model->rig_model(), RigState{{RigRow{}}, "uid\n", "", false, {}});
  s.model->rig_model().save_rig();
  ASSERT_TRUE(wait_until([&] { return !s.model->busy(); }));
  ASSERT_TRUE(s.model->error_message());
  EXPECT_NE(s.model->error_message()->find("rig.csv"), std::string::npos);
  EXPECT_TRUE(s.panel->revealed.empty());
}

// The bench lists two units, so they are cleared first. A request count still at 0 means no window
// was asked for; one opening would make it 1.
TEST(RigSheet, ReadingEveryUnitOfAnEmptyLineDoesNothing) {
  Sheet s;
  TestAccess::set_fixtures(*s.model, {});
  s.model->rig_model().read_every_unit_for_rig_sheet();
  EXPECT_FALSE(s.model->readings().scanning());
  EXPECT_FALSE(s.model->rig_model().sheet_read());
  EXPECT_EQ(s.model->rig_model().rig_window_request(), 0);
}

}  // namespace rig_sheet_test
}  // namespace veltrix::appmodel
