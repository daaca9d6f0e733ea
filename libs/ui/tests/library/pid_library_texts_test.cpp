// The parameter library sheet's heights and texts as tables, and the
// banners' choice and wording.

#include <gtest/gtest.h>

#include "veltrix/ui/library/library_banner_texts.hpp"
#include "veltrix/ui/library/pid_library_texts.hpp"

namespace veltrix::ui {
namespace pid_library_texts_test {

// A table with parameters numbered from 0x8000. Every table gets the same path, so a test that
// needs to tell two apart by path has to change one.
library::LoadedTable table_of(int pids, std::vector<std::uint16_t> overridden = {}) {
  library::LoadedTable table;
  table.file = "acme.json";
  table.path = "/lib/acme.json";
  table.manufacturer = "Acme";
  for (int i = 0; i < pids; ++i) {
    findings::manufacturer_pids::PidEntry entry;
    entry.pid = static_cast<std::uint16_t>(0x8000 + i);
    entry.name = "Param " + std::to_string(i);
    table.pids.push_back(entry);
  }
  table.overridden = std::move(overridden);
  return table;
}

TEST(PidLibraryHeights, TablesAndGridFollowTheirRowsUpToTheirCaps) {
  // 31 plus 24 for each row, up to 260: nine rows give 31 + 9 × 24 = 247, and ten would give 271
  // and are capped.
  const std::pair<int, int> tables[] = {{0, 31}, {1, 55}, {9, 247}, {10, 260}, {40, 260}};
  for (auto [rows, height] : tables) EXPECT_EQ(pid_tables_height(rows), height) << rows << " tables";
  // Four parameters to a row, at least one row, 22 for the first and 18 for each further one, up
  // to 132. So 25 parameters take seven rows, 22 + 6 × 18 = 130, while 29 take eight, whose 148 is
  // capped.
  const std::pair<int, int> grid[] = {{0, 22}, {1, 22}, {4, 22}, {5, 40}, {8, 40}, {25, 130},
                                      {28, 130}, {29, 132}, {500, 132}};
  for (auto [pids, height] : grid) EXPECT_EQ(pid_grid_height(pids), height) << pids << " parameters";
}

// The flag beside the text is set as soon as anything is overridden, and the third text then
// explains it. A table with no parameters counts as wholly in effect.
TEST(PidLibraryTexts, InEffectTellsWhatALaterFileLeaves) {
  const struct {
    const char* what;
    library::LoadedTable table;
    InEffect shown;
  } cases[] = {
      {"empty", table_of(0), {"all", false, ""}},
      {"nothing overridden", table_of(3), {"all", false, ""}},
      {"every one overridden",
       table_of(2, {0x8000, 0x8001}),
       {"none — a later file wins", true,
        "Every parameter in this file is also named by a file loaded after it, so nothing here reaches a report."}},
      {"3 of 12 overridden",
       table_of(12, {0x8001, 0x8004, 0x8009}),
       {"9 of 12", true, "3 of this file's parameters are also named by a file loaded after it."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(in_effect(c.table), c.shown);
  }
  // None of none is overridden, which must not be taken for all of them: an empty table is not
  // reported as beaten by a later file.
  EXPECT_FALSE(fully_overridden(table_of(0)));
}

TEST(PidLibraryTexts, HeaderLinesCountsAndModelFiles) {
  // A null inventory, for a listing still under way, reads the same as one that carries no
  // version.
  EXPECT_EQ(pid_version_line(nullptr), "No version stamped");
  library::Inventory inventory;
  EXPECT_EQ(pid_version_line(&inventory), "No version stamped");
  inventory.installed = library::Version{20261102, 2};
  EXPECT_EQ(pid_version_line(&inventory), "Version 20261102.2");
  EXPECT_EQ(pid_check_line(std::nullopt), "never checked for updates");
  EXPECT_TRUE(pid_check_line(std::chrono::system_clock::from_time_t(1'781'704'800)).startsWith("checked "));

  EXPECT_EQ(pid_counts_text(inventory), std::nullopt) << "no tables, no counts";
  // 12 - 3 = 9 in effect from the first table and 5 from the second make 14. Their shared numbers
  // are not merged; only `overridden` lowers the count.
  inventory.tables = {table_of(12, {0x8001, 0x8004, 0x8009}), table_of(5)};
  EXPECT_EQ(pid_counts_text(inventory), "2 files · 14 parameters named · 0 model files");
  // One model file takes the singular; none and three take the plural.
  inventory.profiles.resize(1);
  EXPECT_EQ(pid_counts_text(inventory), "2 files · 14 parameters named · 1 model file");
  inventory.profiles.resize(3);
  EXPECT_EQ(pid_counts_text(inventory), "2 files · 14 parameters named · 3 model files");

  library::LoadedProfile profile;
  profile.manufacturer = "Acme";
  profile.manufacturer_id = 0x1;
  // Without a model name the title falls back to the id, padded to four hex digits: 0xAB becomes
  // 0x00AB.
  profile.model_id = 0xAB;
  EXPECT_EQ(profile_title(profile), "Acme 0x00AB");
  EXPECT_EQ(profile_ids(profile), "0x0001:0x00AB");
  EXPECT_EQ(source_help(profile.source), "This file names no source.");
  EXPECT_EQ(profile_quirks(profile), std::make_pair(QStringLiteral("no known quirks"), false));
  profile.model = "Spot 2";
  profile.quirks = {"late reply", "wrong footprint"};
  EXPECT_EQ(profile_title(profile), "Acme Spot 2");
  EXPECT_EQ(profile_quirks(profile), std::make_pair(QStringLiteral("quirks: late reply, wrong footprint"), true));

  library::LoadedTable wanting = table_of(1);
  EXPECT_EQ(wanted_text(wanting), std::nullopt);
  // Listed in the order given, not sorted: 0x8101 stays ahead of 0x80FF.
  wanting.wanted = {0x8101, 0x80FF};
  EXPECT_EQ(wanted_text(wanting), "Wanted, named by nothing yet: 0x8101, 0x80FF");
  EXPECT_EQ(not_for_this_bench_text({"sim.json", "models/sim/a.json"}),
            "sim.json and models/sim/a.json names the simulator's invented parameters, so it is left out here. It is "
            "loaded when you run the simulator.");
}

// The state holds only the path of the opened table, and the table is looked up on each call. A
// path that the current inventory lacks gives null, so callers have to check the result.
TEST(PidLibraryTexts, TheOpenedTableIsLookedUpInTheInventoryOfTheMoment) {
  appmodel::PidLibraryState state;
  state.expanded = "/lib/acme.json";
  EXPECT_EQ(expanded_table(state), nullptr) << "nothing listed yet";
  library::Inventory listed;
  listed.tables = {table_of(1)};
  // The state gets its own copy, so changing `listed` afterwards has no effect on it until a new
  // inventory is handed over.
  state.inventory = std::make_shared<const library::Inventory>(listed);
  ASSERT_NE(expanded_table(state), nullptr);
  EXPECT_EQ(expanded_table(state)->path, "/lib/acme.json");
  listed.tables[0].path = "/lib/other.json";
  state.inventory = std::make_shared<const library::Inventory>(listed);
  EXPECT_EQ(expanded_table(state), nullptr) << "a later inventory without that path";
}

// All the combinations that matter: an offer wins whether or not the stale notice was put off, and
// `hidden` silences the notice alone, never an offer.
TEST(PidLibraryBanners, TheOfferHidesTheStaleNoticeWhichLaterHides) {
  const struct {
    bool offered;
    std::optional<std::string> stale;
    bool hidden;
    LibraryBanner shown;
  } cases[] = {
      {false, std::nullopt, false, LibraryBanner::None}, {true, std::nullopt, false, LibraryBanner::Update},
      {true, "stale", false, LibraryBanner::Update},     {false, "stale", false, LibraryBanner::Stale},
      {false, "stale", true, LibraryBanner::None},       {true, "stale", true, LibraryBanner::Update},
  };
  for (const auto& c : cases) EXPECT_EQ(library_banner(c.offered, c.stale, c.hidden), c.shown);
}

// The installed version is mentioned only when there is one. The detail's closing words depend on
// what is fetched: tables, model files or both, with no files at all worded as tables.
TEST(PidLibraryBanners, UpdateWordingByWhatIsInstalledAndDownloaded) {
  client::PidLibrary::Update update;
  update.available.version = library::Version{20261201, 3};
  EXPECT_EQ(update_headline(update), "PID library 20261201.3 available.");
  update.installed = library::Version{20261102, 1};
  EXPECT_EQ(update_headline(update), "PID library 20261201.3 available (you have 20261102.1).");

  const struct {
    int tables, models;
    const char* detail;
  } cases[] = {
      {0, 0,
       "0 tables to download from the Veltrix repository. Names for manufacturer parameters that fixtures don't "
       "describe themselves."},
      {2, 0,
       "2 tables to download from the Veltrix repository. Names for manufacturer parameters that fixtures don't "
       "describe themselves."},
      {2, 3,
       "2 tables and 3 model files to download from the Veltrix repository. Parameter names, and what particular "
       "models are known to get wrong."},
      {0, 1, "1 model files to download from the Veltrix repository. What particular models are known to get wrong."},
  };
  for (const auto& c : cases) {
    // assign() replaces what the last case left, so each case has exactly its own counts. Only the
    // number of paths matters, so they may all be the same.
    update.fetch.assign(c.tables, "t.json");
    update.fetch_profiles.assign(c.models, "acme/m.json");
    EXPECT_EQ(update_detail(update), c.detail);
  }
}

}  // namespace pid_library_texts_test
}  // namespace veltrix::ui
