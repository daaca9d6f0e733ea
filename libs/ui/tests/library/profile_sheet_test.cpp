// The model-file sheet offscreen: a file that cannot be published (Propose…
// disabled, saying why; Export… still there), the boxes shown only when
// they hold something, the personality number column at the text scale, a
// cancelled save panel leaving the sheet and a confirmed one writing the
// file, showing it in the file manager and closing the sheet; a proposal
// opens the contribution link. Then the capture banner on the unit pane's
// terms.

#include "veltrix/ui/library/profile_sheet.hpp"

#include <gtest/gtest.h>

#include <QtGui/QFontInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <fstream>
#include <sstream>

#include "library/library_fixture.hpp"
#include "library/pid_capture_records.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/library/pid_capture_banner.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "../toolbox/tab_round.hpp"

namespace veltrix::ui {
namespace profile_sheet_test {

appmodel::ProfileCapture capture(bool publishable) {
  appmodel::ProfileCapture c;
  c.export_.model = "Spot 2, software 1.0";
  c.export_.file.manufacturer = "Acme";
  c.export_.file.product_category = "Fixture";
  c.export_.file.model_id = 0x12;
  c.export_.file.personalities = {{1, "Standard", 12, "4D50.0001"}, {2, "Basic", 6, std::nullopt}};
  c.export_.suggested_path = "acme/spot-2.json";
  if (!publishable)
    c.export_.problems.emplace_back("profile-anonymous", text::Args{}, "The unit names no manufacturer.");
  c.file = "{\"model\":\"Spot 2\"}\n";
  return c;
}

class ProfileSheetTest : public ::testing::Test {
 protected:
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  std::unique_ptr<ProfileSheet> sheet;

  void open(bool publishable) {
    appmodel::TestAccess::set_profile_offer(model.library_model(), capture(publishable));
    sheet = std::make_unique<ProfileSheet>(model.library_model());
    sheet->show();
  }
  template <class W>
  W* named(const char* name) const {
    return sheet->findChild<W*>(QLatin1String(name));
  }
};

TEST_F(ProfileSheetTest, AFileThatCannotBePublishedCanStillBeExported) {
  open(false);
  EXPECT_EQ(sheet->width(), 540);
  EXPECT_EQ(named<QLabel>("sheetHeading")->text(), "Model file: Spot 2, software 1.0");
  EXPECT_EQ(named<QLabel>("sheetCaption")->text(), "Acme · Fixture · model 0x0012");
  EXPECT_TRUE(named<QGroupBox>("profilePersonalities"));
  EXPECT_FALSE(named<QGroupBox>("profileIncomplete"));
  EXPECT_EQ(named<QLabel>("profileNumber")->width(), 24);
  EXPECT_EQ(named<QLabel>("profileWhere")->text(),
            "Where it goes: models/acme/spot-2.json in the public PID library. The unit's UID and label are not "
            "included.");
  auto* propose = named<QPushButton>("profilePropose");
  EXPECT_FALSE(propose->isEnabled());
  EXPECT_EQ(propose->toolTip(), "This model file cannot be published — see above");
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(bench.platform->opened.empty());
  EXPECT_TRUE(model.library_model().profile_offer());

  // A cancelled panel leaves the sheet; a confirmed one writes, shows and closes.
  QTest::mouseClick(named<QPushButton>("profileExport"), Qt::LeftButton);
  ASSERT_TRUE(bench.settled());
  ASSERT_EQ(bench.platform->panels.size(), 1u);
  EXPECT_EQ(bench.platform->panels[0].suggested, "spot-2.json");
  EXPECT_TRUE(model.library_model().profile_offer());
  const QString path = QString::fromStdString((bench.data.path() / "spot-2.json").string());
  bench.platform->save_as = path;
  QTest::mouseClick(named<QPushButton>("profileExport"), Qt::LeftButton);
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.library_model().profile_offer());
  EXPECT_EQ(bench.platform->revealed, std::vector<QString>{path});
  std::ifstream written(path.toStdString());
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str(), "{\"model\":\"Spot 2\"}\n");
}

TEST_F(ProfileSheetTest, ProposingOpensTheLinkAndCancelCloses) {
  open(true);
  auto* propose = named<QPushButton>("profilePropose");
  EXPECT_TRUE(propose->isEnabled());
  EXPECT_TRUE(propose->isDefault());
  QTest::mouseClick(propose, Qt::LeftButton);
  ASSERT_EQ(bench.platform->opened.size(), 1u);
  EXPECT_TRUE(bench.platform->opened[0].toString().contains("new/main"));
  EXPECT_FALSE(model.library_model().profile_offer());

  open(true);
  QTest::mouseClick(sheet->cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(model.library_model().profile_offer());
}

TEST_F(ProfileSheetTest, TheSavePanelProposesTheLastPartOfTheSuggestedPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"acme/spot-2.json", "spot-2.json"}, {"spot-2.json", "spot-2.json"}, {"acme/", "acme"}, {"", "model.json"}};
  for (auto [path, proposed] : cases) {
    auto offered = capture(true);
    offered.export_.suggested_path = path;
    appmodel::TestAccess::set_profile_offer(model.library_model(), offered);
    model.library_model().export_profile();
    ASSERT_TRUE(bench.settled());
    EXPECT_EQ(bench.platform->panels.back().suggested, proposed) << path;
    EXPECT_EQ(bench.platform->panels.back().title, "Export Model File");
  }
}

TEST(PidCaptureBannerView, ShownForAProposableUnansweredCaptureOfAReadUnit) {
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  PidCaptureBanner banner(model.library_model(), model.readings());
  banner.show();
  const std::string uid = "4D50:0A1B2C3D";
  appmodel::TestAccess::set_pid_exports(model.library_model(), 
      {{uid, pid_capture_test::one_new_pid(0x4D50, "Spot 2, software 1.0", "Acme")}});
  banner.set_uid(uid);
  EXPECT_FALSE(banner.isVisible()) << "not before the unit is read";
  appmodel::TestAccess::set_snapshots(model.readings(), 
      {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>()}});
  ASSERT_TRUE(banner.isVisible());
  EXPECT_EQ(banner.findChild<QLabel*>("pidCaptureHeadline")->text(),
            "This fixture describes 1 parameters the PID library doesn't know.");
  // The buttons read at the headline's size, not the strip's smaller one.
  const QFont body = banner.findChild<QLabel*>("pidCaptureHeadline")->font();
  for (const char* name : {"pidCaptureExport", "pidCapturePropose", "pidCaptureDismiss"})
    EXPECT_EQ(QFontInfo(banner.findChild<QPushButton*>(name)->font()).pixelSize(),
              QFontInfo(body).pixelSize())
        << name;
  // Dismiss stays quiet text of the palette the desktop turns to, not the
  // one the banner was made in (the light one's grey is unreadable on dark).
  auto* dismiss = banner.findChild<QPushButton*>("pidCaptureDismiss");
  const QPalette made_in = QApplication::palette();
  QPalette dark = made_in;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
  dark.setColor(QPalette::ButtonText, Qt::white);
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  const QColor quiet = dismiss->palette().color(QPalette::ButtonText);
  QApplication::setPalette(made_in);
  EXPECT_EQ(quiet.rgb(), QColor(Qt::white).rgb());
  EXPECT_LT(quiet.alphaF(), 1.0) << "quieter than the other buttons";
  // Each button shows when the keyboard is on it, the flat Dismiss too.
  EXPECT_EQ(testing_tab::unseen_focus_faults(&banner, banner.findChild<QPushButton*>("pidCaptureExport")), "");
  QTest::mouseClick(dismiss, Qt::LeftButton);
  EXPECT_FALSE(banner.isVisible());
  EXPECT_EQ(model.library_model().answered_pid_offers().size(), 1u);
}

// Shown in the light look, then dark, then light again: the banner's
// ground and symbol are the look's accent. They had kept the light look's.
TEST(PidCaptureBannerView, ItsGroundAndSymbolFollowALookTakenOnWhileShown) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  PidCaptureBanner banner(model.library_model(), model.readings());
  banner.resize(700, 120);
  banner.show();
  const std::string uid = "4D50:0A1B2C3D";
  appmodel::TestAccess::set_pid_exports(model.library_model(),
                                        {{uid, pid_capture_test::one_new_pid(0x4D50, "Spot 2, software 1.0", "Acme")}});
  banner.set_uid(uid);
  appmodel::TestAccess::set_snapshots(model.readings(),
                                      {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>()}});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
  const QWidget& strip = *banner.findChild<QWidget*>(QStringLiteral("pidCaptureStrip"));
  EXPECT_EQ(marks_in_look::accent_banner_out_of_looks(strip, {true, false}), std::vector<std::string>{});
}

// The banner follows its own unit's read and no other unit's: through
// reads of other units, its unit read and read no more, the same unit given
// again and another unit given, it shows what a banner made anew for that
// unit at that moment shows.
TEST(PidCaptureBannerView, FollowsItsUnitsReadThroughOtherUnitsReads) {
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  PidCaptureBanner banner(model.library_model(), model.readings());
  banner.show();
  const std::string spot = "4D50:0A1B2C3D";
  const std::string wash = "4D50:0A1B2C3E";
  const std::string dimmer = "4D50:0A1B2C3F";
  appmodel::TestAccess::set_pid_exports(model.library_model(),
                                        {{spot, pid_capture_test::one_new_pid(0x4D50, "Spot 2, software 1.0", "Acme")},
                                         {wash, pid_capture_test::one_new_pid(0x4D50, "Wash 7, software 3.1", "Acme")}});
  const auto read = [](std::initializer_list<std::string> units) {
    appmodel::SnapshotsByUid readings;
    for (const std::string& uid : units)
      readings[uid] = std::make_shared<const findings::snapshot::DiagnosticSnapshot>();
    return readings;
  };
  struct Step {
    const char* what;
    std::string uid;
    appmodel::SnapshotsByUid readings;
  };
  const Step steps[] = {
      {"the spot, not read", spot, {}},
      {"another unit read", spot, read({dimmer})},
      {"the spot read", spot, read({dimmer, spot})},
      {"the spot given again", spot, read({dimmer, spot})},
      {"another unit read again", spot, read({spot, dimmer, wash})},
      {"the wash given", wash, read({spot, dimmer, wash})},
      {"the wash read no more", wash, read({spot, dimmer})},
      {"the spot given back", spot, read({spot, dimmer})},
      {"nothing read", spot, {}},
      {"the spot read anew", spot, read({spot})},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    banner.set_uid(step.uid);
    appmodel::TestAccess::set_snapshots(model.readings(), step.readings);
    PidCaptureBanner anew(model.library_model(), model.readings());
    anew.show();
    anew.set_uid(step.uid);
    EXPECT_EQ(banner.isVisible(), anew.isVisible());
    if (!anew.isVisible()) continue;
    for (const char* name : {"pidCaptureHeadline", "pidCaptureDetail"})
      EXPECT_EQ(banner.findChild<QLabel*>(name)->text(), anew.findChild<QLabel*>(name)->text()) << name;
  }
}

}  // namespace profile_sheet_test
}  // namespace veltrix::ui
