// The parameter library sheet offscreen: the listing state, the tables with
// the selection written into the model and the detail that follows it, the
// empty library, the reveals, the check on demand (current, stale), and the
// banners; then a library signed here and served on loopback: offered, the
// version skipped, a newer one offered, and an update that fails reported
// with the offer gone.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/library/pid_library_sheet.hpp"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include "../../../knowledge/tests/library/local_https.hpp"
#include "../../../knowledge/tests/library/publisher.hpp"
#include "library/library_fixture.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/library/pid_library_banners.hpp"
#include "veltrix/ui/library/pid_library_texts.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "toolbox/marks_in_look.hpp"

namespace veltrix::ui {
namespace pid_library_sheet_test {

namespace fs = std::filesystem;
using testing::wait_until;

// Builds a table whose parameters are numbered from 0x8000 and named to match: three of them are
// 0x8000 "P0" to 0x8002 "P2". The file name is the last part of the path, and every table gets the
// same manufacturer id. Numbers in `overridden` should lie in that range, since they stand for
// this table's own parameters.
library::LoadedTable table(const char* brand, const char* path, int pids, library::TableOrigin origin,
                           std::vector<std::uint16_t> overridden = {}) {
  library::LoadedTable t;
  t.file = fs::path(path).filename().string();
  t.path = path;
  t.origin = origin;
  t.manufacturer = brand;
  t.manufacturer_id = 0x4D50;
  for (int i = 0; i < pids; ++i) {
    findings::manufacturer_pids::PidEntry entry;
    entry.pid = static_cast<std::uint16_t>(0x8000 + i);
    entry.name = "P" + std::to_string(i);
    t.pids.push_back(entry);
  }
  t.overridden = std::move(overridden);
  return t;
}

// The full listing the tests share, with something in it for each part of the sheet: two tables, a
// model file, a file left out and one that could not be read. Tests that check counts, heights or
// cells depend on these exact numbers.
library::Inventory inventory() {
  library::Inventory inv;
  inv.installed = library::Version{20261102, 2};
  inv.bundled_dir = "/opt/veltrix/share/veltrix/manufacturer-pids";
  inv.user_dir = "/home/tech/.local/share/Veltrix/manufacturer-pids";
  // The first table loses 0x8001 to 0x8003 to the second, which runs from 0x8000 to 0x801D and so
  // names them too. That leaves 12 - 3 = 9 parameters of the first in effect.
  inv.tables = {table("Acme", "/opt/acme.json", 12, library::TableOrigin::Bundled, {0x8001, 0x8002, 0x8003}),
                table("Acme", "/home/acme.json", 30, library::TableOrigin::Downloaded)};
  inv.tables[1].source = "Acme's manual";
  // Outside the range either table names, so it is truly still wanted.
  inv.tables[1].wanted = {0x81F0};
  inv.profiles.resize(1);
  inv.profiles[0].manufacturer = "Acme";
  inv.profiles[0].model_id = 0x12;
  inv.not_for_this_bench = {"simulated.json"};
  inv.problems.emplace_back("library-unreadable", text::Args{}, "broken.json could not be read.");
  return inv;
}

// Puts sheet state straight into the model and looks at what the sheet makes of it, finding
// widgets by object name. The sheet is the last member so that it is destroyed first, while the
// model it refers to still exists.
class PidLibrarySheetTest : public ::testing::Test {
 protected:
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  QStringList help;
  std::unique_ptr<PidLibrarySheet> sheet;

  // Without an argument the state has no inventory, which is how the model says that the listing
  // is still under way. The state is set before the sheet is made, so the sheet finds it there
  // from the start.
  void open(std::optional<library::Inventory> listed = std::nullopt) {
    appmodel::PidLibraryState state;
    state.id = QUuid::createUuid();
    if (listed) state.inventory = std::make_shared<const library::Inventory>(std::move(*listed));
    appmodel::TestAccess::set_pid_library_sheet(model.library_model(), state);
    sheet = std::make_unique<PidLibrarySheet>(model.facts(), model.library_model(), model.services(), [this](const QString& topic) { help << topic; });
    sheet->show();
  }
  // Replaces the inventory and nothing else: the state is copied out first, so its id, opened
  // table and check time carry over. Needs open() before it, as the state is dereferenced.
  void list(library::Inventory listed) {
    auto state = *model.library_model().pid_library_sheet();
    state.inventory = std::make_shared<const library::Inventory>(std::move(listed));
    appmodel::TestAccess::set_pid_library_sheet(model.library_model(), state);
  }
  template <class W>
  W* named(const char* name) const {
    return sheet->findChild<W*>(QLatin1String(name));
  }
  // A widget that was never made counts as not shown, just like a hidden one. Tests that care
  // about the difference ask named() for the pointer.
  bool shown(const char* name) const {
    auto* widget = named<QWidget>(name);
    return widget && widget->isVisibleTo(sheet.get());
  }
  // Labels that are present but hidden are passed over, so the result is what a reader of the
  // sheet would see, in the order the children are found.
  QStringList folders() const {
    QStringList out;
    for (auto* label : sheet->findChildren<QLabel*>(QStringLiteral("pidFolder")))
      if (label->isVisibleTo(sheet.get())) out << label->text();
    return out;
  }
};

// The sheet shows the listing the model holds, by its handle: the model's
// state told again with the same listing (a check's time, an entry opened)
// lays nothing out again; a listing anew does.
TEST_F(PidLibrarySheetTest, TheListingIsShownByItsHandleNotACopy) {
  open(inventory());
  // A QPointer turns null when its widget is destroyed, which is how the test tells a table that
  // was kept from one that was laid out again.
  const QPointer<QTableWidget> tables = named<QTableWidget>("pidTables");
  ASSERT_TRUE(tables);
  auto state = *model.library_model().pid_library_sheet();
  state.checked_at = std::chrono::system_clock::from_time_t(1'781'704'800);
  appmodel::TestAccess::set_pid_library_sheet(model.library_model(), state);
  model.library_model().expand_pid_table("/home/acme.json");
  // Widgets given to deleteLater() live on until their deferred delete is delivered. Without this
  // a replaced table would still look alive, and the check that it was kept would prove nothing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tables) << "the same listing is not laid out again";
  EXPECT_EQ(named<QTableWidget>("pidTables"), tables.data());
  // Equal contents in a new shared pointer: the handle differs, and that alone must bring a new
  // layout.
  list(inventory());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(tables) << "a listing anew is";
  EXPECT_NE(named<QTableWidget>("pidTables"), nullptr);
}

TEST_F(PidLibrarySheetTest, ListingShowsProgressThenTheTablesWhoseSelectionTheModelKeeps) {
  // No inventory yet, so the version line falls back to its unstamped wording, and there is
  // neither anything to reveal nor anything to count.
  open();
  EXPECT_EQ(sheet->width(), 940);
  EXPECT_EQ(named<QLabel>("pidVersionLine")->text(), "No version stamped");
  EXPECT_EQ(named<QLabel>("pidCheckLine")->text(), "never checked for updates");
  EXPECT_TRUE(shown("pidLoading"));
  EXPECT_FALSE(named<QPushButton>("pidReveal")->isEnabled());
  EXPECT_FALSE(shown("pidCounts"));
  EXPECT_TRUE(folders().isEmpty());

  list(inventory());
  EXPECT_FALSE(shown("pidLoading"));
  EXPECT_EQ(named<QLabel>("pidVersionLine")->text(), "Version 20261102.2");
  auto* tables = named<QTableWidget>("pidTables");
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->rowCount(), 2);
  // 31 for the frame and heading plus 24 for each row: 31 + 2 × 24 = 79.
  EXPECT_EQ(tables->height(), 79);
  // Twelve parameters less the three overridden; the second table has none overridden and reads
  // "all".
  EXPECT_EQ(tables->item(0, 5)->text(), "9 of 12");
  EXPECT_EQ(tables->item(1, 5)->text(), "all");
  EXPECT_EQ(tables->item(0, 0)->toolTip(), "This file names no source.");
  // Counts the parameters in effect, not those in the files: 9 + 30 = 39, where the plain sum
  // would be 42.
  EXPECT_EQ(named<QLabel>("pidCounts")->text(), "2 files · 39 parameters named · 1 model file");
  EXPECT_EQ(folders(), (QStringList{"/opt/veltrix/share/veltrix/manufacturer-pids",
                                    "/home/tech/.local/share/Veltrix/manufacturer-pids"}));
  EXPECT_TRUE(shown("pidLeftOut"));
  EXPECT_TRUE(shown("pidUnreadable"));
  EXPECT_TRUE(shown("pidSelectHint"));

  // Selecting a row writes the model, whose state the detail follows.
  tables->selectRow(1);
  EXPECT_EQ(model.library_model().pid_library_sheet()->expanded, "/home/acme.json");
  EXPECT_FALSE(shown("pidSelectHint"));
  auto* grid = named<QTableView>("pidGrid");
  ASSERT_TRUE(grid);
  // Four parameters to a row make eight rows for 30. At 22 for the first row and 18 for each
  // further one that would be 148, which the cap brings down to 132.
  EXPECT_EQ(grid->height(), 132) << "30 parameters: eight rows, capped";
  EXPECT_EQ(grid->model()->rowCount(), 8);
  // Cells fill row by row: row 7, column 1 is 7 × 4 + 1 = 29, the last parameter. The cell after
  // it would be number 30 and must be empty.
  EXPECT_EQ(grid->model()->index(7, 1).data().toString(), "P29");
  EXPECT_FALSE(grid->model()->index(7, 2).data().isValid()) << "past the last parameter";
  // The sheet, held to the offscreen screen's height, scrolls: the detail's
  // button is brought into view first, as the technician would.
  auto* detail_reveal = named<QPushButton>("pidDetailReveal");
  if (auto* scroll =
          detail_reveal->window()->findChild<QScrollArea*>(QStringLiteral("sheetScroll")))
    scroll->ensureWidgetVisible(detail_reveal);
  QCoreApplication::processEvents();
  QTest::mouseClick(detail_reveal, Qt::LeftButton);
  // With a table selected the sheet's own reveal button goes to that file too, not to the download
  // folder, so the same path is recorded twice.
  QTest::mouseClick(named<QPushButton>("pidReveal"), Qt::LeftButton);
  EXPECT_EQ(bench.platform->revealed, (std::vector<QString>{"/home/acme.json", "/home/acme.json"}));

  // A later listing without that file shows the hint again.
  auto later = inventory();
  // Drops the table that is open. The state still carries its path, but the new listing has no
  // table by it, so neither the detail nor the selection may remain.
  later.tables.pop_back();
  list(later);
  EXPECT_TRUE(shown("pidSelectHint"));
  EXPECT_EQ(named<QTableWidget>("pidTables")->selectionModel()->selectedRows().size(), 0);

  // The source line opens the repository; help; Done closes through the model.
  EXPECT_TRUE(named<QLabel>("pidSource")->text().contains("the Veltrix PID library"));
  QTest::mouseClick(named<QWidget>("sheetHelp"), Qt::LeftButton);
  EXPECT_EQ(help, QStringList{"pid-library"});
  QTest::mouseClick(named<QPushButton>("pidDone"), Qt::LeftButton);
  // Closing is seen in the model: its sheet state is gone.
  EXPECT_FALSE(model.library_model().pid_library_sheet());
}

TEST_F(PidLibrarySheetTest, AnEmptyLibraryStillShowsModelFilesAndRevealsTheDownloadFolder) {
  library::Inventory empty;
  // Only the download folder is given, so it is the one folder the sheet may list.
  empty.user_dir = "/home/tech/pids";
  open(empty);
  EXPECT_TRUE(shown("pidNoTables"));
  // The table widget is not made at all here, rather than made and hidden.
  EXPECT_FALSE(named<QTableWidget>("pidTables"));
  EXPECT_TRUE(shown("pidModelFiles"));
  EXPECT_FALSE(shown("pidCounts"));
  EXPECT_FALSE(shown("pidLeftOut"));
  EXPECT_EQ(folders(), QStringList{"/home/tech/pids"});
  bool noted = false;
  // The note is looked for by its exact text among all labels, hidden ones included.
  for (auto* label : sheet->findChildren<QLabel*>())
    noted = noted || label->text() == QStringLiteral("· nothing downloaded yet");
  EXPECT_TRUE(noted);
  // With no table selected the button falls back to the download folder.
  QTest::mouseClick(named<QPushButton>("pidReveal"), Qt::LeftButton);
  EXPECT_EQ(bench.platform->revealed, std::vector<QString>{"/home/tech/pids"});
}

// Its marks (the heading's, the folders', the stale notice's, help) read
// in the look taken on while it is open, as in the one it opened in.
TEST_F(PidLibrarySheetTest, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  // Both directions are tried, since a mark that keeps its first colour could still be readable
  // after a change one way and not the other.
  for (const bool dark_first : {false, true}) {
    SCOPED_TRACE(dark_first ? "dark, then light" : "light, then dark");
    // Taken on before open(), which makes a new sheet each round, so the marks start out in this
    // look.
    marks_in_look::take_on(dark_first);
    open();
    EXPECT_EQ(marks_in_look::unreadable_marks(*sheet), std::vector<std::string>{}) << "as it opened";
    marks_in_look::take_on(!dark_first);
    EXPECT_EQ(marks_in_look::unreadable_marks(*sheet), std::vector<std::string>{}) << "in the other look";
  }
  // The palette belongs to the whole application and would otherwise carry over into the tests
  // that follow.
  QApplication::setPalette(QApplication::style()->standardPalette());
}

// The selected file's panel, made in the light look and shown while the
// desktop goes dark and light again, lies on the look's secondary text at
// 6 % (its style sheet had kept the light's ground on the dark one).
TEST_F(PidLibrarySheetTest, TheFilesPanelFollowsALookTakenOnWhileOpen) {
  using marks_in_look::InLook;
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  open(inventory());
  // The panel describes the opened table, so a row has to be selected before there is one to
  // check.
  named<QTableWidget>("pidTables")->selectRow(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(marks_in_look::out_of_looks(
                *sheet, {{InLook::Part::Ground, QStringLiteral("pidPanel"), PaletteColour(secondary_text), 0.06}},
                {false, true, false}),
            std::vector<std::string>{});
}

TEST_F(PidLibrarySheetTest, CheckingOnDemandReportsCurrentAndTheStaleNotice) {
  open(library::Inventory{});
  // Read before the click and compared exactly with the stored time below, so the bench's clock
  // must not move in between.
  const auto now = bench.test.clock->now();
  QTest::mouseClick(named<QPushButton>("pidUpdate"), Qt::LeftButton);
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.error_message(), "The PID library is current.") << "nothing installed, nothing newer";
  // The setting holds seconds since the epoch as a double; the same conversion is used here so
  // that the two compare equal.
  EXPECT_EQ(bench.test.settings->number("checkedPidLibraryAt"),
            std::chrono::duration<double>(now.time_since_epoch()).count());

  EXPECT_FALSE(shown("pidStale"));
  model.library_model().show_pid_library_stale_for_capture();
  EXPECT_TRUE(shown("pidStale"));
  EXPECT_FALSE(named<QLabel>("pidStaleNotice")->text().isEmpty());
  // An empty offer is enough: that there is one disables the button, whatever it holds.
  appmodel::TestAccess::set_pid_library_offer(model.library_model(), appmodel::PidLibraryOffer{});
  EXPECT_FALSE(named<QPushButton>("pidUpdate")->isEnabled()) << "an offer is taken up from its banner";
}

// Walks one set of banners through its states: none, stale, offer over stale, stale again after
// Later, none, and stale once more after a new failure. Each step starts from what the one before
// left in the model, so their order matters.
TEST(PidLibraryBannersView, OfferFirstThenTheStaleNoticeUntilLater) {
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  QStringList help;
  PidLibraryBanners banners(model.facts(), model.library_model(), [&](const QString& topic) { help << topic; });
  banners.show();
  const auto visible = [&](const char* name) {
    // Asks about the banner within its parent, so the answer does not depend on whether the parent
    // is on screen. The lookup is dereferenced unchecked: both banners must exist even while
    // hidden.
    return banners.findChild<QWidget*>(QLatin1String(name))->isVisibleTo(&banners);
  };
  EXPECT_FALSE(visible("pidUpdateBanner") || visible("pidStaleBanner"));
  model.library_model().show_pid_library_stale_for_capture();
  EXPECT_TRUE(visible("pidStaleBanner"));
  EXPECT_FALSE(banners.findChild<QLabel*>("pidStaleText")->text().isEmpty());
  appmodel::PidLibraryOffer offer;
  offer.update.available.version = library::Version{20261201, 1};
  // Model files and no tables, which selects the wording that speaks of models only.
  offer.update.fetch_profiles = {"acme/a.json"};
  appmodel::TestAccess::set_pid_library_offer(model.library_model(), offer);
  EXPECT_TRUE(visible("pidUpdateBanner"));
  EXPECT_FALSE(visible("pidStaleBanner")) << "the offer hides the stale notice";
  EXPECT_EQ(banners.findChild<QLabel*>("pidUpdateDetail")->text(),
            "1 model files to download from the Veltrix repository. What particular models are known to get wrong.");
  QTest::mouseClick(banners.findChild<QPushButton*>("pidUpdateLater"), Qt::LeftButton);
  EXPECT_FALSE(model.library_model().pid_library_offer());
  // Later drops the offer without storing its version, so a later check may offer the same one
  // again. Skip is the button that stores it.
  EXPECT_FALSE(bench.test.settings->text("skippedPidLibraryVersion")) << "Later remembers nothing";
  // The stale failure was only covered by the offer and is still in the model, so it comes back as
  // soon as the offer goes.
  EXPECT_TRUE(visible("pidStaleBanner"));
  QTest::mouseClick(banners.findChild<QWidget*>("pidStaleHelp"), Qt::LeftButton);
  EXPECT_EQ(help, QStringList{"pid-library"});
  QTest::mouseClick(banners.findChild<QPushButton*>("pidStaleLater"), Qt::LeftButton);
  // With the notice put off and no offer left, the whole widget hides, not only its strip.
  EXPECT_FALSE(banners.isVisible());
  model.library_model().show_pid_library_stale_for_capture();  // a new stale failure brings it back
  EXPECT_TRUE(visible("pidStaleBanner"));
}

// Shown in the light look, then dark, then light again: the stale notice's
// ground and symbol are the look's orange and caution mark, the offer's
// its accent. They had kept the light look's.
TEST(PidLibraryBannersView, TheirGroundsAndSymbolsFollowALookTakenOnWhileShown) {
  const marks_in_look::LookRestored restored;
  // Set before the banners are made, so that they are built in the light look and have something
  // to change from.
  marks_in_look::take_on(false);
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  PidLibraryBanners banners(model.facts(), model.library_model(), {});
  banners.resize(700, 200);
  banners.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&banners));
  model.library_model().show_pid_library_stale_for_capture();
  QCoreApplication::processEvents();
  // The reference is held across both changes of look, so the strip must be recoloured in place;
  // one made anew would leave it dangling.
  const QWidget& stale = *banners.findChild<QWidget*>(QStringLiteral("pidStaleBannerStrip"));
  // Dark comes first because the banners are already light, which makes both rounds a real change.
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "stale, dark" : "stale, light");
    marks_in_look::take_on(dark);
    const QPalette look = marks_in_look::look(dark);
    EXPECT_EQ(marks_in_look::banner_out_of_look(stale, severity_colour(SeverityColour::CautionMark, look),
                                                system_orange(look), 0.08),
              std::vector<std::string>{});
  }
  // The loop ended in the light look, so the offer's strip also starts light and goes through dark
  // and back.
  appmodel::PidLibraryOffer offer;
  offer.update.available.version = library::Version{20261201, 1};
  offer.update.fetch_profiles = {"acme/a.json"};
  appmodel::TestAccess::set_pid_library_offer(model.library_model(), offer);
  QCoreApplication::processEvents();
  const QWidget& update = *banners.findChild<QWidget*>(QStringLiteral("pidUpdateBannerStrip"));
  EXPECT_EQ(marks_in_look::accent_banner_out_of_looks(update, {true, false}), std::vector<std::string>{}) << "the offer";
}

// A library signed here, on the tests' HTTPS server on 127.0.0.1.
struct ServedLibrary {
  // The server is built on this directory's path, so the directory must stay declared before it.
  testing::TempDir work;
  library_test::LocalHttps server{work.path(), "libs/knowledge/tests/library/https_server.py"};
  library_test::Publisher publisher;

  // Writes a complete signed library under the server's root: the table, the manifest, the
  // timestamp made from that manifest, and a signature for each of the last two. Calling it again
  // overwrites the files, which is how a test brings out a newer version while the server runs.
  void publish(const std::string& version) {
    publisher.version = version;
    publisher.tables = {{"acme.json", library_test::table("Acme")}};
    const fs::path at = server.root() / "tables";
    // Kept as strings so that the bytes signed are the very bytes served. The files are opened in
    // binary for the same reason: a translated line ending would break the signature.
    const std::string m = publisher.manifest(), t = publisher.timestamp(m);
    fs::create_directories(at);
    // Each stream is a temporary that closes at the end of its statement, so every file is
    // complete by the time publish() returns.
    std::ofstream(at / "manifest.json", std::ios::binary) << m;
    std::ofstream(at / "manifest.json.sig", std::ios::binary) << publisher.manifest_key.sign(m);
    std::ofstream(at / "timestamp.json", std::ios::binary) << t;
    std::ofstream(at / "timestamp.json.sig", std::ios::binary) << publisher.timestamp_key.sign(t);
    std::ofstream(at / "acme.json", std::ios::binary) << publisher.tables["acme.json"];
  }
  // The publisher's two public keys and the server's certificate, for a check that accepts this
  // library in place of one signed with the built-in keys.
  session::LibraryTrust trust() const {
    return {{publisher.manifest_key.key()}, {publisher.timestamp_key.key()}, server.cert()};
  }
};

TEST(PidLibraryOnLoopback, OfferedSkippedThenANewerVersionOffered) {
  ServedLibrary served;
  if (!served.server.running()) GTEST_SKIP() << "openssl or python3 is not available";
  served.publish("20261120.1");
  // Set before the bench is made and kept for the whole test, so every check goes to the loopback
  // server.
  testing::EnvVar url("VELTRIX_PID_LIBRARY_URL", served.server.url("tables/").c_str());
  // Only the check is given the test's keys. Installing still uses the built-in ones, which is why
  // the update at the end is refused.
  LibraryBench bench([&served](const client::PidLibrary& library) { return library.check(served.trust()); });
  appmodel::AppModel& model = *bench.model;
  PidLibraryBanners banners(model.facts(), model.library_model(), {});
  banners.show();

  // On demand, with nothing installed: the offer, in the banner.
  model.library_model().check_pid_library_now();
  ASSERT_TRUE(bench.settled());
  ASSERT_TRUE(model.library_model().pid_library_offer()) << model.error_message().value_or("");
  EXPECT_EQ(banners.findChild<QLabel*>("pidUpdateHeadline")->text(), "PID library 20261120.1 available.");
  EXPECT_EQ(banners.findChild<QLabel*>("pidUpdateDetail")->text().left(9), "1 tables ");

  // Skipped: the automatic check no longer offers it.
  QTest::mouseClick(banners.findChild<QPushButton*>("pidUpdateSkip"), Qt::LeftButton);
  EXPECT_EQ(bench.test.settings->text("skippedPidLibraryVersion"), "20261120.1");
  // Runs one automatic check and waits until it is over. A check that offers nothing leaves only
  // its time behind, so the clock is moved on first: the ten seconds make the expected stamp
  // differ from the last one, and seeing it proves that this check finished.
  const auto checked_once = [&] {
    bench.test.clock->advance(std::chrono::seconds(10));
    const auto at = std::chrono::duration<double>(bench.test.clock->now().time_since_epoch()).count();
    model.library_model().check_pid_library();
    return wait_until([&] { return bench.test.settings->number("checkedPidLibraryAt") == at; });
  };
  // Waiting for the stamp comes first; otherwise a missing offer could just mean that the check
  // was still running.
  ASSERT_TRUE(checked_once());
  EXPECT_FALSE(model.library_model().pid_library_offer());

  // A newer version is offered. Updating withdraws it at once; an install
  // this bench does not trust is reported, and the offer stays withdrawn.
  served.publish("20261121.1");
  // The skip covers 20261120.1 only, so 20261121.1 gets through the same automatic check.
  ASSERT_TRUE(checked_once());
  ASSERT_TRUE(model.library_model().pid_library_offer());
  EXPECT_EQ(model.library_model().pid_library_offer()->update.available.version,
            (library::Version{20261121, 1}));
  bench.line->answer("load_pid_library", std::uint32_t{1});
  appmodel::TestAccess::set_client(model, bench.line);
  QTest::mouseClick(banners.findChild<QPushButton*>("pidUpdateNow"), Qt::LeftButton);
  // Looked at before the bench has settled: the offer goes with the click itself, not with the
  // result of the install.
  EXPECT_FALSE(banners.isVisible()) << "the offer is withdrawn at once";
  ASSERT_TRUE(bench.settled());
  EXPECT_TRUE(model.error_message()) << "the built-in keys refuse this test's signature";
  EXPECT_FALSE(model.library_model().pid_library_offer());
  EXPECT_FALSE(banners.isVisible());
}

}  // namespace pid_library_sheet_test
}  // namespace veltrix::ui
