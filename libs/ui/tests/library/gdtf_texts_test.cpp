// The GDTF library and match sheets' texts and sizes as tables: the
// firmware cell and its note for each kind of RDM block, the RDM ids, the
// counts of fixture types and files (one file with two types), which
// contents the library shows, the lists of files left unread, the match's
// answer and its note (an or-list of two and three candidates), the file
// line with and without a revision, the not-this-model line's noun, the
// table heights at their caps and the columns at a text scale.

#include "veltrix/ui/library/gdtf_texts.hpp"

#include <gtest/gtest.h>

#include "english_locale.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace gdtf_texts_test {

using knowledge::gdtf::GdtfLibrary;
using knowledge::gdtf::GdtfMatch;
using knowledge::gdtf::GdtfProfile;
using knowledge::gdtf::GdtfRdm;
using knowledge::gdtf::GdtfRef;
using knowledge::gdtf::GdtfSoftwareVersion;
using knowledge::gdtf::ModeSource;

// The default path is shared, so profiles made without a path of their own count as coming from
// one file.
GdtfProfile profile(std::optional<GdtfRdm> rdm, const std::string& file = "/g/Spot.gdtf") {
  GdtfProfile p;
  p.file = file;
  p.name = "Spot";
  p.manufacturer = "Acme";
  p.rdm = std::move(rdm);
  return p;
}

// The ids are fixed, and 0x42 is short enough to show the padding to four digits. Each version
// gets an id and an otherwise empty entry.
GdtfRdm rdm(std::vector<std::uint32_t> versions, bool placeholder = false) {
  GdtfRdm block;
  block.manufacturer_id = 0x7FF1;
  block.model_id = 0x42;
  for (auto id : versions) block.versions.push_back(GdtfSoftwareVersion{id, {}});
  block.placeholder_firmware = placeholder;
  return block;
}

TEST(GdtfFirmware, EachKindOfRdmBlockWithItsNote) {
  struct Case {
    std::optional<GdtfRdm> block;
    QString text;
    QString help_start;  // empty: no note
  };
  // The placeholder flag wins over the version it comes with: id 1 is not printed in the second
  // row. In the last row ids are padded to eight digits, so 0xABCDEF reads 0x00ABCDEF. A file with
  // no RDM block gets a dash and no note, unlike a block that lists no version.
  const std::vector<Case> cases = {
      {std::nullopt, "—", ""},
      {rdm({1}, true), "placeholder", "The file's one software version is a placeholder"},
      {rdm({}), "none listed", "The file declares no firmware at all"},
      {rdm({1, 0xABCDEF}), "0x00000001, 0x00ABCDEF", "A unit running a firmware outside these"},
  };
  for (const auto& c : cases) {
    const GdtfProfile p = profile(c.block);
    EXPECT_EQ(gdtf_firmware(p), c.text);
    const QString help = gdtf_firmware_help(p);
    // Every string starts with the empty string, so a missing note needs its own check;
    // startsWith("") would pass on any text.
    if (c.help_start.isEmpty())
      EXPECT_TRUE(help.isEmpty()) << help.toStdString();
    else
      EXPECT_TRUE(help.startsWith(c.help_start)) << help.toStdString();
  }
  EXPECT_EQ(gdtf_rdm_ids(profile(rdm({1}))), QString("0x7FF1:0x0042"));
  // Without an RDM block there is no value at all, not an empty text.
  EXPECT_FALSE(gdtf_rdm_ids(profile(std::nullopt)));
}

TEST(GdtfCounts, TypesAndDistinctFiles) {
  GdtfLibrary library;
  EXPECT_EQ(gdtf_counts(library), (GdtfCounts{0, 0}));
  // Two types with the same path: types are counted by entry and files by distinct path, which
  // gives 2 and 1.
  library.profiles = {profile(std::nullopt, "/g/Two.gdtf"), profile(std::nullopt, "/g/Two.gdtf")};
  library.problems.emplace_back("gdtf-unreadable", text::Args{}, "Bad.gdtf could not be read");
  library.ignored = {"notes.txt"};
  EXPECT_EQ(gdtf_counts(library), (GdtfCounts{2, 1})) << "one file with two types; unread files not counted";
  EXPECT_EQ(gdtf_counts_line({2, 1}), "2 fixture types in 1 files");
  EXPECT_EQ(gdtf_types_line(3), "3 fixture types");
}

TEST(GdtfContents, LoadingThenTableOrNotReadOrEmpty) {
  GdtfLibrary empty;
  GdtfLibrary samples_only;
  samples_only.not_for_this_bench = {"Sim Spot.gdtf"};
  GdtfLibrary unreadable;
  unreadable.problems.emplace_back("gdtf-unreadable", text::Args{}, "Bad.gdtf could not be read");
  GdtfLibrary others;
  others.ignored = {"a.txt"};
  // Has both a problem and, from the next line on, a profile, so it shows which of the two
  // decides.
  GdtfLibrary read = unreadable;
  read.profiles = {profile(std::nullopt)};
  // The rows fix the order of the choice. Loading comes first, even with profiles already there;
  // then any profile gives the table, despite problems. Without profiles, a problem or an ignored
  // file gives NotRead, while files set aside as not for this bench still leave the library Empty.
  const std::vector<std::tuple<bool, GdtfLibrary, GdtfContents>> cases = {
      {true, read, GdtfContents::Progress},
      {false, empty, GdtfContents::Empty},
      {false, samples_only, GdtfContents::Empty},
      {false, unreadable, GdtfContents::NotRead},
      {false, others, GdtfContents::NotRead},
      {false, read, GdtfContents::Table},
  };
  for (const auto& [loading, library, contents] : cases) EXPECT_EQ(gdtf_contents(loading, library), contents);
}

TEST(GdtfNames, JoinedAsOneListAsTheyAre) {
  // The joining word and the comma before "and" depend on the default locale, so the test sets US
  // English for itself.
  EnglishLocale english;
  EXPECT_EQ(gdtf_name_list({"a.txt"}), "a.txt");
  EXPECT_EQ(gdtf_name_list({"a", "b"}), "a and b");
  EXPECT_EQ(gdtf_name_list({"a.txt", "b.zip", "c.xml"}), "a.txt, b.zip, and c.xml");
  EXPECT_TRUE(gdtf_samples_note({"Sim A.gdtf", "Sim B.gdtf"})
                  .startsWith("Sim A.gdtf and Sim B.gdtf describe invented fixtures"));
}

TEST(GdtfAnswer, ModeByItsSourceOrTheCandidatesOrNothing) {
  EnglishLocale english;
  auto match = [](std::optional<std::string> mode, std::optional<ModeSource> source,
                  std::vector<std::string> candidates) {
    GdtfMatch m;
    m.mode = std::move(mode);
    m.mode_source = source;
    m.mode_candidates = std::move(candidates);
    return std::optional<GdtfMatch>(m);
  };
  const QString rdm_note = "the console's name for this mode";
  const QString width_note = "suggested — matched on width, not on the profile";
  const QString either = "one of these — the file does not say which";
  // A mode wins over candidates: the Width row carries "x", and it is not shown. A mode without a
  // source gets the same note as one from RDM. Candidates count only when there is no mode, and
  // without either there is no answer, just as without a match.
  const std::vector<std::pair<std::optional<GdtfMatch>, std::optional<GdtfAnswer>>> cases = {
      {std::nullopt, std::nullopt},
      {match("Standard", ModeSource::Rdm, {}), GdtfAnswer{"Standard", rdm_note}},
      {match("Standard", ModeSource::Width, {"x"}), GdtfAnswer{"Standard", width_note}},
      {match("Standard", std::nullopt, {}), GdtfAnswer{"Standard", rdm_note}},
      {match(std::nullopt, std::nullopt, {"8ch", "8ch ext"}), GdtfAnswer{"8ch or 8ch ext", either}},
      {match(std::nullopt, std::nullopt, {"A", "B", "C"}), GdtfAnswer{"A, B, or C", either}},
      {match(std::nullopt, std::nullopt, {}), std::nullopt},
  };
  for (const auto& [m, answer] : cases) EXPECT_EQ(gdtf_answer(m), answer);
}

TEST(GdtfLines, FileLineAlsoLineAndTheNotThisModelNoun) {
  EnglishLocale english;
  GdtfRef file{"/g/Spot.gdtf", "Spot", "Acme", std::string("r2")};
  EXPECT_EQ(gdtf_file_line(file), "Spot — Acme, r2");
  // Only the revision is taken away, so the second line must lose the comma along with it.
  file.revision = std::nullopt;
  EXPECT_EQ(gdtf_file_line(file), "Spot — Acme") << "no trailing comma";
  EXPECT_EQ(gdtf_also_line(file), "Also describes this model: /g/Spot.gdtf");
  // For a count of 0 the line is empty, so the sheet has nothing to say about an empty folder; 1
  // and 3 then check the singular and the plural.
  EXPECT_EQ(gdtf_not_this_model(0), "");
  EXPECT_EQ(gdtf_not_this_model(1),
            "1 fixture type in this folder, none of them this model — Manage Library… to see what is there.");
  EXPECT_TRUE(gdtf_not_this_model(3).startsWith("3 fixture types in this folder, none"));
}

TEST(GdtfSizes, TableHeightsAtTheirCapsAndColumnsAtATextScale) {
  // The height is 24 for each row plus 31, up to the cap. For the library, 11 rows give 295, while
  // 12 would give 319 and stop at 300. For the modes, 9 rows give 247 and 10 would give 271, so
  // they stop at 260.
  const std::vector<std::tuple<int, int, int>> heights = {
      {1, kGdtfLibraryTableCap, 55},  {11, kGdtfLibraryTableCap, 295}, {12, kGdtfLibraryTableCap, 300},
      {9, kGdtfModesTableCap, 247},   {10, kGdtfModesTableCap, 260},   {40, kGdtfModesTableCap, 260},
  };
  for (const auto& [rows, cap, height] : heights) EXPECT_EQ(sheet_table_height(rows, cap), height) << rows;

  // Divided by the scale of 1.5, the widths expected below are 140 to 240 for File, 112 for RDM
  // and 50 for Modes.
  const auto library = gdtf_library_columns(1.5);
  // Has to stop the test on failure, since the lines below index the columns without a check.
  ASSERT_EQ(library.size(), 6u);
  EXPECT_EQ(library[0], ColumnWidth::between(210, 360)) << "File";
  EXPECT_EQ(library[3], ColumnWidth::fixed_at(168)) << "RDM";
  EXPECT_EQ(library[5], ColumnWidth::fixed_at(75)) << "Modes";
  // At a scale of 2 the fixed widths 32, 148 and 96 stand for 16, 74 and 48. The console mode
  // column has no width to scale and stays flexible.
  const auto modes = gdtf_mode_columns(2);
  ASSERT_EQ(modes.size(), 5u);
  EXPECT_EQ(modes[0], ColumnWidth::fixed_at(32)) << "Current";
  EXPECT_EQ(modes[1], ColumnWidth::fixed_at(148)) << "Personality";
  EXPECT_EQ(modes[2], ColumnWidth::flexible()) << "Console mode";
  EXPECT_EQ(modes[3], ColumnWidth::fixed_at(96)) << "Slots";
}

}  // namespace gdtf_texts_test
}  // namespace veltrix::ui
