// The filed standards sheet on a fake line: loading the list and the captures
// folder, forgetting a standard (the question goes first), failures, and the
// folder shown in the file manager.

#include <gtest/gtest.h>

#include "repair/fake_bench.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace filed_standards_test {

using tasks::template_::SavedTemplate;
using Filed = std::vector<SavedTemplate>;

// The tests drive the standards sheet by hand: a call on the repair model sends named requests to
// the fake line, and the test answers or refuses each by name, with a number for the second or
// later request of that name. Opening the sheet asks for the captures folder and then the saved
// templates, and a deletion is followed by the same two requests. The sheet is optional state that
// tests copy, edit and put back through TestAccess to stand for what the user does in it. Errors
// are read from the model, not from the sheet.
SavedTemplate standard(const std::string& folder, const std::string& name) {
  SavedTemplate filed;
  filed.path = folder + "/" + name + ".json";
  filed.name = name;
  return filed;
}

// Both paths lie in a templates folder below the captures folder, so a test can tell which of the
// two was revealed.
const SavedTemplate kDimmer = standard("/bench/captures/templates", "dimmer");
const SavedTemplate kSpot = standard("/bench/captures/templates", "spot");

TEST(FiledStandards, LoadsTheListAndShowsTheFolderOfTheFirstElseTheCapturesFolder) {
  FakeBench b;
  b.model->repair_model().show_standards();
  ASSERT_TRUE(b.model->repair_model().standards());
  // Checked before any answer is given: the sheet is up and marked as loading from the call
  // itself, not from the first reply.
  EXPECT_TRUE(b.model->repair_model().standards()->loading);
  b.answer("captures_dir", std::optional<std::string>("/bench/captures"));
  b.answer("saved_templates", Filed{kDimmer, kSpot});
  ASSERT_TRUE(b.settled());
  // A copy, because the sheet is replaced when opened again and its id is compared with the new
  // one further down.
  const StandardsState sheet = *b.model->repair_model().standards();
  EXPECT_FALSE(sheet.loading);
  EXPECT_EQ(sheet.dir, "/bench/captures");
  EXPECT_EQ(sheet.filed, (Filed{kDimmer, kSpot}));
  b.model->repair_model().reveal_standards_folder();
  // The folder comes from the first standard's path: "/bench/captures/templates/dimmer.json" gives
  // "/bench/captures/templates", although the sheet's dir is "/bench/captures".
  EXPECT_EQ(b.platform->revealed, std::vector<QString>{"/bench/captures/templates"});

  // Opened again: a fresh sheet; with nothing filed, the captures folder.
  b.model->repair_model().show_standards();
  EXPECT_NE(b.model->repair_model().standards()->id, sheet.id);
  b.answer("captures_dir", std::optional<std::string>("/bench/captures"), 2);
  b.answer("saved_templates", Filed{}, 2);
  ASSERT_TRUE(b.settled());
  b.model->repair_model().reveal_standards_folder();
  EXPECT_EQ(b.platform->revealed.back(), "/bench/captures");

  // Neither known: nothing is shown. Closed: nothing either.
  TestAccess::set_standards(b.model->repair_model(), StandardsState{});
  b.model->repair_model().reveal_standards_folder();
  TestAccess::set_standards(b.model->repair_model(), std::nullopt);
  b.model->repair_model().reveal_standards_folder();
  // Still the two folders from the calls above, so neither the empty sheet nor the closed one
  // reached the platform.
  EXPECT_EQ(b.platform->revealed.size(), 2u);
}

TEST(FiledStandards, ForgettingAsksFirstThenDeletesAndReloads) {
  FakeBench b;
  b.model->repair_model().show_standards();
  b.answer("captures_dir", std::optional<std::string>("/bench/captures"));
  b.answer("saved_templates", Filed{kDimmer, kSpot});
  ASSERT_TRUE(b.settled());
  // Puts the open question into the sheet directly; delete_standard has to clear it.
  StandardsState asking = *b.model->repair_model().standards();
  asking.deleting = kDimmer;
  TestAccess::set_standards(b.model->repair_model(), asking);

  b.model->repair_model().delete_standard(kDimmer.path.string());
  // The deletion is not answered yet, so the question is seen to go at the request and not at its
  // success.
  EXPECT_FALSE(b.model->repair_model().standards()->deleting)
      << "the question goes before the file";
  EXPECT_EQ(std::get<0>(b.asked("delete_template").arguments<std::string>()),
            kDimmer.path.string());
  b.finish("delete_template");
  // The second request for the folder and for the list is the reload that follows the deletion;
  // the shorter list comes from that answer and is not worked out by the model.
  b.answer("captures_dir", std::optional<std::string>("/bench/captures"), 2);
  b.answer("saved_templates", Filed{kSpot}, 2);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(b.model->repair_model().standards()->filed, Filed{kSpot});

  // A deletion that fails says so; the sheet keeps its list.
  b.model->repair_model().delete_standard(kSpot.path.string());
  b.refuse("delete_template", "permission denied", 2);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(*b.model->error_message(), "permission denied");
  // A refused deletion leaves kSpot listed, as its file is still there.
  EXPECT_EQ(b.model->repair_model().standards()->filed, Filed{kSpot});
}

// Three openings: the first is refused its list and closes, the second is replaced while its list
// is being read, and the third must not take the second's late answer.
TEST(FiledStandards, AListThatCannotBeReadClosesTheSheetAndALateOneIsDropped) {
  FakeBench b;
  b.model->repair_model().show_standards();
  b.answer("captures_dir", std::optional<std::string>("/bench/captures"));
  b.refuse("saved_templates", "the templates folder cannot be read");
  ASSERT_TRUE(b.settled());
  EXPECT_FALSE(b.model->repair_model().standards());
  EXPECT_EQ(*b.model->error_message(), "the templates folder cannot be read");

  b.model->repair_model().show_standards();
  b.answer("captures_dir", std::optional<std::string>("/bench/captures"), 2);
  // Makes sure the second opening has got as far as asking for its list before its sheet is taken
  // away; otherwise there would be no late answer to drop.
  b.asked("saved_templates", 2);
  // closed while the list was read
  TestAccess::set_standards(b.model->repair_model(), std::nullopt);
  b.model->repair_model().show_standards();
  EXPECT_EQ(b.count("captures_dir"), 3u);
  // This answers the second opening's request while the third still waits for its folder. An empty
  // list alone would not prove much, so loading is checked as well: the late answer must not end
  // the third sheet's wait either.
  b.answer("saved_templates", Filed{kDimmer}, 2);
  ASSERT_TRUE(b.settled()) << "the earlier reload ended";
  EXPECT_TRUE(b.model->repair_model().standards()->filed.empty())
      << "the earlier sheet's list stays out";
  EXPECT_TRUE(b.model->repair_model().standards()->loading);

  // With no client there is nobody to ask, so no sheet is opened at all instead of one that loads
  // for ever.
  TestAccess::set_client(*b.model, nullptr);
  TestAccess::set_standards(b.model->repair_model(), std::nullopt);
  b.model->repair_model().show_standards();
  EXPECT_FALSE(b.model->repair_model().standards());
}

}  // namespace filed_standards_test
}  // namespace veltrix::appmodel::repair_test
