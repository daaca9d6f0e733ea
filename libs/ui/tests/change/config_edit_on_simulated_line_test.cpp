// The address and mode sheet on the simulated line, driven as a technician
// drives it: a personality chosen in the picker and written, then a new
// address typed and written, each read back on the unit.

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "model_fixture.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/changes/edit_report.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/change/config_edit_sheet.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"

namespace veltrix::ui {
namespace config_edit_on_simulated_line_test {

using appmodel::AppModel;
using veltrix::testing::wait_until;

// Drives the edit sheet in a ContentView over a whole AppModel: clicks and keystrokes go in, and
// the model's snapshots are checked at the end. The open lambda asks for an edit and waits for the
// sheet and its personality list; the write lambda takes that sheet through confirmation, results
// and Done. The test runs the pair twice on one unit, so the second edit starts from what the
// first one left there. Model, view and connection serve both rounds, so a round has to end with
// its sheet gone and the model idle.
constexpr const char* kAura = "4D50:0A1B2C3D";  // three personalities, in the second
// A ceiling for the waits that need the line to answer; those that only concern the sheet coming
// or going keep wait_until's default.
constexpr std::chrono::seconds kLimit{120};

TEST(ConfigEditOnTheSimulatedLine, APersonalityThenAnAddressWrittenThroughTheSheetReadBack) {
  appmodel::ModelServicesForTest test;
  appmodel::ModelServices services = test.services();
  services.clock = std::make_shared<appmodel::SystemModelClock>();
  services.timings = appmodel::Timings{}.shrunk(10);
  AppModel model(std::move(services));
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100));
  ContentView view(model, quit, {});
  view.show();
  model.connect_model().connect_simulated();
  ASSERT_TRUE(wait_until(
      [&] { return model.readings().snapshots().contains(kAura) && !model.busy(); }, kLimit));

  // The sheet on the screen once the personality list has come.
  const auto open = [&]() -> ConfigEditSheet* {
    // Both timeouts give null instead of asserting here: ASSERT macros return without a value,
    // which a lambda returning a pointer cannot do, so the caller asserts.
    model.change_model().edit_config(std::string(kAura));
    if (!wait_until([&] { return view.sheets()->current_id() == QStringLiteral("configEditSheet"); }))
      return nullptr;
    if (!wait_until(
            [&] {
              return model.change_model().config_edit() &&
                     model.change_model().config_edit()->personalities;
            },
            kLimit))
      return nullptr;
    return qobject_cast<ConfigEditSheet*>(view.sheets()->current());
  };
  // Continue…, Change, then the results once the unit is read again.
  const auto write = [&](ConfigEditSheet* sheet) {
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("configContinue")), Qt::LeftButton);
    EXPECT_EQ(sheet->step(), ConfigEditSheet::Step::Confirm);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("configChange")), Qt::LeftButton);
    EXPECT_TRUE(wait_until(
        [&] {
          // Results alone are not enough: they can show while the unit is still being read again,
          // and the snapshots compared after this call would then be the old ones.
          return model.change_model().config_edit() &&
                 !model.change_model().config_edit()->results.empty() &&
                 !model.change_model().config_edit()->running && !model.busy();
        },
        kLimit));
    EXPECT_FALSE(model.error_message()) << *model.error_message();
    for (const auto& report : model.change_model().config_edit()->results)
      EXPECT_TRUE(client::took(report)) << report.sentence.text();
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("configDone")), Qt::LeftButton);
    // The next open() looks for the same sheet id, so a sheet still closing would satisfy its wait
    // at once.
    EXPECT_TRUE(wait_until([&] { return view.sheets()->current() == nullptr; }));
  };

  ConfigEditSheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  // Kept from before the write, to show that changing the personality alone leaves the address as
  // it was.
  const std::int64_t address = model.change_model().config_edit()->address;
  auto* picker = sheet->findChild<QComboBox*>(QStringLiteral("personalityPicker"));
  ASSERT_TRUE(picker->isVisibleTo(sheet));
  ASSERT_EQ(picker->count(), 3);
  EXPECT_EQ(picker->currentText(), QStringLiteral("2 Standard (16-bit) — 25 ch"));
  picker->setCurrentIndex(0);
  // QComboBox emits activated for a user's choice only, not for setCurrentIndex, so the signal is
  // sent by hand. Index 0 is personality 1.
  Q_EMIT picker->activated(0);
  EXPECT_EQ(model.change_model().config_edit()->new_personality, 1);
  write(sheet);
  EXPECT_EQ(model.readings().snapshots().at(kAura)->config.personality, 1);
  EXPECT_EQ(model.readings().snapshots().at(kAura)->config.start_address, address);

  sheet = open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(model.change_model().config_edit()->personality, 1);
  auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("addressField"));
  // Selected first so that the digits replace the address already in the field instead of joining
  // it.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("200"));
  write(sheet);
  EXPECT_EQ(model.readings().snapshots().at(kAura)->config.start_address, 200);
  EXPECT_EQ(model.readings().snapshots().at(kAura)->config.personality, 1);
  model.connect_model().disconnect();
}

}  // namespace config_edit_on_simulated_line_test
}  // namespace veltrix::ui
