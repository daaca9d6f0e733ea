// The repair sheet window on a fake line: the shop's line as the settings
// hold it when the sheet is built, a sheet that cannot be built, and saving
// through the platform's PDF writer: written and shown, not written, cancelled.

#include <gtest/gtest.h>

#include "repair/fake_bench.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/repair/repair_sheet_file_name.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace repair_sheet_test {

using tasks::repair_sheet::RepairSheet;
using Asked = std::tuple<std::string, std::optional<std::string>>;

const std::string kUnit = "7FF0:00000002";

RepairSheet sheet_of(std::optional<std::string> shop) {
  RepairSheet sheet;
  sheet.uid = uid_of(kUnit);
  sheet.shop = std::move(shop);
  sheet.closed.taken_at_unix_ms = 1'781'654'400'000;  // 2026-06-17 00:00 UTC
  return sheet;
}

TEST(RepairSheetName, TitleWithoutPathSeparatorsAndTheClosingDayInUtc) {
  RepairSheet sheet = sheet_of(std::nullopt);
  EXPECT_EQ(repair_sheet_file_name(sheet, "Acme Spot 2/3: left"),
            "Repair sheet Acme Spot 2-3- left 2026-06-17.pdf");
  sheet.closed.taken_at_unix_ms -= 1;
  EXPECT_EQ(repair_sheet_file_name(sheet, "7FF0:00000002"),
            "Repair sheet 7FF0-00000002 2026-06-16.pdf");
}

TEST(RepairSheet, TheShopLineIsTheSettingAtTheMomentTheSheetIsBuilt) {
  FakeBench b;
  TestAccess::set_fixtures(*b.model, {Fixture{kUnit, identity(kUnit, 1, 1), std::nullopt}});
  TestAccess::set_selected_uid(*b.model, kUnit);
  b.model->repair_model().show_repair_sheet("");
  ASSERT_TRUE(b.model->repair_model().repair_sheet());
  EXPECT_EQ(b.model->repair_model().repair_sheet()->title, b.model->fixtures()[0].title());
  EXPECT_FALSE(b.model->repair_model().repair_sheet()->sheet);
  EXPECT_EQ((b.asked("repair_sheet").arguments<std::string, std::optional<std::string>>()),
            (Asked{kUnit, std::nullopt}))
      << "never set: no shop";
  b.answer("repair_sheet", sheet_of(std::nullopt));
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(b.model->repair_model().repair_sheet()->sheet, sheet_of(std::nullopt));

  b.env.settings->set("repairSheetShop", "  Lampworks, 1 Quay St  ");
  b.model->repair_model().show_repair_sheet(kUnit);
  EXPECT_FALSE(b.model->repair_model().repair_sheet()->sheet) << "a new sheet is built";
  EXPECT_EQ((b.asked("repair_sheet", 2).arguments<std::string, std::optional<std::string>>()),
            (Asked{kUnit, "  Lampworks, 1 Quay St  "}));
  TestAccess::set_repair_sheet(b.model->repair_model(), std::nullopt);  // closed before the engine answered
  b.answer("repair_sheet", sheet_of("Lampworks, 1 Quay St"), 2);
  ASSERT_TRUE(b.settled());
  EXPECT_FALSE(b.model->repair_model().repair_sheet()) << "a late sheet does not reopen the window";

  // A unit that is not listed is titled by its UID; a sheet that fails closes the window.
  TestAccess::set_fixtures(*b.model, {});
  b.model->repair_model().show_repair_sheet(kUnit);
  EXPECT_EQ(b.model->repair_model().repair_sheet()->title, kUnit);
  b.refuse("repair_sheet", "no report of this unit", 3);
  ASSERT_TRUE(b.settled());
  EXPECT_FALSE(b.model->repair_model().repair_sheet());
  EXPECT_EQ(*b.model->error_message(), "no report of this unit");
}

// Closed and opened again for the same unit while the first opening's sheet
// is still built: however that ends, late, it is the first opening's; the
// window open now stays open and shows only its own.
TEST(RepairSheet, AnEarlierOpeningsLateSheetNeverReachesTheWindowOpenedAgain) {
  using Call = testing::FakeLineClient::Asked;
  struct Case {
    const char* name;
    std::function<void(Call&)> late;
  };
  const std::vector<Case> cases = {
      {"the first sheet built late",
       [](Call& built) { built.pending<RepairSheet>().complete(sheet_of("First")); }},
      {"the first build failed late",
       [](Call& built) { built.fail(client::ClientError("the unit did not answer")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBench b;
    TestAccess::set_fixtures(*b.model, {Fixture{kUnit, identity(kUnit, 1, 1), std::nullopt}});
    b.model->repair_model().show_repair_sheet(kUnit);
    Call first = b.asked("repair_sheet");
    TestAccess::set_repair_sheet(b.model->repair_model(), std::nullopt);
    TestAccess::set_busy(*b.model, false);  // another action ended meanwhile
    b.model->repair_model().show_repair_sheet(kUnit);
    Call second = b.asked("repair_sheet", 2);
    c.late(first);
    ASSERT_TRUE(testing::settled());
    ASSERT_TRUE(b.model->repair_model().repair_sheet());
    EXPECT_FALSE(b.model->repair_model().repair_sheet()->sheet);
    second.pending<RepairSheet>().complete(sheet_of("Second"));
    ASSERT_TRUE(wait_until([&] {
      return b.model->repair_model().repair_sheet() && b.model->repair_model().repair_sheet()->sheet;
    }));
    EXPECT_EQ(b.model->repair_model().repair_sheet()->sheet, sheet_of("Second"));
  }
}

TEST(RepairSheet, SavingWritesThePdfWhereTheTechnicianSaidAndShowsIt) {
  FakeBench b;
  b.model->repair_model().save_repair_sheet();  // no window: no panel
  TestAccess::set_repair_sheet(b.model->repair_model(), RepairSheetState{kUnit, "Acme Spot", std::nullopt, {}});
  b.model->repair_model().save_repair_sheet();  // no sheet yet: no panel
  b.model->repair_model().print_repair_sheet();
  EXPECT_TRUE(b.platform->panels.empty());
  EXPECT_TRUE(b.platform->printed.empty());
  TestAccess::set_repair_sheet(b.model->repair_model(),
      RepairSheetState{kUnit, "Acme Spot", sheet_of("Lampworks"), {}});

  b.model->repair_model().save_repair_sheet();  // cancelled
  ASSERT_EQ(b.platform->panels.size(), 1u);
  EXPECT_EQ(b.platform->panels[0].title, "Save Repair Sheet");
  EXPECT_EQ(b.platform->panels[0].name, "Repair sheet Acme Spot 2026-06-17.pdf");
  EXPECT_TRUE(b.platform->panels[0].filter.contains("*.pdf"));
  EXPECT_EQ(b.platform->panels[0].filter.count("*."), 1) << "PDF only";
  EXPECT_TRUE(b.platform->written.empty());

  b.platform->answer = "/tmp/sheets/Repair sheet.pdf";
  b.model->repair_model().save_repair_sheet();
  ASSERT_EQ(b.platform->written.size(), 1u);
  EXPECT_EQ(b.platform->written[0].path, "/tmp/sheets/Repair sheet.pdf");
  EXPECT_EQ(b.platform->written[0].sheet, sheet_of("Lampworks"));
  EXPECT_EQ(b.platform->revealed, std::vector<QString>{"/tmp/sheets/Repair sheet.pdf"});
  EXPECT_EQ(b.model->repair_model().repair_sheet()->saved_to, "/tmp/sheets/Repair sheet.pdf")
      << "the window can say where the file went";
  EXPECT_FALSE(b.model->error_message());

  b.platform->writes = false;
  b.model->repair_model().save_repair_sheet();
  EXPECT_EQ(*b.model->error_message(),
            "The repair sheet could not be written to /tmp/sheets/Repair sheet.pdf.");
  EXPECT_EQ(b.platform->revealed.size(), 1u) << "nothing unwritten is shown";
  EXPECT_EQ(b.model->repair_model().repair_sheet()->saved_to, "/tmp/sheets/Repair sheet.pdf")
      << "still the file that was written";

  b.model->repair_model().print_repair_sheet();
  EXPECT_EQ(b.platform->printed, std::vector<RepairSheet>{sheet_of("Lampworks")});
  EXPECT_FALSE(b.model->busy());
  EXPECT_TRUE(b.model->repair_model().repair_sheet()->print_failed.empty());
}

// A print the print system refuses is said in the repair sheet window, where
// the technician asked for it, with the print system's reason; the next
// print that goes through (or is cancelled) takes the sentence away. A
// window of another opening meanwhile is left as it is.
TEST(RepairSheet, APrintThatFailsSaysSoInTheWindow) {
  FakeBench b;
  TestAccess::set_repair_sheet(b.model->repair_model(),
                               RepairSheetState{kUnit, "Acme Spot", sheet_of("Lampworks"), {}});
  b.platform->print_fails = QStringLiteral("the printer Office reported an error");
  b.model->repair_model().print_repair_sheet();
  ASSERT_EQ(b.platform->printed.size(), 1u);
  EXPECT_EQ(b.model->repair_model().repair_sheet()->print_failed,
            "The repair sheet could not be printed: the printer Office reported an error.");

  b.platform->print_fails.reset();
  b.model->repair_model().print_repair_sheet();
  EXPECT_EQ(b.platform->printed.size(), 2u);
  EXPECT_TRUE(b.model->repair_model().repair_sheet()->print_failed.empty());
}

}  // namespace repair_sheet_test
}  // namespace veltrix::appmodel::repair_test
