// Steps of the GDTF Share sheet that overlap (a search started with Return
// while a download runs): the sheet stays busy until both have ended,
// showing the newest running step's text, whichever ends first; a step of
// an earlier opening never clears the busy text of the next one.

#include <gtest/gtest.h>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace share_overlap_test {

class ShareOverlap : public FakeLineFixture {
 protected:
  void answered() override {
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  }
  // The sheet opened for no unit, signed in, its first step over.
  void open_signed_in() {
    model->library_model().show_share(std::nullopt);
    ASSERT_TRUE(model->library_model().share());
    knowledge::share::ShareAccount account;
    account.user = "ann";
    answer_last("share_account", account);
    answer_last("share_cached_catalogue", std::optional<session::ShareCatalogueSummary>());
    ASSERT_FALSE(model->library_model().share()->busy);
  }
  void search_for(const std::string& text) {
    ShareState sheet = *model->library_model().share();
    sheet.search = text;
    TestAccess::set_share(model->library_model(), sheet);
    model->library_model().share_search();
  }
  void end_search() {
    answer_last("share_search", std::vector<session::ShareSearchHit>{});
    answer_last("share_cached_catalogue", std::optional<session::ShareCatalogueSummary>());
  }
  void end_download() {
    knowledge::share::Fetched fetched;
    fetched.rid = 5;
    fetched.file = "Acme@Spot@r1.gdtf";  // discarded: nothing is read again
    answer_last("share_fetch", fetched);
  }
  std::optional<std::string> busy() const { return model->library_model().share()->busy; }
};

TEST_F(ShareOverlap, BusyUntilTheLastStepEndsWhicheverEndsFirst) {
  for (const bool download_first : {true, false}) {
    SCOPED_TRACE(download_first ? "the download ends first" : "the search ends first");
    open_signed_in();
    model->library_model().share_fetch(5);
    EXPECT_EQ(busy(), "Downloading…");
    search_for("spot");
    EXPECT_EQ(busy(), "Searching the catalog…") << "the newest step's text";

    if (download_first) {
      end_download();
      EXPECT_EQ(busy(), "Searching the catalog…") << "the search still runs";
      end_search();
    } else {
      end_search();
      EXPECT_EQ(busy(), "Downloading…") << "the download still runs";
      end_download();
    }
    EXPECT_FALSE(busy());
    EXPECT_TRUE(model->library_model().share()->fetched);
    EXPECT_TRUE(model->library_model().share()->hits);
    model->library_model().close_share();
  }
}

TEST_F(ShareOverlap, AFailingStepKeepsTheOtherRunning) {
  open_signed_in();
  model->library_model().share_fetch(5);
  search_for("spot");
  fail_last("share_search", "the catalog could not be read");
  EXPECT_EQ(busy(), "Downloading…");
  EXPECT_EQ(model->library_model().share()->error, "the catalog could not be read");
  end_download();
  EXPECT_FALSE(busy());
}

TEST_F(ShareOverlap, AStepOfAClosedOpeningLeavesTheNextAlone) {
  open_signed_in();
  model->library_model().share_fetch(5);
  auto earlier = last("share_fetch").pending<knowledge::share::Fetched>();
  model->library_model().close_share();
  open_signed_in();
  model->library_model().share_fetch(6);
  earlier.complete(knowledge::share::Fetched{});
  answered();
  EXPECT_EQ(busy(), "Downloading…") << "the new opening's download still runs";
  EXPECT_FALSE(model->library_model().share()->fetched);
  end_download();
  EXPECT_FALSE(busy());
}

}  // namespace share_overlap_test
}  // namespace veltrix::appmodel
