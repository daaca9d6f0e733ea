#include "line/pair_slot_texts.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "line/line_parts.hpp"
#include "veltrix/findings/line/texts.hpp"

namespace veltrix::findings::line {
namespace pair_slot_texts_test {

using snapshot::DiagnosticSnapshot;
const text::Locale kEn;

// A unit on a few slots near the line's start, with a root range or none and
// up to five modules, numbered in turn or with gaps: pairs of such units
// overlap on one range or on several, their modules consecutive or not.
DiagnosticSnapshot random_unit(std::mt19937& random, std::uint32_t device) {
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  DiagnosticSnapshot s;
  s.uid = rdm::Uid{0x7FF1, device};
  s.identity.uid = s.uid;
  s.identity.info.model_id = static_cast<std::uint16_t>(pick(1, 2));
  s.identity.model_description = rdm::pid::text::Text{pick(0, 1) ? "Par" : "Rack", std::nullopt};
  s.config.personality = static_cast<std::uint8_t>(pick(1, 2));
  if (pick(0, 2) != 0) {
    s.config.start_address = static_cast<std::uint16_t>(pick(1, 12));
    s.config.footprint = static_cast<std::uint16_t>(pick(1, 14));
  } else {
    s.config.start_address = 0xFFFF;
  }
  const int modules = pick(0, 5);
  std::uint16_t number = 0;
  for (int n = 0; n < modules; ++n) {
    number = static_cast<std::uint16_t>(number + (pick(0, 3) == 0 ? 2 : 1));
    snapshot::SubDeviceReport module;
    module.number = number;
    module.config.start_address = static_cast<std::uint16_t>(pick(0, 3) == 0 ? pick(1, 16) : number);
    module.config.footprint = static_cast<std::uint16_t>(pick(1, 3));
    s.sub_devices.push_back(module);
  }
  return s;
}

// Every overlapping pair of seeded lines worded with the slot texts kept
// across the pairs of every line, against the same pair worded anew: byte for
// byte the same finding, its text included. The shapes repeat across the
// pairs, so most are taken from what was kept (a line's own store as well),
// and the store kept across the lines reaches its bound, is let go and
// filled again. The pair worded anew is, in turn, the finding the pair's
// message makes with its arguments chained one by one, as it was made before
// its arguments were put in place in their order.
TEST(PairSlotTextsKept, WordPairsAsWordedAnew) {
  std::set<std::string> kinds;
  std::size_t pairs = 0;
  std::size_t most_shapes = 0;
  parts::PairSlotTextsKept across;  // kept over every line, past its bound
  bool let_go = false;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<DiagnosticSnapshot> units;
    for (std::uint32_t device = 1; device <= 32; ++device) units.push_back(random_unit(random, device));
    std::vector<const DiagnosticSnapshot*> line;
    for (const DiagnosticSnapshot& unit : units) line.push_back(&unit);
    std::vector<std::vector<Range>> ranges(line.size());
    for (std::size_t p = 0; p < line.size(); ++p) parts::unit_ranges(p, *line[p], ranges[p]);
    parts::PairSlotTextsKept kept;
    for (std::size_t low = 0; low < line.size(); ++low) {
      for (std::size_t high = low + 1; high < line.size(); ++high) {
        std::vector<parts::Overlap> records;
        for (const Range& x : ranges[low])
          for (const Range& y : ranges[high])
            if (auto shared = parts::overlap(x, y)) records.push_back(*shared);
        if (records.empty()) continue;
        const parts::Pair pair{low, high};
        const LineFinding anew = parts::pair_finding(line, pair, records, kEn);
        const std::size_t held = across.shapes();
        ASSERT_EQ(parts::pair_finding(line, pair, records, kEn, nullptr, nullptr, &across), anew)
            << "units " << low << " and " << high << ": " << anew.finding.text;
        let_go = let_go || across.shapes() < held;
        // Its arguments put in place one after another make the finding the
        // pair's message makes, chained argument by argument as it was.
        const bool same = parts::identical(records);
        const DiagnosticSnapshot& a = *line[low];
        const DiagnosticSnapshot& b = *line[high];
        const bool setup = same && a.uid.manufacturer_id == b.uid.manufacturer_id &&
                           a.identity.info.model_id == b.identity.info.model_id &&
                           a.config.personality == b.config.personality;
        const parts::PairSlotTexts worded = parts::pair_slot_texts(records);
        const assess::Finding chained(same && setup ? assess::Severity::Ok : assess::Severity::Warning,
                                      text::Message(same ? "line-address-shared" : "line-address-overlap")
                                          .arg("a", unit_text(a))
                                          .arg("b", unit_text(b))
                                          .arg("a_slots", worded.a_slots)
                                          .arg("b_slots", worded.b_slots)
                                          .arg("shared", worded.shared)
                                          .arg("same_setup", setup),
                                      kEn);
        EXPECT_EQ(anew.finding, chained) << "units " << low << " and " << high;
        EXPECT_EQ(anew.uids, (std::vector<rdm::Uid>{a.uid, b.uid}));
        const parts::PairSlotTexts& texts = kept.of(records);
        EXPECT_EQ(texts.a_slots + "|" + texts.b_slots + "|" + texts.shared,
                  anew.finding.args.at("a_slots").as_text() + "|" + anew.finding.args.at("b_slots").as_text() + "|" +
                      anew.finding.args.at("shared").as_text());
        kinds.insert(texts.a_slots.substr(0, texts.a_slots.find(' ')));
        kinds.insert(texts.shared.find(',') != std::string::npos ? "runs" : "run");
        ++pairs;
      }
    }
    most_shapes = std::max(most_shapes, kept.shapes());
    EXPECT_LE(across.shapes(), parts::PairSlotTextsKept::kMostShapes);
  }
  // The lines reach every form of the slot texts, with many pairs to a shape.
  EXPECT_EQ(kinds, (std::set<std::string>{"modules", "module", "slots", "run", "runs"}));
  EXPECT_GT(pairs, 8 * most_shapes);
  EXPECT_TRUE(let_go) << "the store kept across lines reached its bound";
}

// A sentence learnt from its message rendered with marks for the two names
// is joined around the names given, each where its mark stood, as often as
// it stood there; one whose join is not the sentence rendered with the
// names (a message that reads a name, not only shows it) is rendered each
// time instead.
TEST(PairSentence, JoinedWhereTheMarksStood) {
  struct Case {
    const char* name;
    std::string rendered, a, b, said;
    bool joined;
    std::string joined_for_cd;  // with the names "C" and "DD", when joined
  };
  const std::vector<Case> cases{
      {"both once", "<a> and <b> overlap.", "A", "B", "A and B overlap.", true, "C and DD overlap."},
      {"the higher first", "<b> before <a>", "A", "B", "B before A", true, "DD before C"},
      {"one twice, at the ends", "<a>-<b>-<a>", "A", "B", "A-B-A", true, "C-DD-C"},
      {"neither", "no names", "A", "B", "no names", true, "no names"},
      {"a name read", "<a> and <b>", "A", "B", "A or B", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts::PairSentence sentence;
    sentence.learn(c.rendered, "<a>", "<b>", c.a, c.b, c.said);
    EXPECT_EQ(sentence.state == parts::PairSentence::State::Joined, c.joined);
    if (c.joined) {
      EXPECT_EQ(sentence.join(c.a, c.b), c.said);
      EXPECT_EQ(sentence.join("C", "DD"), c.joined_for_cd);
    }
  }
}

}  // namespace pair_slot_texts_test
}  // namespace veltrix::findings::line
