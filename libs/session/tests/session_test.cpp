/*
 * Builds sessions on fake or simulated lines, or from wire logs on disk, and checks what they
 * report and how they are released. Results are read through the session's getters, through core()
 * for state shared by the work on a line, and through the wire tape for what went out. Release is
 * lasting: its flag stays set, and work that carries the flag is cancelled. The closing tests
 * cover the flags a CancelScope adds to a controller and the order in which ranked locks may be
 * taken.
 */
#include "veltrix/session/session.hpp"

#include <gtest/gtest.h>

#include "failure.hpp"
#include "scripted_line.hpp"

#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace session_test {

using testing::FakeTransport;

using checks::failure;

TEST(Session, TheSimulatedBench) {
  auto line = Session::simulated(std::make_shared<testing::FakeClock>());
  EXPECT_EQ(line->controller_uid().to_string(), "7FF0:00000001");
  EXPECT_NO_THROW(line->check_widget());
  EXPECT_TRUE(line->can_send_dmx());
  EXPECT_FALSE(line->port_address());
  EXPECT_FALSE(line->universe());
  EXPECT_TRUE(line->wire_log()->tape().header().simulated);
  // The header takes its start time from the clock passed in, so it can be compared exactly.
  EXPECT_EQ(line->wire_log()->tape().header().started_at_unix_ms, testing::FakeClock::kStartUnixMs);
  // Every unit of a widget's or the simulator's line starts chosen.
  EXPECT_FALSE(line->core().chosen.only);
  // The simulated line keeps its captures apart.
  ASSERT_TRUE(line->captures_dir());
  EXPECT_EQ(std::filesystem::path(*line->captures_dir()).filename(), "simulator");
  line->set_captures_dir(std::nullopt);
  EXPECT_FALSE(line->captures_dir());
  line->set_captures_dir("/tmp/elsewhere");
  EXPECT_EQ(line->captures_dir(), "/tmp/elsewhere");
  EXPECT_FALSE(line->last_saved_path());
}

TEST(Session, ALocaleThatDoesNotParseLeavesTheLocale) {
  auto line = Session::simulated();
  EXPECT_EQ(line->locale(), "en");
  // The underscore form is accepted and read back with a hyphen.
  line->set_locale("de_DE");
  EXPECT_EQ(line->locale(), "de-DE");
  EXPECT_EQ(failure([&] { line->set_locale("x y"); }),
            R"(invalid locale "x y": )" + text::Locale::parse("x y").error().message());
  EXPECT_EQ(line->locale(), "de-DE");
  // The list stays at "en" although de-DE was accepted above, so set_locale does not ask for an
  // entry in it.
  EXPECT_EQ(locales(), std::vector<std::string>{"en"});
}

TEST(Session, LinesOfOneSettingsShareThem) {
  // Both sessions hold this one settings object, so a locale set through `a` is read through `b`,
  // while the node name is given for each line.
  auto settings = Settings::fresh(false);
  auto a = Session::on_line(std::make_unique<FakeTransport>(), 1, kSimulatedManufacturer, true, std::nullopt,
                            "node A", settings);
  auto b = Session::on_line(std::make_unique<FakeTransport>(), 1, kSimulatedManufacturer, true, std::nullopt,
                            "node B", settings);
  a->set_locale("fr");
  EXPECT_EQ(b->locale(), "fr");
  EXPECT_EQ(b->node(), "node B");
  // Sessions of their own do not.
  EXPECT_EQ(Session::simulated()->locale(), "en");
}

TEST(Session, ARigLineHasItsUniverseAndNoUnitChosen) {
  auto rig_line = std::make_unique<checks::ScriptedLine>();
  // 0x123 reads as net 1, sub-net 2 and universe 3, one hex digit each, hence "1:2:3" below.
  rig_line->port_address = rdm::PortAddress::from_value(0x123);
  rig_line->node_address = rdm::NodeAddress::v4({127, 0, 0, 2}, 6454);
  auto line = Session::with_transport_for(std::move(rig_line), 1, kSimulatedManufacturer, true, std::nullopt);
  EXPECT_EQ(line->universe(), rdm::PortAddress::from_value(0x123));
  EXPECT_EQ(line->port_address(), "1:2:3");
  EXPECT_EQ(line->wire_log()->tape().header().universe, rdm::PortAddress::from_value(0x123));
  // `only` holds a value here, unlike on the simulated line, where it is empty and so leaves every
  // unit chosen.
  EXPECT_TRUE(line->core().chosen.only);
  // A marking is optional, and without one the checks of its node and port are skipped.
  if (line->core().marking) {
    ASSERT_TRUE(line->core().marking->node);
    EXPECT_EQ(line->core().marking->node->node, "127.0.0.2:6454");
    EXPECT_EQ(line->core().marking->port, "universe 1:2:3");
  }
}

TEST(Session, TheShareAccountOfAMemoryStore) {
  auto line = Session::simulated();
  line->use_share_secrets(std::make_unique<state::secrets::MemoryStore>());
  const std::string text = json::share_account_json(*line);
  // rfind from position 0 can match only at the start, so this is a prefix test; comparing text
  // also fixes the order of the keys.
  EXPECT_EQ(text.rfind(R"({"user":null,"store":{"id":"secret-store-memory",)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("persists":false})"), std::string::npos) << text;
  // Writing to the store is enough for share_account() to show the user, without a sign-in.
  ASSERT_TRUE(line->share_secrets().set({"ann", "pw"}));
  EXPECT_EQ(line->share_account().user, "ann");
}

class Replayed : public ::testing::Test {
 protected:
  // Writes a log with a header and no exchanges, which is enough here because the tests differ
  // only in header fields. Without a universe that field stays empty.
  std::string log(const std::string& name, rdm::Uid controller, std::optional<std::uint16_t> universe,
                  bool simulated) {
    const auto path = dir_.path() / name;
    veltrix::state::wire::WireHeader header{1000, controller, simulated, std::nullopt};
    if (universe) header.universe = rdm::PortAddress::from_value(*universe);
    EXPECT_TRUE(veltrix::state::wire::write_wire_log(path, header, {}));
    return path.string();
  }
  testing::TempDir dir_;
};

TEST_F(Replayed, LogsOfOneLinePlayBack) {
  const rdm::Uid me{0x454E, 0x12345678};
  // The logs differ in `simulated`, which does not make them different lines; the simulated second
  // log marks the joined tape as simulated.
  auto line = Session::replayed({log("a.jsonl", me, std::nullopt, false), log("b.jsonl", me, std::nullopt, true)});
  EXPECT_EQ(line->controller_uid(), me);
  EXPECT_TRUE(line->wire_log()->tape().header().simulated);
  EXPECT_FALSE(line->port_address());
}

TEST_F(Replayed, RefusesNoLogsUnreadableLogsAndLogsOfAnotherLine) {
  const rdm::Uid me{0x454E, 0x12345678};
  EXPECT_EQ(failure([] { (void)Session::replayed({}); }), "no wire log to replay");
  const std::string missing = (dir_.path() / "missing.jsonl").string();
  EXPECT_EQ(failure([&] { (void)Session::replayed({missing}); }).rfind(missing + ": ", 0), 0u);

  const auto first = log("u1.jsonl", me, 1, false);
  const auto other_universe = log("u2.jsonl", me, 2, false);
  const auto other_controller = log("c.jsonl", rdm::Uid{0x454E, 1}, 1, false);
  const auto no_universe = log("n.jsonl", me, std::nullopt, false);
  // Each second log differs from the first in one respect: universe 2 against 1, another
  // controller UID, or no universe at all. An absent universe therefore does not match a present
  // one, and the message names the log that does not fit.
  for (const auto& second : {other_universe, other_controller, no_universe})
    EXPECT_EQ(failure([&] { (void)Session::replayed({first, second}); }),
              second + " was recorded on another line than the logs before it");
  auto line = Session::replayed({first, log("u1b.jsonl", me, 1, true)});
  EXPECT_EQ(line->port_address(), "0:0:1");
}

TEST(ReleaseLine, NothingRunningEndsCleanlyAndTheLineStaysReleased) {
  auto clock = std::make_shared<testing::FakeClock>();
  auto transport = std::make_unique<FakeTransport>();
  // With a responder present, the failed read further down cannot be put down to an empty line.
  transport->add_responder(rdm::Uid{0x7FF0, 2});
  auto line = Session::with_transport_for(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt, clock);
  EXPECT_TRUE(line->release_line().empty());
  EXPECT_TRUE(line->core().is_released());
  EXPECT_TRUE(line->release_line().empty());
  EXPECT_TRUE(line->core().is_released());

  // Work that carries the flag is cancelled from now on.
  auto held = line->core().hold_controller();
  // The scope adds the released flag to the controller's cancel flags. It is already set, so the
  // read ends as Cancelled although the unit is there.
  CancelScope carrying(*held, {line->core().released});
  auto read = held->get_sub(rdm::Uid{0x7FF0, 2}, 0, rdm::pid::kDeviceInfo, {});
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind(), rdm::RdmError::Kind::Cancelled);
}

TEST(ReleaseLine, HeldOutputIsStopped) {
  auto line = Session::simulated(std::make_shared<testing::FakeClock>());
  {
    // The hold ends with this block, so release_line() does not find the controller still held by
    // this test.
    auto held = line->core().hold_controller();
    ASSERT_TRUE(held->transport().send_dmx(rdm::DmxFrame::from_levels(std::vector<std::uint8_t>(24, 200))));
  }
  EXPECT_TRUE(line->release_line().empty());
  auto held = line->core().hold_controller();
  EXPECT_FALSE(held->transport().held_dmx());
  const auto exchanges = line->core().tape.exchanges();
  ASSERT_FALSE(exchanges.empty());
  EXPECT_EQ(exchanges.front().kind, rdm::wire::Kind::DmxHold);
  // Only the hold has a fixed place, as the first exchange; the stop may stand anywhere on the
  // tape, so all of it is scanned.
  bool stopped = false;
  for (const auto& e : exchanges) stopped = stopped || e.kind == rdm::wire::Kind::DmxStop;
  EXPECT_TRUE(stopped);
}

TEST(CancelScope, PopsItsFlagsAlsoWhenTheWorkThrows) {
  auto line = Session::simulated();
  auto held = line->core().hold_controller();
  auto keep = std::make_shared<std::atomic<bool>>(false);
  held->cancel_flags().push_back(keep);
  auto mine = std::make_shared<std::atomic<bool>>(true);
  try {
    // The count of 3 is `keep` plus the two flags of this scope. The throw runs the scope's
    // destructor before the handler is entered, so the flags are popped without a normal exit from
    // the block.
    CancelScope scope(*held, {mine, line->core().released});
    EXPECT_EQ(held->cancel_flags().size(), 3u);
    throw std::runtime_error("fails");
  } catch (const std::runtime_error&) {
  }
  // Shared pointers compare by address, so this demands the very flag that was there before the
  // scope, not just one of equal value.
  EXPECT_EQ(held->cancel_flags(), rdm::CancelFlags{keep});
}

#ifndef NDEBUG
// The second lock has to end the process, because a monitor must be taken before the controller.
// The test is built only where NDEBUG is not defined.
TEST(RankedMutexDeathTest, TakingAnActivityAfterTheControllerStops) {
  // The threadsafe style runs the test binary anew for the child process instead of only forking,
  // which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        RankedMutex controller{Rank::Controller};
        RankedMutex monitor{Rank::Monitor};
        std::lock_guard a(controller);
        std::lock_guard b(monitor);
      },
      "session locks taken out of order");
}
#endif

TEST(RankedMutex, TheOrderOfAnActivityThenTheControllerIsFine) {
  RankedMutex monitor{Rank::Monitor};
  RankedMutex writers{Rank::Writers};
  RankedMutex controller{Rank::Controller};
  {
    std::lock_guard a(monitor);
    std::lock_guard b(writers);
    std::lock_guard c(controller);
  }
  // Taking the controller alone after all three were given back shows that a finished sequence
  // does not block a new one.
  std::lock_guard again(controller);
}

}  // namespace session_test
}  // namespace veltrix::session
