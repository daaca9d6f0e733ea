/*
 * Builds small parameter exports and checks what follows from them: whether there is anything to
 * offer, whether it may be proposed, under which key, and under which file name. One builder makes
 * each export from four switches, and the later tests overwrite the fields they care about. The
 * file name test covers both names made from the manufacturer's text and the fallback to its id.
 */
#include "veltrix/client/knowledge/pid_export.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace pid_export_test {

namespace export_ = knowledge::export_;
using text::Sentence;

findings::manufacturer_pids::PidEntry entry(std::uint16_t pid, std::string name) {
  findings::manufacturer_pids::PidEntry e;
  e.pid = pid;
  e.name = std::move(name);
  return e;
}

// Each flag puts one item in its own list, so a row of four booleans fully describes an export for
// the state table. The id is set on the export and on the file inside it; later tests change only
// the outer one.
export_::PidExport capture(bool entries, bool wanted, bool problem, bool warning) {
  export_::PidExport e;
  e.manufacturer_id = 0x7FF1;
  e.model = "Beam 7, software 1.0";
  e.file.manufacturer_id = 0x7FF1;
  e.file.manufacturer = "Acme";
  if (entries) e.file.pids.push_back(entry(0x8001, "FAN_MODE"));
  if (wanted) e.file.wanted.push_back(0x8002);
  if (problem)
    e.problems.emplace_back("validate-prototyping-block", text::Args{}, "p");
  if (warning) e.warnings.emplace_back("validate-brand-mismatch", text::Args{}, "w");
  e.known = {0x8003};  // known parameters never count
  return e;
}

TEST(PidExport, EmptyProposableQuestionsOnly) {
  struct Case {
    const char* name;
    export_::PidExport e;
    bool empty, proposable, questions_only;
  };
  // Empty means no entries and no wanted parameters, even if a problem is present. Proposable
  // means not empty and without problems. Questions only means wanted parameters and no entries,
  // and a problem does not change that: the fourth row is questions only yet not proposable. A
  // warning changes none of the three.
  const Case cases[] = {
      {"nothing to say", capture(false, false, false, false), true, false, false},
      {"nothing, with a problem", capture(false, false, true, false), true, false, false},
      {"questions only", capture(false, true, false, false), false, true, true},
      {"questions with a problem", capture(false, true, true, false), false, false, true},
      {"entries", capture(true, false, false, false), false, true, false},
      {"entries and questions", capture(true, true, false, false), false, true, false},
      {"entries with a problem", capture(true, false, true, false), false, false, false},
      {"entries with a warning", capture(true, false, false, true), false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_empty(c.e), c.empty);
    EXPECT_EQ(is_proposable(c.e), c.proposable);
    EXPECT_EQ(is_questions_only(c.e), c.questions_only);
  }
}

TEST(PidExport, OfferKeyAndEntryId) {
  auto e = capture(true, false, false, false);
  EXPECT_EQ(offer_key(e), "7FF1:Beam 7, software 1.0");
  // The id is padded to four upper-case hex digits, and the colon stays when the model is empty,
  // so the key keeps its shape.
  e.manufacturer_id = 0x00A1;
  e.model = "";
  EXPECT_EQ(offer_key(e), "00A1:");
  EXPECT_EQ(id(e.file.pids[0]), "0x8001");
  EXPECT_EQ(id(entry(0x000a, "X")), "0x000A");
}

TEST(PidExport, SuggestedFileName) {
  struct Case {
    std::string manufacturer;
    std::uint16_t id;
    std::string name;
  };
  // Letters are lower-cased, each run of other characters becomes one hyphen, and hyphens at the
  // ends go: "Acme Lighting s.r.o." gives "acme-lighting-s-r-o". Letters outside ASCII stay. If
  // nothing is left, or the result is a Windows device name, or the text starts with "0x", the id
  // in four lower-case hex digits is used instead. Slashes and dots never reach the stem, so
  // "../../etc/passwd" cannot name another folder.
  const Case cases[] = {
      {"Acme Lighting s.r.o.", 0x1234, "acme-lighting-s-r-o.json"},
      {"Con", 0x00A1, "00a1.json"},  // a device name
      {"Com1", 0x00A1, "00a1.json"},
      {"Con Lighting", 0x00A1, "con-lighting.json"},
      {"0x7FF1 (unregistered here)", 32753, "7ff1.json"},
      {"0X7FF1", 32753, "0x7ff1.json"},  // only a lower-case "0x" is the stand-in
      {"+++ ///", 0xBEEF, "beef.json"},
      {"", 0, "0000.json"},
      {"  Élan   Licht--AG  ", 1, "élan-licht-ag.json"},
      {"STRASSE Straße", 1, "strasse-straße.json"},
      {"\u5149\u6e90 Light", 1, "\u5149\u6e90-light.json"},
      {"../../etc/passwd", 1, "etc-passwd.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manufacturer);
    auto e = capture(true, false, false, false);
    e.file.manufacturer = c.manufacturer;
    // The fallback name comes from this outer id; the file's own id stays 0x7FF1 in every row.
    e.manufacturer_id = c.id;
    EXPECT_EQ(suggested_file_name(e), c.name);
  }
}

}  // namespace pid_export_test
}  // namespace veltrix::client
