// The GDTF library sheet on the simulated line: the first reading (progress,
// "no folder", both counts 0, Reveal disabled) giving way to the folder's
// contents; "Add Sample Files" only on the simulated line; a drag of file
// locations drawing the accent outline until it leaves; a drop of "A.GDTF"
// with "b.txt" copying only the GDTF file and reading the folder again; and
// a drop of a file that already lies in the folder leaving it whole; the
// sample files written, read and every unit matched again, and nothing
// done without a line.

#include "veltrix/ui/library/gdtf_library_sheet.hpp"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidget>
#include <fstream>
#include <sstream>

#include "gdtf/sim_bench.hpp"
#include "toolbox/marks_in_look.hpp"
#include "line_gate.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace gdtf_library_sheet_test {

namespace fs = std::filesystem;

// A GDTF file of a model no unit of the simulated line is.
std::string gdtf_file() {
  // One fixture type with one mode of one channel, so the file adds a single row to the library's
  // table.
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2"><FixtureType Name="Spot" Manufacturer="Acme" FixtureTypeID="0A0A0000-0000-4000-8000-000000000001" RevisionText="r1">
<Protocols><FTRDM ManufacturerID="0x1234" DeviceModelID="0x0042"><SoftwareVersionID Value="0x00000100">
<DMXPersonality Value="0x01" DMXMode="Basic"/></SoftwareVersionID></FTRDM></Protocols>
<DMXModes><DMXMode Name="Basic" Geometry="Base"><DMXChannels><DMXChannel Offset="1" Geometry="Base"/>
</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>
)";
  return knowledge::gdtf::sample_archive(xml).value();
}

// Read in binary so that the bytes compare exactly. A file that can't be opened gives an empty
// string, not an error, so a caller has to check first that the file exists.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The caller owns the returned data. The paths become file URLs, the form in which a desktop hands
// over dragged files.
QMimeData* locations(const std::vector<fs::path>& files) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const auto& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
  data->setUrls(urls);
  return data;
}

class GdtfLibrarySheetTest : public ::testing::Test {
 protected:
  // The folder's first reading is held until `first_reading` is opened; a
  // test that does not look at the sheet before it is read has it opened
  // at once.
  void SetUp() override {
    // A failure here ends SetUp, and the test body is then not run. TearDown still is, and
    // resetting an empty sheet pointer does nothing.
    ASSERT_TRUE(bench.connect());
    // The gate has to be in place before the library is shown on the next line; set later, it
    // could miss the reading it is meant to hold.
    first_reading.emplace(bench.line());
    bench.model->library_model().show_gdtf_library(std::nullopt);
    sheet = std::make_unique<GdtfLibrarySheet>(bench.model->facts(), bench.model->library_model(),
                                               bench.model->services().platform, bench.model->share_site(), nullptr);
    sheet->resize(900, 600);
    sheet->show();
    if (!looks_before_the_first_reading) first_reading->open();
  }
  // The sheet goes while the model it refers to is still alive. Objects given to deleteLater()
  // normally wait for an event loop, so their deletion is delivered by hand here and nothing is
  // left over for the next test.
  void TearDown() override {
    sheet.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Dereferences both the library state and its folder without a check, so it may be called only
  // once the first reading has given the sheet a folder.
  fs::path folder() const { return *bench.model->library_model().gdtf_library()->dir; }
  // Plays a whole drag in the order a widget sees it: enter, then drop. The events hold only a raw
  // pointer to the mime data, which is why the unique_ptr outlives both of them.
  void drop(const std::vector<fs::path>& files) {
    std::unique_ptr<QMimeData> data(locations(files));
    const QPoint at(450, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet.get(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet.get(), &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_FALSE(sheet->dropping());
    // A failed assertion leaves only this helper; the test that called it goes on with its own
    // checks.
    ASSERT_TRUE(bench.settled());
  }
  // Looks among the profiles that were read, so a file that lies in the folder but could not be
  // read as GDTF does not count. Names are compared without their folder and with their case.
  bool lists(const std::string& name) const {
    const auto& library = bench.model->library_model().gdtf_library()->library;
    return std::any_of(library.profiles.begin(), library.profiles.end(),
                       [&](const auto& p) { return fs::path(p.file).filename() == name; });
  }

  testing::TempDir outside;
  appmodel::SimBench bench;
  // Optional because the gate needs the bench's line, which SetUp has only after connecting.
  std::optional<appmodel::LineGate> first_reading;
  bool looks_before_the_first_reading = false;
  // Declared last, so it would be destroyed before the bench even without TearDown's reset.
  std::unique_ptr<GdtfLibrarySheet> sheet;
};

class GdtfLibrarySheetFirstReading : public GdtfLibrarySheetTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the flag is already set when SetUp
  // decides whether to open the gate.
  GdtfLibrarySheetFirstReading() { looks_before_the_first_reading = true; }
};

TEST_F(GdtfLibrarySheetFirstReading, FirstReadingThenTheFolder) {
  // isVisible() is true only when every parent is shown as well, so these checks rely on the
  // show() in SetUp.
  EXPECT_TRUE(sheet->progress()->isVisible());
  EXPECT_FALSE(sheet->contents()->isVisible());
  EXPECT_EQ(sheet->folder()->toolTip(), "no folder");
  EXPECT_EQ(sheet->counts()->text(), "0 fixture types in 0 files");
  EXPECT_FALSE(sheet->reveal_button()->isEnabled());
  EXPECT_TRUE(sheet->samples_button()->isVisible()) << "the simulated line";

  // From here the held reading runs; settled() waits for it, so the checks below see the folder's
  // state and not the progress.
  first_reading->open();
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(sheet->progress()->isVisible());
  EXPECT_EQ(sheet->folder()->toolTip().toStdString(), folder().string());
  EXPECT_TRUE(sheet->reveal_button()->isEnabled());

  // Changed while the sheet is open: the button has to follow the model, not just the value it had
  // when the sheet was built.
  appmodel::TestAccess::set_is_simulated(*bench.model, false);
  EXPECT_FALSE(sheet->samples_button()->isVisible());
}

// The folder's symbol (and the help's) read in the look taken on while the
// sheet is open, as in the one it opened in.
TEST_F(GdtfLibrarySheetTest, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  const marks_in_look::LookRestored restored;
  // Waits for the folder's contents, so that the marks are looked for in the finished sheet and
  // not beside the progress bar.
  ASSERT_TRUE(bench.settled());
  // Compared with an empty list rather than tested for emptiness, so that a failure prints what
  // could not be read.
  EXPECT_EQ(marks_in_look::unreadable_through(*sheet, {false, true, false}), std::vector<std::string>{});
}

TEST_F(GdtfLibrarySheetTest, SampleFilesWrittenThenReadAndEveryUnitMatchedAgain) {
  ASSERT_TRUE(bench.settled());
  // The matches are cleared first; if they are there again at the end, they can only have come
  // from the matching that follows the click.
  appmodel::TestAccess::set_gdtf_matches(bench.model->knowledge_model(), {});
  sheet->samples_button()->click();
  ASSERT_TRUE(bench.settled());
  std::size_t written = 0;
  // Each comparison adds 1 or 0. The extension is compared with its case, so only names ending in
  // lower-case ".gdtf" are counted.
  for (const auto& entry : fs::directory_iterator(folder())) written += entry.path().extension() == ".gdtf";
  EXPECT_GE(written, 1u);
  ASSERT_TRUE(sheet->table()) << "read on the simulated line";
  EXPECT_GE(sheet->table()->rowCount(), 1);
  EXPECT_FALSE(bench.model->knowledge_model().gdtf_matches().empty())
      << "the units read were matched again";
}

// The model is marked as simulated but never connected, so the click meets a model with no line to
// work on.
TEST(GdtfLibrarySheetNoLine, SampleFilesNeedALine) {
  appmodel::ModelServicesForTest env;
  appmodel::AppModel model(env.services());
  appmodel::TestAccess::set_is_simulated(model, true);
  appmodel::GdtfLibraryState state;
  // A fresh id and a finished loading state, so that the comparison at the end would notice a
  // reading that had replaced this state.
  state.id = QUuid::createUuid();
  state.loading = false;
  appmodel::TestAccess::set_gdtf_library(model.library_model(), state);
  GdtfLibrarySheet sheet(model.facts(), model.library_model(), model.services().platform, model.share_site(), nullptr);
  sheet.show();
  sheet.samples_button()->click();
  EXPECT_FALSE(model.busy());
  // The whole state is compared, not only its loading flag, so any change the click made to it
  // would show.
  EXPECT_EQ(model.library_model().gdtf_library(), state);
}

TEST_F(GdtfLibrarySheetTest, ADragDrawsTheOutlineUntilItLeaves) {
  ASSERT_TRUE(bench.settled());
  // This file is never written; the drag has to be accepted on its location alone, without the
  // file being opened.
  std::unique_ptr<QMimeData> data(locations({outside.path() / "A.GDTF"}));
  const QColor accent = sheet->palette().color(QPalette::Highlight);
  // Renders the sheet anew at each call. An outline 2 wide and inset by 6 covers column 7, and
  // half the height keeps the sample away from the corners. The column is counted in image pixels,
  // which match points at a device pixel ratio of 1.
  auto outline_at_edge = [&] {
    const QImage picture = sheet->grab().toImage();
    return picture.pixelColor(7, picture.height() / 2);
  };
  // Checked before the drag too, or a background that happened to have the accent colour would
  // pass as an outline.
  EXPECT_NE(outline_at_edge(), accent);
  QDragEnterEvent enter(QPoint(450, 300), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(sheet.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_TRUE(sheet->dropping());
  EXPECT_EQ(outline_at_edge(), accent) << "2 points wide, inset 6";
  QDragLeaveEvent leave;
  QApplication::sendEvent(sheet.get(), &leave);
  EXPECT_FALSE(sheet->dropping());
  EXPECT_NE(outline_at_edge(), accent);
}

TEST_F(GdtfLibrarySheetTest, ADropCopiesOnlyTheGdtfFilesAndReadsTheFolderAgain) {
  ASSERT_TRUE(bench.settled());
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // drop reads them.
  std::ofstream(outside.path() / "A.GDTF", std::ios::binary) << gdtf_file();
  std::ofstream(outside.path() / "b.txt") << "notes";
  // There may be no table before the drop, when the folder has nothing to list; that counts as 0
  // rows.
  const int rows_before = sheet->table() ? sheet->table()->rowCount() : 0;

  drop({outside.path() / "A.GDTF", outside.path() / "b.txt"});
  // The upper-case extension is accepted, and the copy keeps the name as it was dropped.
  EXPECT_TRUE(fs::exists(folder() / "A.GDTF"));
  EXPECT_FALSE(fs::exists(folder() / "b.txt"));
  EXPECT_TRUE(lists("A.GDTF")) << "the folder was read again";
  ASSERT_TRUE(sheet->table());
  // One more row, because the dropped archive holds a single fixture type and b.txt adds none.
  EXPECT_EQ(sheet->table()->rowCount(), rows_before + 1);
  EXPECT_TRUE(fs::exists(outside.path() / "A.GDTF")) << "the original stays where it was";
}

TEST_F(GdtfLibrarySheetTest, ADropOfAFileAlreadyInTheFolderKeepsIt) {
  ASSERT_TRUE(bench.settled());
  // The folder may not exist yet; if it does, this call changes nothing.
  fs::create_directories(folder());
  const std::string bytes = gdtf_file();
  // Written straight into the folder, past the model, so the library can list it only after the
  // reading that the drop starts.
  std::ofstream(folder() / "Spot.gdtf", std::ios::binary) << bytes;

  drop({folder() / "Spot.gdtf"});
  ASSERT_TRUE(fs::exists(folder() / "Spot.gdtf"));
  // Source and target are the same file here. A copy that opened the target for writing first
  // would leave it empty, which a check for existence alone would miss.
  EXPECT_EQ(contents(folder() / "Spot.gdtf"), bytes);
  EXPECT_TRUE(lists("Spot.gdtf"));
  EXPECT_FALSE(bench.model->error_message()) << bench.model->error_message().value_or("");
}

}  // namespace gdtf_library_sheet_test
}  // namespace veltrix::ui
