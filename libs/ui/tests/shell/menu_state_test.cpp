// The menu rules as tables: what each state of the bench shows and enables,
// the shortcuts as written on every platform, and that no two items in the
// menus at once share a shortcut.

#include "veltrix/ui/shell/menu_state.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace veltrix::ui {
namespace menu_state_test {

using C = MenuCommand;
using Kind = appmodel::Connection::Kind;

// The tests fill a MenuFacts by hand, pass it to menu_state and look up the items of the result by
// command, so no window, model or line is needed. Most start from working(), a bench where nearly
// everything is possible, and change a fact or two through with(), so that a difference in the
// menu comes from that change. One table checks what is shown and enabled, others the titles,
// shortcuts and tooltip, and the last test covers the choice of the current universe.
findings::snapshot::DmxConfig config(std::uint16_t footprint, std::optional<std::uint16_t> personality,
                                        bool stuck) {
  findings::snapshot::DmxConfig c;
  c.footprint = footprint;
  c.personality_footprint = personality;
  c.footprint_stuck = stuck;
  return c;
}

// A line with three units, one selected and read, DMX possible, nothing running.
MenuFacts working() {
  MenuFacts f;
  f.connection = Kind::Connected;
  f.selected_uid = "7a70:00000001";
  // The start address keeps its default here. That default has to count as a real address, since
  // cases built on the same helper expect SendDmx or WalkChannels enabled; only the case that sets
  // 0xFFFF has none.
  f.selected_config = config(16, std::nullopt, false);
  // Three units are more than MatchOthers needs: the table expects it enabled with two and
  // disabled with one.
  f.fixture_count = 3;
  f.any_unit_chosen = true;
  f.can_send_dmx = true;
  // These permissions are given to the menu as facts, not worked out from the rest. A case that
  // wants such an item disabled has to clear its flag.
  f.can_edit_config = f.can_sweep = f.can_show_line_plan = true;
  f.updater_available = f.updater_can_check = true;
  return f;
}

// Both flags are compared even for a hidden item. A hidden item that nothing holds back is
// therefore written as shown false, enabled true, as SendDmx is while DMX is held.
struct Expect {
  C command;
  bool shown;
  bool enabled;
};

// A case lists just the commands its facts bear on. The others are not compared, though all the
// shown ones take part in the shortcut check that follows.
struct Case {
  const char* name;
  MenuFacts facts;
  std::vector<Expect> expected;
};

// Takes the facts by value, so the change touches a copy and no case can leak into the next. Given
// empty braces it starts from the defaults of MenuFacts, which stand for a bench without a line.
MenuFacts with(MenuFacts f, const std::function<void(MenuFacts&)>& change) {
  change(f);
  return f;
}

TEST(MenuState, FollowsTheBench) {
  // Some rules show only when cases are read together. WalkChannels needs channels to walk:
  // footprint 16 will do, footprint 0 will not, and 0 with a personality footprint of 12 will do
  // only when the footprint is stuck. An address of 0xFFFF disables SendDmx, but a unit not read
  // yet leaves it enabled, its address being unknown. Busy disables BackUpNow while no backup
  // folder is set, yet not once one is. Both kinds of monitor swap Start for Stop, but only the
  // whole-line one disables LoadTest.
  const std::vector<Case> cases = {
      {"no line",
       with({}, [](MenuFacts&) {}),
       {{C::Connect, true, true}, {C::Disconnect, true, false}, {C::Rediscover, true, false},
        {C::GdtfLibrary, true, false}, {C::GdtfShare, true, false}, {C::FiledStandards, true, false},
        {C::WireLog, true, false}, {C::PidLibrary, true, true}, {C::ReportProblem, true, true},
        {C::ScanAll, true, false}, {C::LeaveFixtureAlone, true, false}, {C::ChooseFixture, false, true}}},
      {"no line, the wire log of an ended connection kept",
       with({}, [](MenuFacts& f) { f.ended_wire_log = true; }),
       {{C::WireLog, true, true}}},
      {"widget unplugged, waiting",
       with(working(), [](MenuFacts& f) { f.connection = Kind::Waiting; }),
       {{C::Disconnect, true, true}, {C::Rediscover, true, false}, {C::WireLog, true, false}}},
      {"connecting",
       with({}, [](MenuFacts& f) { f.connection = Kind::Connecting; }),
       {{C::Disconnect, true, false}}},
      {"a unit without a snapshot",
       with(working(), [](MenuFacts& f) { f.selected_config.reset(); }),
       {{C::TakeSnapshot, true, true}, {C::CheckBehaviour, true, true}, {C::SetLabel, true, true},
        {C::RepairSheet, true, true}, {C::ContributeModel, true, true}, {C::ConsoleModes, true, false},
        {C::CompareWithPrevious, true, false}, {C::FinishRepair, true, false}, {C::MatchOthers, true, false},
        {C::WalkChannels, true, false}, {C::SendDmx, true, true}}},
      {"every unit left alone, one of them selected",
       with(working(), [](MenuFacts& f) { f.any_unit_chosen = false, f.selected_left_alone = true; }),
       {{C::ScanAll, true, false}, {C::ChooseFixture, true, true}, {C::LeaveFixtureAlone, false, true}}},
      {"a chosen unit selected",
       working(),
       {{C::ScanAll, true, true}, {C::ChooseFixture, false, true}, {C::LeaveFixtureAlone, true, true}}},
      {"one unit on the line",
       with(working(), [](MenuFacts& f) { f.fixture_count = 1; }),
       {{C::MatchOthers, true, false}, {C::ExportRigSheet, true, true}}},
      {"two units on the line", working(), {{C::MatchOthers, true, true}}},
      {"footprint 0, no personality footprint",
       with(working(), [](MenuFacts& f) { f.selected_config = config(0, std::nullopt, false); }),
       {{C::WalkChannels, true, false}}},
      {"footprint 0, personality 12, stuck",
       with(working(), [](MenuFacts& f) { f.selected_config = config(0, 12, true); }),
       {{C::WalkChannels, true, true}}},
      {"footprint 16, personality 12, not stuck",
       with(working(), [](MenuFacts& f) { f.selected_config = config(16, 12, false); }),
       {{C::WalkChannels, true, true}}},
      {"no start address (0xFFFF)",
       with(working(), [](MenuFacts& f) { f.selected_config->start_address = 0xFFFF; }),
       {{C::SendDmx, true, false}, {C::WalkChannels, true, false}}},
      {"no start address, not read yet",
       with(working(), [](MenuFacts& f) { f.selected_config.reset(); }),
       {{C::SendDmx, true, true}}},
      {"footprint 0, personality 12, not stuck",
       with(working(), [](MenuFacts& f) { f.selected_config = config(0, 12, false); }),
       {{C::WalkChannels, true, false}}},
      {"DMX held",
       with(working(), [](MenuFacts& f) { f.dmx_held = true; }),
       {{C::ReleaseDmx, true, true}, {C::SendDmx, false, true}, {C::LoadTest, true, false}}},
      {"no DMX output possible",
       with(working(), [](MenuFacts& f) { f.can_send_dmx = false; }),
       {{C::SendDmx, true, false}, {C::WalkChannels, true, false}, {C::LoadTest, true, false}}},
      {"under load",
       with(working(), [](MenuFacts& f) { f.under_load = true; }),
       {{C::SendDmx, true, false}, {C::WalkChannels, true, false}, {C::LoadTest, true, false}}},
      {"a whole-line monitor running",
       with(working(), [](MenuFacts& f) { f.line_monitor_running = true; }),
       {{C::StopMonitoring, true, true}, {C::StartMonitoring, false, true}, {C::WatchWholeLine, false, true},
        {C::LoadTest, true, false}}},
      {"a unit's monitor running",
       with(working(), [](MenuFacts& f) { f.monitor_running = true; }),
       {{C::StopMonitoring, true, true}, {C::StartMonitoring, false, true}, {C::LoadTest, true, true}}},
      {"nothing monitored, no unit selected",
       with(working(), [](MenuFacts& f) { f.selected_uid.reset(), f.selected_config.reset(); }),
       {{C::StopMonitoring, false, true}, {C::StartMonitoring, true, false}, {C::WatchWholeLine, true, true},
        {C::TakeSnapshot, true, false}}},
      {"an identify walk running",
       with(working(), [](MenuFacts& f) { f.walk_running = true; }),
       {{C::StopIdentifyWalk, true, true}, {C::IdentifyEach, false, true}}},
      {"busy: everything but Disconnect, the stops and the items without busy waits",
       with(working(), [](MenuFacts& f) { f.busy = true, f.scanning = true; }),
       {{C::Connect, true, false}, {C::Disconnect, true, true}, {C::StopReading, true, true},
        {C::ScanAll, true, false}, {C::TakeSnapshot, true, true}, {C::PidLibrary, true, false},
        {C::SendDmx, true, false}, {C::IdentifyEach, true, false}, {C::WireLog, true, true},
        {C::BackUpNow, true, false}, {C::BackUpBenchData, true, false}, {C::RestoreFromBackup, true, false}}},
      {"single reads in flight", with(working(), [](MenuFacts& f) { f.reading = true; }),
       {{C::StopReading, true, true}}},
      {"nothing being read", working(), {{C::StopReading, true, false}, {C::StopAgentDrive, true, false}}},
      {"an assistant drives", with(working(), [](MenuFacts& f) { f.agent_driving = true; }),
       {{C::StopAgentDrive, true, true}}},
      {"no interrupted work pending", working(), {{C::InterruptedWork, false, true}}},
      {"interrupted work pending",
       with(working(), [](MenuFacts& f) { f.recovery_pending = true; }),
       {{C::InterruptedWork, true, true}}},
      {"interrupted work on show",
       with(working(), [](MenuFacts& f) { f.recovery_pending = f.show_recovery = true; }),
       {{C::InterruptedWork, true, false}}},
      {"a backup folder set, busy",
       with(working(), [](MenuFacts& f) { f.backup_folder_set = true, f.busy = true; }),
       {{C::BackUpNow, true, true}}},
      {"a scheduled backup being written",
       with(working(), [](MenuFacts& f) { f.backup_folder_set = true, f.scheduled_backup_running = true; }),
       {{C::BackUpNow, true, false}, {C::BackUpBenchData, true, true}}},
      {"the backup sheet open",
       with(working(), [](MenuFacts& f) { f.backup_open = true; }),
       {{C::BackUpNow, true, false}, {C::BackUpBenchData, true, false}, {C::RestoreFromBackup, true, false}}},
      {"a newer PID library on offer",
       with(working(), [](MenuFacts& f) { f.pid_library_offer = true; }),
       {{C::UpdatePidLibrary, true, false}}},
      {"updates unavailable",
       with(working(), [](MenuFacts& f) { f.updater_available = false; }),
       {{C::CheckForUpdates, true, false}, {C::About, true, true}, {C::Settings, true, true}}},
      {"an update check running",
       with(working(), [](MenuFacts& f) { f.updater_can_check = false; }),
       {{C::CheckForUpdates, true, false}}},
      {"the model's own rules",
       with(working(), [](MenuFacts& f) { f.can_edit_config = f.can_sweep = f.can_show_line_plan = false; }),
       {{C::ChangeAddressAndMode, true, false}, {C::SweepModes, true, false},
        {C::ChangeAddressesOnLine, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MenuState state = menu_state(c.facts);
    for (const Expect& e : c.expected) {
      // The title joins the case name in the trace, so a failure tells which item of which case
      // was wrong.
      SCOPED_TRACE(state[e.command].title.toStdString());
      EXPECT_EQ(state[e.command].shown, e.shown);
      EXPECT_EQ(state[e.command].enabled, e.enabled);
    }
    // Items in the menus at once never share a shortcut (the View menu's included).
    std::set<QString> taken = {QStringLiteral("Ctrl++"), QStringLiteral("Ctrl+="), QStringLiteral("Ctrl+-"),
                               QStringLiteral("Ctrl+0")};
    // The cast relies on the commands being numbered from 0 without gaps up to the count.
    for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
      const MenuItemState& item = state[static_cast<MenuCommand>(i)];
      // Items that take each other's place share a chord on purpose: SendDmx and ReleaseDmx both
      // have Ctrl+Shift+K. Skipping the hidden one lets that pass, while both being shown at once
      // would fail.
      if (!item.shown) continue;
      // An insert that finds the chord already in the set reports false, and that is the clash.
      // Disabled items count as well, since they are still in the menu with their shortcut. The
      // set is made anew for each case.
      for (const QKeySequence& key : item.shortcuts)
        EXPECT_TRUE(taken.insert(key.toString(QKeySequence::PortableText)).second)
            << key.toString().toStdString() << " twice, again on " << item.title.toStdString();
    }
  }
}

TEST(MenuState, TitlesAndPortableShortcuts) {
  // Not const, because the end of the test sets one more fact and asks for the menu again.
  MenuFacts all = working();
  const MenuState s = menu_state(all);
  // Titles are compared in full, ellipsis included, and an empty second string means the item has
  // no shortcut. Hidden items are listed too, such as ReleaseDmx and StopIdentifyWalk, so their
  // titles and shortcuts must be filled in even while they are not shown.
  const std::map<C, std::pair<const char*, const char*>> expected = {
      {C::About, {"About Veltrix", ""}},
      {C::Settings, {"Settings…", "Ctrl+,"}},
      {C::UpdatePidLibrary, {"Update PID Library…", ""}},
      {C::CheckForUpdates, {"Check for Updates…", ""}},
      {C::Quit, {"Quit Veltrix", "Ctrl+Q"}},
      {C::BackUpNow, {"Back Up Now…", "Ctrl+B"}},
      {C::Connect, {"Connect…", "Ctrl+K"}},
      {C::Rediscover, {"Rediscover", "Ctrl+R"}},
      {C::TakeSnapshot, {"Take Snapshot", "Ctrl+S"}},
      {C::ScanAll, {"Scan All Fixtures", "Ctrl+Shift+S"}},
      {C::StopReading, {"Stop Reading", "Ctrl+."}},
      {C::StopAgentDrive, {"Stop Assistant's Drive", ""}},
      {C::ExportRigSheet, {"Export Rig Sheet…", "Ctrl+Shift+E"}},
      {C::ConsoleModes, {"Console Modes…", "Ctrl+Shift+G"}},
      {C::GdtfLibrary, {"GDTF Library…", "Ctrl+G"}},
      {C::GdtfShare, {"GDTF Share…", "Ctrl+Shift+H"}},
      {C::CheckBehaviour, {"Check Behavior…", "Ctrl+Shift+B"}},
      {C::WireLog, {"Wire Log…", "Ctrl+J"}},
      {C::CompareWithPrevious, {"Compare with Previous Visit…", "Ctrl+D"}},
      {C::FinishRepair, {"Finish Repair…", "Ctrl+Shift+F"}},
      {C::MatchOthers, {"Match Other Units to This…", "Ctrl+Shift+T"}},
      {C::FiledStandards, {"Filed Standards…", "Ctrl+T"}},
      {C::PidLibrary, {"PID Library…", "Ctrl+Shift+P"}},
      {C::SendDmx, {"Send DMX…", "Ctrl+Shift+K"}},
      {C::ReleaseDmx, {"Release DMX Output", "Ctrl+Shift+K"}},
      {C::LoadTest, {"Load Test…", "Ctrl+Shift+L"}},
      {C::SetLabel, {"Set Label…", "Ctrl+L"}},
      {C::ChangeAddressesOnLine, {"Change Addresses and Modes on Line…", ""}},
      {C::IdentifyEach, {"Identify Each in Turn", "Ctrl+Shift+I"}},
      {C::StopIdentifyWalk, {"Stop Identify Walk", "Ctrl+Shift+I"}},
      {C::IdentifyUnlabelled, {"Identify All Unlabeled", ""}},
      {C::StartMonitoring, {"Start Monitoring", "Ctrl+M"}},
      {C::WatchWholeLine, {"Watch Whole Line", "Ctrl+Shift+M"}},
      {C::VeltrixHelp, {"Veltrix Help", "F1"}},
      {C::ReportProblem, {"Report a Problem…", ""}},
      {C::ShowLicenses, {"Show Software Licenses…", ""}},
  };
  for (const auto& [command, words] : expected) {
    const MenuItemState& item = s[command];
    EXPECT_EQ(item.title.toStdString(), words.first);
    EXPECT_EQ(item.title.contains(QLatin1Char('&')), false) << "access keys come as the menu opens";
    // Only the first shortcut is compared, the one written in the table. The check for an empty
    // list comes first because front() on an empty list is undefined.
    const QString key = item.shortcuts.empty() ? QString() : item.shortcuts.front().toString(QKeySequence::PortableText);
    EXPECT_EQ(key.toStdString(), words.second) << words.first;
  }
  // F1 alone: "Ctrl+?" is Ctrl+Shift+/ on most keyboards, which the menu would show and no key gives.
  EXPECT_EQ(s[C::VeltrixHelp].shortcuts.size(), 1u);
  // The ellipsis by convention marks an item that asks for something before it acts. With a backup
  // folder set, the title has to lose it.
  all.backup_folder_set = true;
  EXPECT_EQ(menu_state(all)[C::BackUpNow].title, QStringLiteral("Back Up Now"));
}

// The desktop keeps Ctrl+Alt chords (screen lock, a terminal, workspaces) and
// every Super chord for itself; IBus takes Ctrl+Shift+U for typing a code
// point. None of the menu bar's shortcuts is one of them, and no two items
// share one unless they take each other's place in the menu.
TEST(MenuState, ShortcutsLeaveTheDesktopsChordsAloneAndNeverRepeat) {
  // One state is enough here, because hidden items are checked along with the shown ones. That
  // makes this stricter than the clash check in the bench table, which skips them.
  const MenuState s = menu_state(working());
  // The order inside each pair matters. The lookup below puts the command met first in front, so a
  // pair has to follow the order of the MenuCommand values.
  const std::set<std::pair<C, C>> in_each_others_place = {
      {C::ReleaseDmx, C::SendDmx}, {C::StopIdentifyWalk, C::IdentifyEach}, {C::StopMonitoring, C::StartMonitoring}};
  // The View menu's chords are not among these commands, so About stands in as their owner. It is
  // in none of the allowed pairs, so an item that takes one of these chords fails.
  std::map<QString, C> owner = {{QStringLiteral("Ctrl++"), C::About}, {QStringLiteral("Ctrl+="), C::About},
                                {QStringLiteral("Ctrl+-"), C::About}, {QStringLiteral("Ctrl+0"), C::About}};
  for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
    const auto command = static_cast<C>(i);
    const MenuItemState& item = s[command];
    for (const QKeySequence& key : item.shortcuts) {
      const QString written = key.toString(QKeySequence::PortableText);
      SCOPED_TRACE(item.title.toStdString() + " " + written.toStdString());
      // This one stops the test, since the checks below look at the first chord alone and would
      // say nothing of a second one in a sequence such as "Ctrl+K, Ctrl+S".
      ASSERT_EQ(key.count(), 1) << "one chord, no sequences";
      const Qt::KeyboardModifiers mods = key[0].keyboardModifiers();
      EXPECT_FALSE(mods.testFlag(Qt::AltModifier)) << "Alt chords are the desktop's or a menu's mnemonic";
      EXPECT_FALSE(mods.testFlag(Qt::MetaModifier)) << "Super chords are the shell's";
      EXPECT_NE(written, QStringLiteral("Ctrl+Shift+U"));
      EXPECT_NE(written, QStringLiteral("Ctrl+W")) << "closes the window";
      // emplace keeps the entry that is already there, so the owner stays the first command met.
      // For Ctrl+Shift+K that is ReleaseDmx; SendDmx then finds it taken, and the pair is among
      // the allowed ones. An item that lists the same chord twice would be paired with itself and
      // fail.
      const auto [at, fresh] = owner.emplace(written, command);
      if (!fresh) {
        EXPECT_TRUE(in_each_others_place.contains({at->second, command}))
            << "already on " << s[at->second].title.toStdString();
      }
    }
  }
}

// Change Address and Mode… disabled while DMX is held says why in its
// tooltip; disabled for any other reason, or enabled, it says nothing more.
TEST(MenuState, AddressChangeHeldOffByDmxSaysWhy) {
  // Two facts are needed: can_edit_config is what disables the item, and dmx_held is what gives
  // the reason to show.
  MenuFacts held = with(working(), [](MenuFacts& f) { f.dmx_held = true, f.can_edit_config = false; });
  const MenuItemState item = menu_state(held)[C::ChangeAddressAndMode];
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.tooltip, change_address_held_reason());
  // The hint has to name the item that lifts the hold by its title in the menu, so renaming
  // ReleaseDmx means changing this text as well.
  EXPECT_TRUE(item.tooltip.contains(QStringLiteral("Release DMX Output")));
  EXPECT_TRUE(menu_state(working())[C::ChangeAddressAndMode].tooltip.isEmpty());
  // Disabled just the same, but with no DMX held. A tooltip that followed the disabled state alone
  // would fail here.
  MenuFacts busy = with(working(), [](MenuFacts& f) { f.busy = true, f.can_edit_config = false; });
  EXPECT_TRUE(menu_state(busy)[C::ChangeAddressAndMode].tooltip.isEmpty());
}

// The order of choice is the selected universe row, then the selected unit's own universe, then
// none.
TEST(MenuState, CurrentUniverse) {
  // The second unit gets no universe, as a unit on a single line has none.
  std::vector<appmodel::Fixture> units(2);
  units[0].uid = "a";
  units[0].universe = 3;
  units[1].uid = "b";
  // 7 is the universe of neither unit, so it can only come from the row. In the next check it also
  // wins over the 3 of unit "a".
  EXPECT_EQ(current_universe(7, units, std::nullopt), std::optional<std::uint16_t>(7)) << "a universe row selected";
  EXPECT_EQ(current_universe(7, units, "a"), std::optional<std::uint16_t>(7));
  EXPECT_EQ(current_universe(std::nullopt, units, "a"), std::optional<std::uint16_t>(3));
  EXPECT_EQ(current_universe(std::nullopt, units, "b"), std::nullopt) << "a single line's unit";
  // A selected uid that is not in the list gives no universe, the same as no selection.
  EXPECT_EQ(current_universe(std::nullopt, units, "zz"), std::nullopt);
  EXPECT_EQ(current_universe(std::nullopt, units, std::nullopt), std::nullopt);
}

}  // namespace menu_state_test
}  // namespace veltrix::ui
