// A unit's GDTF match sheet drawn from the states the model gives it: only
// the progress bar and no answer until the match is read; then the answer
// and its note, the findings and the folder's problems, the file line, the
// modes with the unit's own marked (its slots in the fault colour only when
// the widths disagree) and the other files; a match without modes naming
// the folder's fixture types instead; and "Done" closing the sheet.

#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/library/gdtf_sheet.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidget>

#include "english_locale.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace gdtf_sheet_test {

using knowledge::gdtf::GdtfMatch;
using knowledge::gdtf::GdtfProfile;
using knowledge::gdtf::GdtfRef;
using knowledge::gdtf::ModeRow;
using knowledge::gdtf::ModeSource;

// A full match whose current mode is the second of three. The third row has no slot count and only
// the second has a profile name, so both the filled and the empty cells can be checked. Only the
// mismatch flag varies.
GdtfMatch matched(bool mismatch) {
  GdtfMatch m;
  m.mode = "Standard 16";
  m.mode_source = ModeSource::Rdm;
  m.profile = GdtfRef{"/g/Spot.gdtf", "Spot", "Acme", std::nullopt};
  m.footprint_mismatch = mismatch;
  m.modes = {ModeRow{1, "Basic 8", 8, std::nullopt, false}, ModeRow{2, "Standard 16", 16, std::string("Std"), true},
             ModeRow{3, "Extended", std::nullopt, std::nullopt, false}};
  m.others = {GdtfRef{"/g/Spot old.gdtf", "Spot", "Acme", std::string("r0")}};
  m.findings.emplace_back(findings::assess::Severity::Ok, "gdtf-match", text::Args{},
                          "The file maps personality 2 to Standard 16.");
  return m;
}

class GdtfSheetTest : public ::testing::Test {
 protected:
  // The state is published without a match before the sheet is built, so the sheet opens in its
  // waiting form.
  void SetUp() override {
    state.uid = "7FF1:00000042";
    state.title = "Dimmer 4ch";
    appmodel::TestAccess::set_gdtf(model.library_model(), state);
    sheet = std::make_unique<GdtfSheet>(model.library_model(), nullptr);
    sheet->show();
  }
  void TearDown() override {
    sheet.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Changes the kept state and publishes it whole, as the model does after a reading. The profiles
  // are blank, since only their number matters here; an empty match leaves the sheet waiting.
  void read(std::optional<GdtfMatch> match, int profiles = 0) {
    state.dir = "/g";
    state.library.profiles.assign(static_cast<std::size_t>(profiles), GdtfProfile{});
    state.match = std::move(match);
    appmodel::TestAccess::set_gdtf(model.library_model(), state);
  }
  // Looked up by object name at each call, so no pointer is kept across a read(). Null means that
  // the sheet shows no such table, which some tests check for.
  QTableWidget* modes() const { return sheet->contents()->findChild<QTableWidget*>("gdtfModes"); }
  QLabel* line(const char* name) const { return sheet->contents()->findChild<QLabel*>(name); }

  // Declared first, so the English locale is in force before the model and the sheet exist and is
  // put back only after both are gone.
  EnglishLocale english;
  appmodel::ModelServicesForTest env;
  appmodel::AppModel model{env.services()};
  appmodel::GdtfState state;
  std::unique_ptr<GdtfSheet> sheet;
};

TEST_F(GdtfSheetTest, OnlyTheProgressUntilTheMatchIsRead) {
  EXPECT_TRUE(sheet->progress()->isVisible());
  EXPECT_FALSE(sheet->contents()->isVisible());
  EXPECT_FALSE(sheet->answer()->isVisible());
  EXPECT_EQ(sheet->folder()->toolTip(), "no folder");
  EXPECT_EQ(sheet->count()->text(), "0 fixture types");
  // Three types are known but there is still no match, so the count moves on while the progress
  // bar stays.
  read(std::nullopt, 3);
  EXPECT_TRUE(sheet->progress()->isVisible()) << "no match yet: still waiting";
  EXPECT_EQ(sheet->count()->text(), "3 fixture types");
}

TEST_F(GdtfSheetTest, AnswerFindingsModesAndOtherFiles) {
  read(matched(true), 2);
  EXPECT_FALSE(sheet->progress()->isVisible());
  EXPECT_EQ(sheet->answer()->text(), "Standard 16");
  EXPECT_EQ(sheet->answer_note()->text(), "the console's name for this mode");
  EXPECT_EQ(line("gdtfFileLine")->text(), "Spot — Acme");
  EXPECT_EQ(line("gdtfAlso")->text(), "Also describes this model: /g/Spot old.gdtf");
  ASSERT_TRUE(modes());
  ASSERT_EQ(modes()->rowCount(), 3);
  // 24 for each row plus 31 comes to 103 for three rows.
  EXPECT_EQ(modes()->height(), 24 * 3 + 31);
  const QColor fault = severity_colour(SeverityColour::Fault, sheet->palette());
  for (int r = 0; r < 3; ++r) {
    const bool current = r == 1;
    EXPECT_EQ(modes()->item(r, 0)->text(), current ? "→" : "") << r;
    // Either a bold font or any weight above normal will do, so the test doesn't tie the sheet to
    // one exact weight.
    EXPECT_EQ(modes()->item(r, 2)->font().bold() || modes()->item(r, 2)->font().weight() > QFont::Normal, current);
    EXPECT_EQ(modes()->item(r, 3)->foreground().color() == fault, current) << "only the current row's slots";
  }
  EXPECT_EQ(modes()->item(2, 3)->text(), "") << "no footprint in the file";
  EXPECT_EQ(modes()->item(1, 4)->text(), "Std");

  // The same sheet is given the same match without the mismatch, so the fault colour has to go
  // again on the row that had it.
  read(matched(false), 2);
  EXPECT_NE(modes()->item(1, 3)->foreground().color(), fault) << "the widths agree";
}

TEST_F(GdtfSheetTest, WithoutModesTheFileLineOrTheFoldersTypes) {
  // A file was found but no mode in it: the file line appears, now with its revision, and neither
  // the table nor the answer does.
  GdtfMatch file_only;
  file_only.profile = GdtfRef{"/g/Spot.gdtf", "Spot", "Acme", std::string("r2")};
  read(file_only, 1);
  EXPECT_FALSE(modes());
  EXPECT_EQ(line("gdtfFileLine")->text(), "Spot — Acme, r2");
  EXPECT_FALSE(line("gdtfNotThisModel"));
  EXPECT_FALSE(sheet->answer()->isVisible()) << "neither a mode nor candidates";

  // The opposite case: no file for this model, but two candidate names, which are enough for an
  // answer. "or" between them comes from the English locale.
  GdtfMatch nothing;
  nothing.mode_candidates = {"8ch", "8ch ext"};
  read(nothing, 1);
  EXPECT_EQ(sheet->answer()->text(), "8ch or 8ch ext");
  ASSERT_TRUE(line("gdtfNotThisModel"));
  EXPECT_TRUE(line("gdtfNotThisModel")->text().startsWith("1 fixture type in this folder"));
  // The same match with 0 profiles, so only the folder's count decides whether the line is there.
  read(nothing, 0);
  EXPECT_FALSE(line("gdtfNotThisModel")) << "an empty folder names nothing";
}

TEST_F(GdtfSheetTest, DoneClosesTheSheet) {
  read(matched(false), 1);
  sheet->done_button()->click();
  // Closing is seen in the model: its GDTF state is gone. The sheet object itself still belongs to
  // the test until TearDown.
  EXPECT_FALSE(model.library_model().gdtf());
}

}  // namespace gdtf_sheet_test
}  // namespace veltrix::ui
