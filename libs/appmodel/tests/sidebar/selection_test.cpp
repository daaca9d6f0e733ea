// The sidebar's rows and selection: the row ids, what selecting each does,
// and the titles of unit rows.

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/session/pid_library.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace selection_test {

// Each test builds its own ModelServicesForTest and AppModel, plants the starting state through
// TestAccess, makes one call on the model and compares the getters. The table-driven tests do this
// once per row, so nothing a row opens or selects reaches the next. Four pieces of state matter
// together: the selected universe, the line flag, the selected uid and the set of open universes.
// The unit title tests need no model, since title() and subtitle() work on a Fixture alone.
struct Selecting {
  const char* name;
  std::optional<std::string> id;
  // expected afterwards
  std::optional<std::uint16_t> universe;
  bool shows_line;
  std::optional<std::string> uid;
  // The whole set is compared, not just the universe in question, so a row opened by mistake fails
  // the case too.
  std::set<std::uint16_t> expanded;
};

// An id counts as a universe only when everything after "universe:" reads as a number:
// "universe:+7" gives 7, while "universe:4a" is not cut down to 4 but kept whole as a uid. A uid
// needs no matching unit to be selected; a matching one also opens its universe, which is why
// "7FF0:00000001" gives {5} and "7FF0:00000099" gives {}.
TEST(Sidebar, SelectingARowById) {
  // Before each: universe 3 selected with the line row shown, unit "7FF0:00000001" on universe 5.
  const std::vector<Selecting> cases = {
      {"a universe row", "universe:12", 12, true, std::nullopt, {12}},
      {"a signed universe row", "universe:+7", 7, true, std::nullopt, {7}},
      {"the whole line", "line", 3, true, std::nullopt, {}},
      {"no row", std::nullopt, 3, true, std::nullopt, {}},
      {"a unit of a universe", "7FF0:00000001", std::nullopt, false, "7FF0:00000001", {5}},
      {"a unit with no row", "7FF0:00000099", std::nullopt, false, "7FF0:00000099", {}},
      {"universe: alone is a unit's id", "universe:", std::nullopt, false, "universe:", {}},
      {"universe: and a letter", "universe:x", std::nullopt, false, "universe:x", {}},
      {"universe: and a trailing letter", "universe:4a", std::nullopt, false, "universe:4a", {}},
  };
  for (const Selecting& c : cases) {
    SCOPED_TRACE(c.name);
    ModelServicesForTest test;
    AppModel model(test.services());
    TestAccess::set_fixtures(model, {Fixture{"7FF0:00000001", std::nullopt, 5}});
    // Universe and line row are both set beforehand so that the unit cases have to clear both.
    // Number 3 appears in none of the ids, so a 3 afterwards means the universe was left as it
    // stood.
    TestAccess::set_selected_universe(model, 3);
    TestAccess::set_shows_line(model, true);
    model.select_sidebar(c.id);
    EXPECT_EQ(model.selected_universe(), c.universe);
    EXPECT_EQ(model.shows_line(), c.shows_line);
    EXPECT_EQ(model.selected_uid(), c.uid);
    EXPECT_EQ(model.expanded_universes(), c.expanded);
    EXPECT_FALSE(model.busy()) << "no client: nothing is read";
  }
}

// The fields are planted one after the other, from the weakest to the strongest: the uid answers
// while it stands alone, the line row hides the uid, and a universe hides the line row.
TEST(Sidebar, TheSelectionsId) {
  ModelServicesForTest test;
  AppModel model(test.services());
  EXPECT_EQ(model.sidebar_selection(), std::nullopt);
  TestAccess::set_selected_uid(model, std::string("7FF0:00000001"));
  EXPECT_EQ(model.sidebar_selection(), "7FF0:00000001");
  TestAccess::set_shows_line(model, true);
  EXPECT_EQ(model.sidebar_selection(), "line");
  TestAccess::set_selected_universe(model, 2);
  EXPECT_EQ(model.sidebar_selection(), "universe:2") << "the universe wins over the line row";
  UniverseLine two;
  two.universe = 2;
  two.port_address = "0:0:2";
  TestAccess::set_universes(model, {two});
  ASSERT_TRUE(model.selected_line());
  EXPECT_EQ(model.selected_line()->port_address, "0:0:2");
  // The only line planted is that of universe 2, so with 9 selected the lookup finds nothing. A
  // selected universe therefore does not promise a selected line, and callers must test the result
  // before using it.
  TestAccess::set_selected_universe(model, 9);
  EXPECT_FALSE(model.selected_line());
}

// The signal goes with a change of the set, not with the call. Closing 4 turns {1, 4} into {1} and
// is told once; opening 1 again leaves {1, 4} and is not told.
TEST(Sidebar, OpeningAndClosingAUniverseRow) {
  struct Turn {
    const char* name;
    std::uint16_t universe;
    bool open;
    std::set<std::uint16_t> expanded;
    bool told;
  };
  // Before each: universes 1 and 4 open.
  const std::vector<Turn> turns = {
      {"another one opened", 2, true, {1, 2, 4}, true},
      {"an open one closed", 4, false, {1}, true},
      {"an open one opened again", 1, true, {1, 4}, false},
      {"a closed one closed", 3, false, {1, 4}, false},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.name);
    ModelServicesForTest test;
    AppModel model(test.services());
    TestAccess::set_expanded_universes(model, {1, 4});
    int told = 0;
    // Connected only after the starting set is planted, so told counts nothing but what
    // expand_universe sends.
    QObject::connect(&model, &AppModel::expanded_universes_changed, [&told] { ++told; });
    model.expand_universe(turn.universe, turn.open);
    EXPECT_EQ(model.expanded_universes(), turn.expanded);
    EXPECT_EQ(told, turn.told ? 1 : 0);
    EXPECT_EQ(model.selected_universe(), std::nullopt) << "opening a row selects nothing";
  }
}

// Unlike the id test above, this goes through select_line itself, which has to drop the uid as
// well as raise the flag.
TEST(Sidebar, TheLineRowShowsTheLineAndNoUnit) {
  ModelServicesForTest test;
  AppModel model(test.services());
  TestAccess::set_selected_uid(model, std::string("7FF0:00000001"));
  model.select_line();
  EXPECT_TRUE(model.shows_line());
  EXPECT_EQ(model.selected_uid(), std::nullopt);
  EXPECT_EQ(model.sidebar_selection(), "line");
}

// Builds just the part of an identity the titles read. The uid must be well formed, because the
// parse result is dereferenced without a check.
rdm::DeviceIdentity identity(const std::string& uid, std::optional<std::string> maker,
                             std::optional<std::string> model, std::optional<std::string> label) {
  // Keeps a missing text and an empty one apart: nullopt stays nullopt, while "" becomes a Text
  // holding an empty string. The empty label case depends on that difference.
  auto text = [](const std::optional<std::string>& t) -> std::optional<rdm::pid::text::Text> {
    if (!t) return std::nullopt;
    return rdm::pid::text::Text{*t, std::nullopt};
  };
  rdm::DeviceIdentity id;
  id.uid = *rdm::Uid::parse(uid);
  id.manufacturer_label = text(maker);
  id.model_description = text(model);
  id.device_label = text(label);
  return id;
}

// Maker and model form the title, label and uid the subtitle; an empty label is left out together
// with its separator. With an identity the subtitle is at least the uid, even where the title
// already shows it; without one there is no subtitle. When the identity names neither maker nor
// model, the title falls back to the maker found from the uid, then to the uid itself.
TEST(Sidebar, UnitRowTitles) {
  const std::string uid = "7FF0:00000001";
  const std::string unknown_maker = "7A00:00000001";
  struct Row {
    const char* name;
    Fixture fixture;
    std::string title;
    std::optional<std::string> subtitle;
  };
  const std::vector<Row> rows = {
      {"named and labelled", {uid, identity(uid, "Robe", "Spiider", "Truss 3"), std::nullopt},
       "Robe Spiider", "Truss 3 \u00B7 " + uid},
      {"an empty label", {uid, identity(uid, "Robe", std::nullopt, ""), std::nullopt}, "Robe", uid},
      {"no identity", {uid, std::nullopt, std::nullopt},
       session::manufacturer_name(uid).value_or(uid), std::nullopt},
      {"a name that is the UID", {uid, identity(uid, std::nullopt, std::nullopt, std::nullopt), 1},
       session::manufacturer_name(uid).value_or(uid), uid},
      {"a maker the engine does not know",
       {unknown_maker, identity(unknown_maker, std::nullopt, std::nullopt, std::nullopt), std::nullopt},
       unknown_maker, unknown_maker},
  };
  // The last row expects the bare uid as its title, which holds only while the maker table has no
  // entry for this code. Checking that first makes a grown table fail here with its reason instead
  // of as a wrong title.
  ASSERT_FALSE(session::manufacturer_name(unknown_maker)) << "pick a code the table lacks";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.fixture.title(), row.title);
    EXPECT_EQ(row.fixture.subtitle(), row.subtitle);
  }
}

}  // namespace selection_test
}  // namespace veltrix::appmodel
