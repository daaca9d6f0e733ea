// The connect dialog's rules as tables: typed universes, the Connect
// button, the universes a rig connect asks for, the address and the kind.

#include <gtest/gtest.h>

#include "veltrix/ui/connect/connect_rules.hpp"

namespace veltrix::ui {
namespace connect_rules_test {

// Only commas and spaces split the text, and a piece that isn't a whole number from end to end is
// dropped without spoiling its neighbours. Typed order and repeats survive here; rig_universes
// sorts and merges them later.
TEST(ConnectRules, OtherUniversesReadsCommaAndSpaceSeparatedWholeNumbers) {
  struct Case {
    std::string typed;
    std::vector<std::int64_t> read;
  };
  // "1.5 x 7" splits into three pieces and only 7 reads, while "5\t6" stays one piece and gives
  // nothing. One past the largest 64-bit value is dropped, not clamped. -1 and 32768 pass, as
  // Art-Net's range isn't checked at this step.
  const std::vector<Case> cases{
      {"", {}},
      {"5, 6", {5, 6}},
      {"5,6", {5, 6}},
      {"5 6", {5, 6}},
      {"5,,6", {5, 6}},
      {"6 5 5", {6, 5, 5}},
      {"5-7", {}},
      {"5;6", {}},
      {"5\t6", {}},
      {"5\n6", {}},
      {"+5", {5}},
      {"-1", {-1}},
      {"0, 32768", {0, 32768}},
      {"1.5 x 7", {7}},
      {"+", {}},
      {"--1", {}},
      {"9223372036854775807", {9223372036854775807}},
      {"9223372036854775808", {}},
      {"-9223372036854775808", {INT64_MIN}},
      {" ,7, ", {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(other_universes(c.typed), c.read);
  }
}

TEST(ConnectRules, ConnectIsEnabledByATickATypedNumberOrASelectedPort) {
  struct Case {
    ConnectKind kind;
    std::set<std::int64_t> chosen;
    std::vector<std::int64_t> others;
    bool port;
    bool can;
  };
  // Each kind looks at its own inputs: a selected port doesn't enable Art-Net, and ticks or typed
  // numbers don't enable the widget.
  const std::vector<Case> cases{
      {ConnectKind::Artnet, {}, {}, true, false},   {ConnectKind::Artnet, {1}, {}, false, true},
      {ConnectKind::Artnet, {}, {7}, false, true},  {ConnectKind::Widget, {1}, {7}, false, false},
      {ConnectKind::Widget, {}, {}, true, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(can_connect(c.kind, c.chosen, c.others, c.port), c.can);
  }
}

// An empty result stands for every universe, so it must not be read as none.
TEST(ConnectRules, TheRigAsksForEveryUniverseOnlyWhenTheOfferIsTakenAsIs) {
  struct Case {
    std::set<std::int64_t> chosen, offered;
    std::vector<std::int64_t> others;
    std::vector<std::int64_t> asked;
  };
  // Ticking 1, 2 and 3 of an offered 1, 2 and 3 asks for {}, but typing 7 as well makes the list
  // explicit: 1, 2, 3, 7. Typed 6 5 5 comes out as 5, 6.
  const std::vector<Case> cases{
      {{1, 2, 3}, {1, 2, 3}, {}, {}},
      {{1, 3}, {1, 2, 3}, {}, {1, 3}},
      {{3, 1, 2}, {1, 2, 3}, {7}, {1, 2, 3, 7}},
      {{}, {}, {6, 5, 5}, {5, 6}},
      {{}, {}, {-1}, {-1}},
      {{2}, {}, {}, {2}},  // a port with RDM off ticked by hand
      {{}, {}, {}, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rig_universes(cases[i].chosen, cases[i].offered, cases[i].others), cases[i].asked);
  }
}

TEST(ConnectRules, TheAddressIsTrimmedOfSpacesAndTabsOnly) {
  EXPECT_EQ(node_address("  2.0.0.10 "), "2.0.0.10");
  EXPECT_EQ(node_address("\t10.0.0.1\t"), "10.0.0.1");
  // A blank address becomes no address, which the dialog polls as a question to every network.
  EXPECT_EQ(node_address(" \t "), std::nullopt);
  EXPECT_EQ(node_address(""), std::nullopt);
  EXPECT_EQ(node_address("2.0.0.10\n"), "2.0.0.10\n");
}

TEST(ConnectRules, AStoredKindReadsOnlyAsARawValue) {
  EXPECT_EQ(connect_kind("widget"), ConnectKind::Widget);
  EXPECT_EQ(connect_kind("artnet"), ConnectKind::Artnet);
  // Matching is case-sensitive, and an unknown value gives nullopt instead of a default kind.
  EXPECT_EQ(connect_kind("Artnet"), std::nullopt);
  EXPECT_EQ(connect_kind(""), std::nullopt);
  EXPECT_EQ(picker_label(ConnectKind::Widget), "USB Widget");
  EXPECT_EQ(picker_label(ConnectKind::Artnet), "Art-Net Rig");
}

}  // namespace connect_rules_test
}  // namespace veltrix::ui
