// The device label sheet: opening it, and saving, which closes it at once,
// puts out a lit identify and reads the identity back.

#include <gtest/gtest.h>

#include "change/change_fixture.hpp"

namespace veltrix::appmodel::change_test {
namespace label_edit_test {

class LabelEditTest : public ChangeFixture {};

TEST_F(LabelEditTest, TheSheetOpensWithTheLabelAndTheModelsNote) {
  line->label_notes[{0x7FF0, 0x42}] = "This model drops labels sent over RDM.";
  model->edit_label();
  ASSERT_TRUE(model->label_edit());
  EXPECT_EQ(model->label_edit()->uid, kUnit);
  EXPECT_EQ(model->label_edit()->label, "Truss 1");
  EXPECT_EQ(model->label_edit()->note, "This model drops labels sent over RDM.");

  model->set_fixtures({Fixture{kUnit, std::nullopt, std::nullopt}});
  model->edit_label(std::string(kUnit));
  EXPECT_EQ(model->label_edit()->label, "");
  EXPECT_FALSE(model->label_edit()->note) << "no identity, no note";

  model->set_label_edit(std::nullopt);
  model->edit_label(std::string("7FF0:000000FF"));
  EXPECT_FALSE(model->label_edit()) << "not a listed unit";
}

TEST_F(LabelEditTest, SavingPutsOutTheIdentifyEvenWhenThatFailsAndReadsTheIdentityBack) {
  read_as(reading(1));
  model->set_identifying({kUnit});
  model->edit_label();
  const std::string typed = std::string(31, 'x') + "\xC3\xA9 and more";
  model->set_label_edit(LabelEdit{kUnit, "Unit", typed, std::nullopt});
  model->save_label();
  EXPECT_FALSE(model->label_edit()) << "the sheet closes at once";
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
  EXPECT_TRUE(model->identifying().empty());
  answer_last("identity", identity("Truss 1 left"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(model->error_message()) << "the identify's failure is not shown";
  EXPECT_EQ(model->fixtures().front().identity->device_label->shown, "Truss 1 left");
  EXPECT_EQ(model->snapshots().at(kUnit)->identity.device_label->shown, "Truss 1 left");
}

TEST_F(LabelEditTest, AFailedWriteReachesTheBannerAndTheListKeepsTheOldLabel) {
  model->edit_label();
  model->save_label();
  last("set_device_label").fail(client::ClientError("did not take the label"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->error_message(), "did not take the label");
  EXPECT_EQ(count("identity"), 0u);
  EXPECT_EQ(model->fixtures().front().identity->device_label->shown, "Truss 1");
}

TEST_F(LabelEditTest, WithoutAClientTheSheetStaysOpenAndNothingIsSent) {
  model->edit_label();
  model->set_client(nullptr);
  model->save_label();
  EXPECT_TRUE(model->label_edit());
  EXPECT_EQ(count("set_device_label"), 0u);
}

}  // namespace label_edit_test
}  // namespace veltrix::appmodel::change_test
