// The GDTF Share sheet: against a stand-in for the service on 127.0.0.1,
// a refused sign-in (the error under the form, both fields kept) and an
// accepted one (the password field emptied, the signed-in lines, 620
// high); on a fake line, a search started with Return while a download
// runs keeps every fetch button disabled until both have ended, and the
// shortlist's star and texts follow a look taken on while it is open.

#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/library/share_sheet.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <fstream>

#include "fake_line_fixture.hpp"
#include "gdtf/sim_bench.hpp"
#include "library/local_https.hpp"
#include "line_gate.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/knowledge/share/transport.hpp"
#include "toolbox/marks_in_look.hpp"

namespace veltrix::ui {
namespace share_sheet_test {

using namespace std::chrono_literals;

TEST(ShareSheetSignIn, RefusedThenAccepted) {
  testing::TempDir work;
  library_test::LocalHttps service(work.path(), "libs/knowledge/tests/share/share_server.py");
  if (!service.running()) GTEST_SKIP() << "openssl or python3 is not available";
  testing::EnvVar cache("VELTRIX_SHARE_CACHE", (work.path() / "catalogue.json").c_str());
  appmodel::SimBench bench;
  appmodel::AppModel& model = *bench.model;
  ASSERT_TRUE(bench.connect());
  bench.session().use_share_secrets(std::make_unique<state::secrets::MemoryStore>());
  knowledge::share::HttpShareOptions options;
  options.base = service.url("apis/public/");
  options.timeout = 10s;
  options.ca_file = service.cert();
  bench.session().use_share_endpoint(options);
  auto step_ended = [&] {
    return testing::wait_until(
        [&] { return model.library_model().share() && !model.library_model().share()->busy; });
  };

  // Each step's answer is held until its busy state has been looked at.
  appmodel::LineGate account_held(bench.line());
  model.library_model().show_share(std::nullopt);
  ShareSheet sheet(model.library_model(), model.services().platform, model.share_site(), nullptr);
  sheet.show();
  EXPECT_TRUE(sheet.busy_line()->isVisible());
  EXPECT_EQ(sheet.busy_text()->text(), "Reading this bench's account…");
  account_held.open();
  ASSERT_TRUE(step_ended());
  EXPECT_FALSE(sheet.busy_line()->isVisible());
  ASSERT_TRUE(sheet.sign_in_form()->isVisible());
  EXPECT_FALSE(sheet.signed_in_lines()->isVisible());
  EXPECT_EQ(sheet.password_field()->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(sheet.sign_in_button()->isEnabled()) << "both fields empty";

  QTest::keyClicks(sheet.user_field(), "ann");
  EXPECT_FALSE(sheet.sign_in_button()->isEnabled()) << "no password yet";
  QTest::keyClicks(sheet.password_field(), "typo");
  ASSERT_TRUE(sheet.sign_in_button()->isEnabled());
  appmodel::LineGate sign_in_held(bench.line());
  sheet.sign_in_button()->click();
  EXPECT_EQ(sheet.busy_text()->text(), "Signing in…");
  EXPECT_FALSE(sheet.sign_in_button()->isEnabled()) << "disabled while the step runs";
  sign_in_held.open();
  ASSERT_TRUE(step_ended());
  EXPECT_TRUE(sheet.failure_line()->isVisible());
  EXPECT_TRUE(sheet.sign_in_form()->isVisible());
  EXPECT_EQ(sheet.user_field()->text(), "ann");
  EXPECT_EQ(sheet.password_field()->text(), "typo") << "kept to be corrected";

  sheet.password_field()->clear();
  QTest::keyClicks(sheet.password_field(), "pw");
  QTest::keyClick(sheet.password_field(), Qt::Key_Return);  // Return signs in as the button does
  ASSERT_TRUE(step_ended());
  EXPECT_FALSE(sheet.failure_line()->isVisible())
      << model.library_model().share()->error.value_or("");
  EXPECT_TRUE(sheet.signed_in_lines()->isVisible());
  EXPECT_FALSE(sheet.sign_in_form()->isVisible());
  EXPECT_EQ(sheet.password_field()->text(), "");
  EXPECT_EQ(sheet.height(), 620);
  EXPECT_TRUE(sheet.catalogue_counts()->isVisible());
  EXPECT_TRUE(sheet.keep_box()->isVisible());

  // Its marks (the store's lock, who is signed in, the catalogue's books)
  // read in the dark look taken on while it is open, and back in the light.
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    marks_in_look::take_on(dark);
    EXPECT_EQ(marks_in_look::unreadable_marks(sheet), std::vector<std::string>{});
  }
  QApplication::setPalette(QApplication::style()->standardPalette());
}

class ShareSheetOverlap : public appmodel::FakeLineFixture {
 protected:
  void answered() override {
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  }
  // Signed in as ann, with a shortlist of revisions 5 and 6 of "Dimmer",
  // the first recommended when told.
  void shortlisted(bool first_recommended = false) {
    appmodel::ShareState state;
    state.id = QUuid::createUuid();
    state.uid = "7FF1:00000042";
    state.title = "Dimmer";
    knowledge::share::ShareAccount account;
    account.user = "ann";
    state.account = account;
    knowledge::share::Shortlist shortlist;
    for (std::uint64_t rid : {5, 6}) {
      knowledge::share::Candidate candidate;
      candidate.entry.rid = rid;
      candidate.entry.fixture = "Dimmer";
      candidate.entry.manufacturer = "Acme";
      candidate.recommended = first_recommended && rid == 5;
      candidate.footprint_agrees = rid == 5;
      shortlist.candidates.push_back(candidate);
    }
    state.shortlist = shortlist;
    appmodel::TestAccess::set_share(model->library_model(), state);
  }
};

TEST_F(ShareSheetOverlap, ASearchDuringADownloadKeepsFetchingOffUntilBothEnd) {
  shortlisted();
  ShareSheet sheet(model->library_model(), model->services().platform, model->share_site(), nullptr);
  sheet.show();
  auto fetch_enabled = [&] {
    const auto buttons = sheet.fetch_buttons();
    EXPECT_EQ(buttons.size(), 2);
    return std::all_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isEnabled(); });
  };
  auto fetch_disabled = [&] {
    const auto buttons = sheet.fetch_buttons();
    return std::none_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isEnabled(); });
  };
  ASSERT_TRUE(fetch_enabled());

  sheet.fetch_buttons().front()->click();
  ASSERT_EQ(count("share_fetch"), 1u);
  EXPECT_TRUE(fetch_disabled());
  QTest::keyClicks(sheet.search_field(), "dimmer");
  QTest::keyClick(sheet.search_field(), Qt::Key_Return);  // Return searches whatever runs
  ASSERT_EQ(count("share_search"), 1u);
  ASSERT_TRUE(model->library_model().share()) << "Return searched; it did not press Done";

  knowledge::share::Fetched fetched;
  fetched.rid = 5;
  fetched.file = "Dimmer.gdtf";
  answer_last("share_fetch", fetched);
  EXPECT_TRUE(fetch_disabled()) << "the search still runs";
  EXPECT_EQ(sheet.busy_text()->text(), "Searching the catalog…");

  answer_last("share_search", std::vector<session::ShareSearchHit>{});
  answer_last("share_cached_catalogue", std::optional<session::ShareCatalogueSummary>());
  EXPECT_TRUE(fetch_enabled());
  EXPECT_FALSE(sheet.busy_line()->isVisible());
}

// The shortlist's star before the recommended revision and its secondary
// and matching texts read in the look taken on while the sheet is open.
// Set once on their cells, they had kept the look the sheet opened in.
TEST_F(ShareSheetOverlap, TheListsStarAndTextsFollowALookTakenOnWhileOpen) {
  const marks_in_look::LookRestored restored;
  for (const bool dark_first : {false, true}) {
    SCOPED_TRACE(dark_first ? "dark, then light" : "light, then dark");
    marks_in_look::take_on(dark_first);
    shortlisted(true);
    ShareSheet sheet(model->library_model(), model->services().platform, model->share_site(), nullptr);
    sheet.show();
    ASSERT_EQ(sheet.fetch_buttons().size(), 2);
    const auto* table = sheet.fetch_buttons().front()->parentWidget()->parentWidget();
    ASSERT_TRUE(qobject_cast<const QTableWidget*>(table));
    ASSERT_FALSE(qobject_cast<const QTableWidget*>(table)->item(0, 0)->icon().isNull()) << "the star";
    EXPECT_EQ(marks_in_look::unreadable_marks_and_texts_through(sheet, {dark_first, !dark_first}),
              std::vector<std::string>{});
  }
}

}  // namespace share_sheet_test
}  // namespace veltrix::ui
