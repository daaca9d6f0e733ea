/*
 * Checks the built-in manufacturer table from three sides: lookups by ID, the order of its rows,
 * and its agreement with the data file it mirrors. The lookup test goes through name(), while the
 * other two walk table() directly. Only the last test needs the file system, and it skips itself
 * when the file cannot be opened.
 */
#include "veltrix/rdm/manufacturers.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace manufacturers_test {

namespace manufacturers = veltrix::rdm::manufacturers;

TEST(Manufacturers, NamedRows) {
  struct Case {
    std::uint16_t id;
    std::optional<std::string_view> name;
  };
  // The name for 0x000E is split into two literals because a hex escape takes in every hex digit
  // that follows: joined up, \x89 and the C of "Co." would be read as one escape.
  const Case cases[] = {
      {0x0000, "PLASA"},
      {0x0001, "GEE"},
      {0x1234, "ESTA"},
      {0xFFFF, "ESTA"},
      {0x7EF1, std::nullopt},
      {0xFFFE, std::nullopt},
      // Kept to the byte: a double space and a full-width closing bracket.
      {0x000E,
       "Yaoxing Lighting Equipment  (Guanghzou\xEF\xBC\x89"
       "Co., Ltd."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(manufacturers::name(c.id), c.name);
  }
  for (std::uint16_t id = 0x7FF0; id <= 0x7FFF; ++id) {
    EXPECT_EQ(manufacturers::name(id), "RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY") << id;
  }
}

TEST(Manufacturers, TableIsSortedAndUniqueAndEndsWithEsta) {
  const auto table = manufacturers::table();
  ASSERT_FALSE(table.empty());
  // Strictly less-than covers both claims at once: a repeated ID fails just as an out-of-order one
  // does.
  for (std::size_t i = 1; i < table.size(); ++i) ASSERT_LT(table[i - 1].id, table[i].id) << i;
  EXPECT_EQ(table.front().id, 0x0000);
  EXPECT_EQ(table.back().id, 0xFFFF);
  EXPECT_EQ(table.back().name, "ESTA");
}

// The built-in table is the data file, row for row and byte for byte.
TEST(Manufacturers, TableMatchesTheDataFile) {
  // Binary mode keeps line endings untranslated, so the names are compared with the bytes as
  // stored.
  std::ifstream in(std::string(VELTRIX_DATA_DIR) + "/esta-manufacturers.tsv", std::ios::binary);
  if (!in) GTEST_SKIP() << "data/esta-manufacturers.tsv not readable";
  std::string line;
  std::getline(in, line);  // header
  const auto table = manufacturers::table();
  std::size_t row = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Must come before table[row] is read, as a file with more rows than the table would index
    // past its end.
    ASSERT_LT(row, table.size());
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(std::stoul(line.substr(0, tab), nullptr, 16), table[row].id) << line;
    EXPECT_EQ(line.substr(tab + 1), table[row].name) << line;
    ++row;
  }
  // Catches the opposite case, a table with rows left over after the file has ended.
  EXPECT_EQ(row, table.size());
}

}  // namespace manufacturers_test
