// The rig sidebar's rules as tables: the query, matching, which groups
// show and open, what a universe header says, and its look read back from
// the row's text as the delegate draws it.

#include <gtest/gtest.h>

#include <random>

#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"
#include "veltrix/ui/rig/locale_text.hpp"

namespace veltrix::ui {
namespace rig_sidebar_rules_test {

using findings::assess::Severity;

// "Spaces" takes in the no-break space and the em space, but not the line break, which stays at
// the front of the query. A space between words is kept too.
TEST(RigSidebarRules, TheQueryIsTrimmedOfSpacesAndTabsOnly) {
  EXPECT_EQ(query_of("  abc\t"), "abc");
  EXPECT_EQ(query_of(QStringLiteral(" \u00A0\u2003 ")), "");
  EXPECT_EQ(query_of("\nabc"), "\nabc");
  EXPECT_EQ(query_of("a b"), "a b");
}

// The query must lie within one text. "wash par" fails although "ABC Wash" and "Par 64" follow one
// another, because the texts are not joined. "017" is found in the slot range alone, while "012"
// occurs in both the UID and the range.
TEST(RigSidebarRules, AUnitMatchesWhenAnyOfItsTextsContainsTheQueryInAnyCase) {
  // title, label, model, UID, slot range
  const std::vector<QString> unit{"Acme DMX Par", "ABC Wash", "Par 64", "02A0:00000012", "012–017"};
  struct Case {
    QString query;
    bool match;
  };
  for (const Case& c : std::vector<Case>{{"", true},
                                         {"dm", true},
                                         {"abc", true},
                                         {"02a0:", true},
                                         {"012", true},
                                         {"5", false},
                                         {"017", true},
                                         {"wash par", false},
                                         {"PAR 64", true}}) {
    SCOPED_TRACE(c.query.toStdString());
    EXPECT_EQ(matches_text(unit, c.query), c.match);
  }
  // Needs full case folding: "ß" becomes "ss", one character matching two, which a comparison
  // character by character would miss. Accents are not folded away.
  EXPECT_TRUE(contains_ignoring_case(QStringLiteral("Straße"), QStringLiteral("STRASSE")));
  EXPECT_FALSE(contains_ignoring_case(QStringLiteral("Café"), QStringLiteral("cafe"))) << "diacritics count";
}

TEST(RigSidebarRules, GroupsShowAndOpenAsTheFilterSays) {
  // `any_unit` says whether a unit passes the filter, and the filter is the typed text followed by
  // the problems-only switch. Problems keep a group without units in view just when no text is
  // typed: with 2 problems, {"", true} shows it and {"dm", true} hides it.
  struct Case {
    bool any_unit;
    RigFilter filter;
    std::size_t problems;
    bool shown;
  };
  const std::vector<Case> cases{
      {false, {"", false}, 0, true},     // an empty universe shows its header
      {true, {"dm", false}, 0, true},
      {false, {"dm", false}, 3, false},  // a typed text that matches no unit hides everything
      {false, {"", true}, 2, true},      // problems only: its error, twins or findings keep it
      {false, {"", true}, 0, false},
      {false, {"dm", true}, 2, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shows_group(cases[i].any_unit, cases[i].filter, cases[i].problems), cases[i].shown);
  }
  // The universes stored as open. They decide while no filter is set, so 2 is open and 3 is
  // closed; either kind of filter, text or problems only, opens 3 as well.
  const std::set<std::uint16_t> stored{2};
  EXPECT_TRUE(expanded({"", false}, stored, 2));
  EXPECT_FALSE(expanded({"", false}, stored, 3));
  EXPECT_TRUE(expanded({"x", false}, stored, 3)) << "every shown group is open while filtering";
  EXPECT_TRUE(expanded({"", true}, stored, 3));
}

TEST(RigSidebarRules, TheHeaderCountsChosenUnitsProblemsAndTheWatch) {
  // Filled by position, so a field added or moved in the struct shifts the values here, and
  // neighbours of the same type would do so without a compile error.
  UniverseHeaderFacts all{3, 12, 12, 0, false, Severity::Ok, std::string("Node A"), "0:0:3", false, false};
  UniverseHeaderLook look = universe_header_look(all);
  EXPECT_EQ(look.title, "Universe 3");
  EXPECT_EQ(look.counts, "12 units");
  EXPECT_TRUE(look.counts_tooltip.isEmpty());
  EXPECT_TRUE(look.problems.isEmpty());
  EXPECT_EQ(look.where, "Node A");
  EXPECT_EQ(look.dot, Severity::Ok);
  EXPECT_TRUE(look.watch_symbol.isEmpty());

  // Changes several facts at once, each showing in a different part of the look: 9 of 12 chosen
  // replaces the unit count, and without a node name the port address says where the universe is.
  UniverseHeaderFacts some = all;
  some.chosen = 9;
  some.problems = 2;
  some.node.reset();
  some.error = true;
  some.watched = true;
  look = universe_header_look(some);
  EXPECT_EQ(look.counts, "9 of 12 chosen");
  // The singular forms, checked on looks of their own. `look` still belongs to `some`, and the
  // checks after these go on with it.
  UniverseHeaderFacts one = all;
  one.total = one.chosen = 1;
  one.problems = 1;
  EXPECT_EQ(universe_header_look(one).counts, "1 unit");
  EXPECT_EQ(universe_header_look(one).problems, "1 problem");
  EXPECT_EQ(look.counts_tooltip,
            "The bench talks only to the units chosen. Choose units by right-clicking them, or this universe's header.");
  EXPECT_EQ(look.problems, "2 problems");
  EXPECT_EQ(look.where, "0:0:3");
  // The rollup copied from `all` is still Ok, so the error is what sets this dot.
  EXPECT_EQ(look.dot, Severity::Error) << "an unread universe shows the error dot whatever its units say";
  EXPECT_EQ(look.watch_symbol, "waveform.path.ecg");
  EXPECT_EQ(look.watch_accessible, "The whole universe is being watched");

  // Silence changes the symbol and the accessible text but leaves the tooltip alone, so a screen
  // reader is told of the silent unit in words where the eye gets the triangle.
  some.silent = true;
  look = universe_header_look(some);
  EXPECT_EQ(look.watch_symbol, "exclamationmark.triangle.fill");
  EXPECT_EQ(look.watch_tooltip, "The whole universe is being watched");
  EXPECT_EQ(look.watch_accessible, "The whole universe is being watched, and a unit is not answering");

  UniverseHeaderFacts quiet = all;
  quiet.rollup.reset();
  EXPECT_FALSE(universe_header_look(quiet).dot) << "nothing contributes: no dot";
}

// The delegate draws a header from its row's text: every look the rules
// make reads back as it was, over seeded facts; a text no look writes reads as none.
TEST(RigSidebarRules, AHeaderLookReadsBackFromItsRowText) {
  // A fixed seed makes a failing round come back on the next run. Taking the remainder directly,
  // rather than using a standard distribution, gives the same facts with every standard library.
  std::mt19937 random(20261231);
  // Gives 0 to n - 1, so n must be above zero.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 500; ++round) {
    UniverseHeaderFacts facts;
    facts.universe = static_cast<std::uint16_t>(pick(32768));
    facts.total = static_cast<std::size_t>(pick(1200));
    // Keeps chosen within total: for 12 units the pick is from 0 to 12, both ends included.
    facts.chosen = facts.total == 0 ? 0 : static_cast<std::size_t>(pick(static_cast<int>(facts.total) + 1));
    facts.problems = static_cast<std::size_t>(pick(4) == 0 ? 0 : pick(2000));
    facts.error = pick(5) == 0;
    if (pick(4) != 0) facts.rollup = static_cast<Severity>(pick(4));
    // Half the names carry a dot and a comma, punctuation a reader splitting the text on such
    // signs would trip over.
    if (pick(2) == 0) facts.node = "Node " + std::to_string(pick(99)) + (pick(2) == 0 ? " · Rack, left" : "");
    facts.port_address = "0:" + std::to_string(pick(16)) + ":" + std::to_string(pick(16));
    facts.watched = pick(3) == 0;
    // A universe is silent only while watched, so no round asks for a look of silence without a
    // watch.
    facts.silent = facts.watched && pick(2) == 0;
    const UniverseHeaderLook look = universe_header_look(facts);
    const QString text = universe_header_look_text(look);
    const auto read = universe_header_look_of_text(text);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(read) << text.toStdString();
    EXPECT_EQ(*read, look) << text.toStdString();
  }
  EXPECT_FALSE(universe_header_look_of_text(QString()));
  EXPECT_FALSE(universe_header_look_of_text(QStringLiteral("a unit's look")));
  // The control character that separates the fields. Eleven fields are the right number, so the
  // first text is refused for its content, "x" being no severity; the second is refused for its
  // twelfth field.
  const QString cut(QChar(u'\x1f'));
  EXPECT_FALSE(universe_header_look_of_text(QStringList(11, QStringLiteral("x")).join(cut))) << "no severity";
  EXPECT_FALSE(universe_header_look_of_text(QStringList(12, QString()).join(cut))) << "a field too many";
}

}  // namespace rig_sidebar_rules_test
}  // namespace veltrix::ui
