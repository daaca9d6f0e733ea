// The device label sheet: opening it, and saving, which closes it at once,
// puts out a lit identify and reads the identity back.

#include <gtest/gtest.h>

#include "change/change_fixture.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::change_test {
namespace label_edit_test {

class LabelEditTest : public ChangeFixture {};

TEST_F(LabelEditTest, TheSheetOpensWithTheLabelAndTheModelsNote) {
  // The key is the manufacturer half of kUnit and the model id that identity() gives by default;
  // if either differed, the sheet would open without the note.
  line->label_notes[{0x7FF0, 0x42}] = "This model drops labels sent over RDM.";
  model->change_model().edit_label();
  ASSERT_TRUE(model->change_model().label_edit());
  EXPECT_EQ(model->change_model().label_edit()->uid, kUnit);
  EXPECT_EQ(model->change_model().label_edit()->label, "Truss 1");
  EXPECT_EQ(model->change_model().label_edit()->note, "This model drops labels sent over RDM.");

  // Without an identity there is neither a label nor a model id to look a note up by, yet the unit
  // is still listed, so the sheet opens empty instead of being refused.
  TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, std::nullopt}});
  model->change_model().edit_label(std::string(kUnit));
  EXPECT_EQ(model->change_model().label_edit()->label, "");
  EXPECT_FALSE(model->change_model().label_edit()->note) << "no identity, no note";

  // The sheet left open above is cleared first; otherwise the last check could not tell a refused
  // unit from a leftover sheet.
  TestAccess::set_label_edit(model->change_model(), std::nullopt);
  model->change_model().edit_label(std::string("7FF0:000000FF"));
  EXPECT_FALSE(model->change_model().label_edit()) << "not a listed unit";
}

// Steps through one save by answering each call by hand: the label write, then the identify
// put-out, then the identity read. The model stays busy until the last of them is answered.
TEST_F(LabelEditTest, SavingPutsOutTheIdentifyEvenWhenThatFailsAndReadsTheIdentityBack) {
  // The read-back identity has to reach the stored snapshot as well as the list, so a snapshot
  // must exist before the save; the last check looks it up with `at`, which throws if there is
  // none.
  read_as(reading(1));
  TestAccess::set_identifying(model->output_model(), {kUnit});
  model->change_model().edit_label();
  // The accented letter takes two bytes, the 32nd and 33rd, so it straddles RDM's 32-byte label
  // limit. A cut made in the model would show up as a difference from `typed`.
  const std::string typed = std::string(31, 'x') + "\xC3\xA9 and more";
  TestAccess::set_label_edit(model->change_model(), LabelEdit{kUnit, "Unit", typed, std::nullopt});
  model->change_model().save_label();
  EXPECT_FALSE(model->change_model().label_edit()) << "the sheet closes at once";
  EXPECT_TRUE(model->busy());
  EXPECT_EQ((last("set_device_label").arguments<std::string, std::string>()),
            std::make_tuple(std::string(kUnit), typed))
      << "sent as typed; the engine cuts it";
  last("set_device_label").pending<void>().complete();
  ASSERT_TRUE(wait_until([&] { return line->last("set_identify_lit"); }));
  EXPECT_EQ((last("set_identify_lit").arguments<std::string, bool>()),
            std::make_tuple(std::string(kUnit), false));
  // Failing the put-out must not end the save: the identity is still read, and the unit no longer
  // counts as lit.
  last("set_identify_lit").fail(client::ClientError("no reply"));
  ASSERT_TRUE(wait_until([&] { return line->last("identity"); }));
  EXPECT_TRUE(model->output_model().identifying().empty());
  answer_last("identity", identity("Truss 1 left"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(model->error_message()) << "the identify's failure is not shown";
  EXPECT_EQ(model->fixtures().front().identity->device_label->shown, "Truss 1 left");
  EXPECT_EQ(model->readings().snapshots().at(kUnit)->identity.device_label->shown,
            "Truss 1 left");
}

// A label saved while the unit's switch on is still to answer: the unit is
// not shown lit when the write answers, so the save puts nothing out, and
// once the on is answered the unit is lit on the line and shown so. A later
// switch off of the technician's that fails leaves it lit, shown lit: only
// the save's own put-out counts out when it fails.
TEST_F(LabelEditTest, ALabelSavedAsTheUnitIsLitLeavesItLitThroughAFailedSwitchOff) {
  read_as(reading(1));
  model->output_model().toggle_identify(std::string(kUnit));
  ASSERT_EQ(count("set_identify_lit"), 1u);
  // The switch-on is kept unanswered so that it can be completed after the label write and the
  // identity read, when the save has already decided whether to put anything out.
  auto switching_on = last("set_identify_lit").pending<void>();
  TestAccess::set_label_edit(model->change_model(),
                             LabelEdit{kUnit, "Unit", "Truss 1 left", std::nullopt});
  model->change_model().save_label();
  last("set_device_label").pending<void>().complete();
  ASSERT_TRUE(wait_until([&] { return line->last("identity"); }));
  EXPECT_EQ(count("set_identify_lit"), 1u) << "nothing shown lit, nothing put out";
  answer_last("identity", identity("Truss 1 left"));
  switching_on.complete();
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  // The late answer to the switch-on must still mark the unit as lit; the save that finished in
  // between has not cancelled it.
  EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{kUnit});

  // The unit is now shown lit, so the same toggle asks for off, as the `false` argument confirms.
  model->output_model().toggle_identify(std::string(kUnit));
  ASSERT_EQ(count("set_identify_lit"), 2u);
  EXPECT_EQ((last("set_identify_lit").arguments<std::string, bool>()),
            std::make_tuple(std::string(kUnit), false));
  fail_last("set_identify_lit", "no reply");
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->error_message(), "no reply");
  EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{kUnit})
      << "the line ran the on and failed the off";
}

TEST_F(LabelEditTest, AFailedWriteReachesTheBannerAndTheListKeepsTheOldLabel) {
  model->change_model().edit_label();
  model->change_model().save_label();
  // The write's failure ends the save before the read-back: no identity is asked for, and the list
  // keeps "Truss 1" because a new label is only shown once it has been read from the unit.
  last("set_device_label").fail(client::ClientError("did not take the label"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->error_message(), "did not take the label");
  EXPECT_EQ(count("identity"), 0u);
  EXPECT_EQ(model->fixtures().front().identity->device_label->shown, "Truss 1");
}

TEST_F(LabelEditTest, WithoutAClientTheSheetStaysOpenAndNothingIsSent) {
  model->change_model().edit_label();
  // The client goes after the sheet has opened, so only the save meets the missing line. It must
  // give up before closing the sheet, or the typed label would be lost without having been sent.
  TestAccess::set_client(*model, nullptr);
  model->change_model().save_label();
  EXPECT_TRUE(model->change_model().label_edit());
  EXPECT_EQ(count("set_device_label"), 0u);
}

}  // namespace label_edit_test
}  // namespace veltrix::appmodel::change_test
