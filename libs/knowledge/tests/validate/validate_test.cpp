/*
 * Checks the validation of manufacturer PID tables and the comparison of a fixture's brand label
 * with the name registered for its manufacturer ID. Tables are built in memory, and their findings
 * are compared as ordered lists of IDs and arguments, so a change in the order of the checks fails
 * too. The brand tests go from the splitting of a name into telling words to the warning, which is
 * raised only when two names share no such word.
 */
#include "veltrix/knowledge/validate/validate.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace veltrix::knowledge::validate {
namespace validate_test {

using findings::manufacturer_pids::ManufacturerPidFile;
using findings::manufacturer_pids::PidEntry;
const text::Locale kEn;

// Each PID gets the same name "X" and otherwise empty fields, so the findings can come only from
// the ID, the source and the two PID lists.
ManufacturerPidFile table(std::uint16_t id, std::optional<std::string> source,
                          std::vector<std::uint16_t> pids, std::vector<std::uint16_t> wanted) {
  ManufacturerPidFile t;
  t.manufacturer_id = id;
  t.manufacturer = "Acme";
  t.source = std::move(source);
  for (std::uint16_t p : pids) t.pids.push_back(PidEntry{p, "X", {}, {}, {}, {}, {}});
  t.wanted = std::move(wanted);
  return t;
}

TEST(ValidateFile, EveryCheckInOrder) {
  struct Case {
    const char* what;
    ManufacturerPidFile table;
    // (id, the PID or manufacturer ID argument, "" when none)
    std::vector<std::pair<std::string, std::string>> want;
  };
  // A blank source counts as none. 0x7FEF and 0x8000 lie on either side of the prototyping block
  // and raise nothing for it. A PID named three times gives two duplicate findings, one for each
  // repeat. Each wanted entry that is also named gives its own finding, so 0x8001 wanted twice is
  // told twice, while 0x9000, wanted but not named, is fine. A table is empty only when both lists
  // are.
  const Case cases[] = {
      {"blank source, prototype ID", table(0x7FF1, "   ", {0x8001}, {}),
       {{"validate-no-source", ""}, {"validate-prototyping-block", "0x7FF1"}}},
      {"no source, just below the block", table(0x7FEF, std::nullopt, {0x8001}, {}),
       {{"validate-no-source", ""}}},
      {"0x8000 is outside the block", table(0x8000, "manual", {0x8001}, {}), {}},
      {"names twice and wanted", table(0x1234, "manual", {0x8001, 0x8002, 0x8001, 0x8001}, {0x8002, 0x9000}),
       {{"validate-duplicate-pid", "0x8001"},
        {"validate-duplicate-pid", "0x8001"},
        {"validate-wanted-and-named", "0x8002"}}},
      {"wanted twice", table(0x1234, "manual", {0x8001}, {0x8001, 0x8001}),
       {{"validate-wanted-and-named", "0x8001"}, {"validate-wanted-and-named", "0x8001"}}},
      {"nothing in it", table(0x1234, "manual", {}, {}), {{"validate-empty", ""}}},
      {"only wanted", table(0x1234, "manual", {}, {0x8001}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = validate_file(c.table, "acme.json", kEn);
    std::vector<std::pair<std::string, std::string>> ids;
    for (const auto& s : got) {
      EXPECT_EQ(s.args().at("file"), text::Arg("acme.json"));
      // Stays empty for findings that carry neither argument, which matches the "" in the expected
      // pairs.
      std::string arg;
      if (auto it = s.args().find("pid"); it != s.args().end()) arg = it->second.as_text();
      if (auto it = s.args().find("id"); it != s.args().end()) arg = it->second.as_text();
      ids.emplace_back(s.id(), arg);
    }
    EXPECT_EQ(ids, c.want);
  }
  EXPECT_EQ(validate_file(table(0x7FF1, "m", {0x8001}, {}), "acme.json", kEn).at(0).text(),
            "acme.json: manufacturer 0x7FF1 is in ESTA's prototyping and experimental block, "
            "which is never a real registration \u2014 this is a development fixture, and the "
            "library has no use for it.");
}

TEST(BrandTokens, WordsThatTellBrandsApart) {
  // Case is folded beyond ASCII too, as the Cyrillic and accented rows show. Generic words such as
  // "Lighting", "Co", "Ltd" and "The" are dropped, so a name made only of them yields an empty
  // set; numbers such as "42" are kept.
  const std::pair<const char*, std::set<std::string>> cases[] = {
      {"Acme Lighting Co., Ltd.", {"acme"}},
      {"ACME-Pro  Systems", {"acme", "pro"}},
      {"The Lighting Company", {}},
      {"RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY",
       {"experimental", "for", "only", "prototyping", "reserved", "use"}},
      {"\u0421\u0432\u0435\u0442-\u041F\u0420\u041E", {"\u0441\u0432\u0435\u0442", "\u043F\u0440\u043E"}},
      {"Stage 42 \u00C9clairage", {"42", "stage", "\u00E9clairage"}},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(brand_tokens(text), want) << text;
  }
}

TEST(BrandCheck, OnlyWhenNoWordIsShared) {
  const std::uint16_t martin = 0x4D50;  // "Martin Professional A/S"
  struct Case {
    const char* what;
    std::uint16_t id;
    std::optional<std::string> label;
    bool warns;
  };
  // A warning needs words on both sides and none in common. "Co. Ltd" leaves no word to compare
  // and 0x7FE1 has no registered name, so neither warns. "martin, a/s" shares "martin" with the
  // registered name.
  const Case cases[] = {
      {"same brand", martin, "MARTIN", false},
      {"another brand", martin, " Stagebright ", true},
      {"case, punctuation and company words", martin, "martin, a/s", false},
      {"no label", martin, std::nullopt, false},
      {"blank label", martin, "   ", false},
      {"only company words", martin, "Co. Ltd", false},
      {"unregistered ID", 0x7FE1, "Stagebright", false},
      {"prototype block", 0x7FF1, "Sim Dimmer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = brand_check(c.id, c.label, kEn);
    EXPECT_EQ(got.has_value(), c.warns);
  }
  const auto warning = brand_check(martin, " Stagebright ", kEn);
  ASSERT_TRUE(warning);
  // The label is trimmed before it is shown, and the ID is written as four hex digits.
  EXPECT_EQ(warning->args(), (text::Args{{"fixture", "Stagebright"},
                                         {"id", "0x4D50"},
                                         {"registered", "Martin Professional A/S"}}));
}

}  // namespace validate_test
}  // namespace veltrix::knowledge::validate
