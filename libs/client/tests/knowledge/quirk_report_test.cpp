/*
 * Checks the questions asked of a quirk report: whether it has quirks, which finding ids they
 * contradict, how its identity notes divide, and which lifetime counter a name selects. Small
 * builders supply sentences and quirks with filler wording, so the tests turn on ids, kinds and
 * list positions. The answers are computed from the report's plain fields, and each test fills
 * just the fields its question concerns.
 */
#include "veltrix/client/knowledge/quirk_report.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace quirk_report_test {

namespace quirks = knowledge::quirks;
namespace lifetime = knowledge::lifetime;
using text::Sentence;

Sentence sentence(std::string id) {
  return Sentence(id, {}, "text of " + id);
}

// Every quirk gets the same sentence and source, leaving the kind and the contradicted ids as the
// parts that differ between quirks.
quirks::KnownQuirk quirk(std::string kind, std::vector<std::string> contradicts) {
  return {std::move(kind), sentence("quirk-unknown"), "curator", std::move(contradicts)};
}

TEST(QuirkReport, EmptyCountsQuirksOnly) {
  quirks::QuirkReport with_quirk;
  // The one report with an entry in its quirks list. The three below each fill a different field,
  // and must still count as empty.
  with_quirk.quirks.push_back(quirk("footprint-stuck", {}));
  quirks::QuirkReport identity_only;
  identity_only.identity = quirks::IdentityNote{"Acme Beam", false, true, {}};
  quirks::QuirkReport lifetime_only;
  lifetime_only.lifetime = lifetime::Lifetime{{{"lamp_hours", 10, 20}}, {}};
  quirks::QuirkReport identify_only;
  identify_only.identify = quirks::IdentifyQuirk{true, false, sentence("quirk-identify-reading")};
  struct Case {
    const char* name;
    // Points at the local reports above, which must outlive the loop over the table.
    const quirks::QuirkReport* report;
    bool empty;
  };
  const quirks::QuirkReport none;
  const Case cases[] = {{"none", &none, true},
                        {"identity note only", &identity_only, true},
                        {"lifetime only", &lifetime_only, true},
                        {"identify reading only", &identify_only, true},
                        {"one quirk", &with_quirk, false}};
  for (const auto& c : cases) EXPECT_EQ(is_empty(*c.report), c.empty) << c.name;
}

TEST(QuirkReport, ContradictsEachIdOnceAndQuirkIdIsItsKind) {
  quirks::QuirkReport report;
  // Five mentions of two ids: both quirks name each id, and the second names "config-x" twice. The
  // set must come out with two members.
  report.quirks = {quirk("footprint-stuck", {"config-footprint-disagrees", "config-x"}),
                   quirk("some-new-kind", {"config-footprint-disagrees", "config-x", "config-x"})};
  EXPECT_EQ(contradicts(report),
            (std::set<std::string, std::less<>>{"config-footprint-disagrees", "config-x"}));
  EXPECT_TRUE(contradicts(quirks::QuirkReport{}).empty());
  EXPECT_EQ(id(report.quirks[1]), "some-new-kind");
}

TEST(QuirkReport, IdentityNoteSplitsOnTheModelFileNote) {
  struct Case {
    std::vector<std::string> notes;
    std::optional<std::size_t> model_file;  // index into notes
    std::vector<std::size_t> further;
  };
  // The first model-file note is taken out and the other kinds keep their order. With four notes,
  // index 1 is the model-file note, the further ones are 0 and 3, and index 2 is dropped.
  const Case cases[] = {
      {{"identity-model-file", "identity-unregistered"}, 0, {1}},
      {{"identity-unregistered"}, std::nullopt, {0}},
      // A second model-file note is in neither.
      {{"identity-placeholder-model", "identity-model-file", "identity-model-file",
        "identity-unregistered"},
       1,
       {0, 3}},
      {{}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    quirks::IdentityNote note;
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      // The index serves as the text, so two notes with the same id still have different texts.
      note.notes.emplace_back(c.notes[i], text::Args{}, std::to_string(i));
    }
    const auto first = model_file_note(note);
    EXPECT_EQ(first.has_value(), c.model_file.has_value());
    // The expectation above does not end the test on a mismatch, so both sides are checked before
    // either is dereferenced.
    if (first && c.model_file) {
      EXPECT_EQ(*first, note.notes[*c.model_file]);
    }
    std::vector<Sentence> further;
    for (const std::size_t i : c.further) further.push_back(note.notes[i]);
    EXPECT_EQ(further_notes(note), further);
  }
}

TEST(QuirkReport, LifetimeCounterByExactName) {
  lifetime::Lifetime life;
  // The last number in each counter is the lifetime that the table expects. "lamp_hours" appears
  // twice, and the first entry wins: 800, not 2.
  life.counters = {{"device_hours", 100, 5000}, {"lamp_hours", 7, 800}, {"lamp_hours", 1, 2}};
  struct Case {
    std::string_view name;
    std::optional<std::uint32_t> lifetime;
  };
  // Names match by exact spelling, so "Lamp_hours" finds nothing, and neither does an empty name.
  const Case cases[] = {{"lamp_hours", 800},  // the first of two
                        {"device_hours", 5000},
                        {"Lamp_hours", std::nullopt},
                        {"power_cycles", std::nullopt},
                        {"", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = counter(life, c.name);
    // Must stop on a mismatch: with a counter found where none was expected, the comparison below
    // would be against an empty optional.
    ASSERT_EQ(found.has_value(), c.lifetime.has_value());
    if (found) {
      EXPECT_EQ(found->lifetime, c.lifetime);
    }
  }
}

}  // namespace quirk_report_test
}  // namespace veltrix::client
