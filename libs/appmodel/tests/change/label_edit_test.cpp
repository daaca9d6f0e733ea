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
  line->label_notes[{0x7FF0, 0x42}] = "This model drops labels sent over RDM.";
  model->change_model().edit_label();
  ASSERT_TRUE(model->change_model().label_edit());
  EXPECT_EQ(model->change_model().label_edit()->uid, kUnit);
  EXPECT_EQ(model->change_model().label_edit()->label, "Truss 1");
  EXPECT_EQ(model->change_model().label_edit()->note, "This model drops labels sent over RDM.");

  TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, std::nullopt}});
  model->change_model().edit_label(std::string(kUnit));
  EXPECT_EQ(model->change_model().label_edit()->label, "");
  EXPECT_FALSE(model->change_model().label_edit()->note) << "no identity, no note";

  TestAccess::set_label_edit(model->change_model(), std::nullopt);
  model->change_model().edit_label(std::string("7FF0:000000FF"));
  EXPECT_FALSE(model->change_model().label_edit()) << "not a listed unit";
}

TEST_F(LabelEditTest, SavingPutsOutTheIdentifyEvenWhenThatFailsAndReadsTheIdentityBack) {
  read_as(reading(1));
  TestAccess::set_identifying(model->output_model(), {kUnit});
  model->change_model().edit_label();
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

TEST_F(LabelEditTest, AFailedWriteReachesTheBannerAndTheListKeepsTheOldLabel) {
  model->change_model().edit_label();
  model->change_model().save_label();
  last("set_device_label").fail(client::ClientError("did not take the label"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->error_message(), "did not take the label");
  EXPECT_EQ(count("identity"), 0u);
  EXPECT_EQ(model->fixtures().front().identity->device_label->shown, "Truss 1");
}

TEST_F(LabelEditTest, WithoutAClientTheSheetStaysOpenAndNothingIsSent) {
  model->change_model().edit_label();
  TestAccess::set_client(*model, nullptr);
  model->change_model().save_label();
  EXPECT_TRUE(model->change_model().label_edit());
  EXPECT_EQ(count("set_device_label"), 0u);
}

}  // namespace label_edit_test
}  // namespace veltrix::appmodel::change_test
