/*
 * Tests lighting units one at a time, or all unlabelled ones at once, over a simulated line.
 * IdentifyWalk holds the UIDs and the lit unit: step() douses the last one and lights the next
 * that accepts, and stop() douses what is lit. LineWalk wraps at most one such walk, parses UIDs
 * from text and must be started before it can step. identify_unlabelled() reads labels first and
 * lights only units found to have none. Results are checked both in the returned records and in
 * the simulated units' flags and received packets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "units_on_line.hpp"
#include "veltrix/tasks/identify/identify_walk.hpp"
#include "veltrix/tasks/identify/set_lit.hpp"
#include "veltrix/tasks/identify/unlabelled.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::tasks::identify {
namespace identify_test {

using rdm::CommandClass;
using rdm::Uid;
using rdm::sim::SimDevice;
namespace ids = rdm::pid;

const text::Locale kEn;

constexpr Uid kA{0x7FF1, 0x0A};
constexpr Uid kB{0x7FF1, 0x0B};
constexpr Uid kC{0x7FF1, 0x0C};
constexpr Uid kDimmer{0x7FF1, 0x42};  // model 0x0042: its sample model file inverts identify
constexpr Uid kAura{0x4D50, 0x0A1B2C3D};

// SimDevice takes the device id before the manufacturer id, the reverse of the order in Uid's
// braces.
std::vector<SimDevice> plain(std::initializer_list<Uid> uids) {
  std::vector<SimDevice> out;
  for (const Uid& uid : uids) out.emplace_back(uid.device_id, uid.manufacturer_id);
  return out;
}

knowledge::quirks::ProfileLibrary samples() {
  knowledge::quirks::ProfileLibrary models;
  models.load_samples(true);
  return models;
}

std::vector<std::string> ids_of(const std::vector<scan::FailedFixture>& failed) {
  std::vector<std::string> out;
  for (const auto& f : failed) out.push_back(f.uid.to_string() + " " + f.problem.id());
  return out;
}

// The flags of the SET IDENTIFY_DEVICE requests sent to `uid`, in order.
std::vector<int> identify_sets(const test::UnitsOnLine& line, const Uid& uid) {
  std::vector<int> out;
  for (const auto& p : line.sent(uid, ids::kIdentifyDevice, CommandClass::SetCommand)) {
    // A request without data becomes -1, so it cannot pass for a flag of 0 or 1 in the expected
    // lists.
    out.push_back(p.parameter_data.empty() ? -1 : p.parameter_data[0]);
  }
  return out;
}

TEST(IdentifyWalk, ARefusalIsPassedOverAndTheWalkFinishes) {
  test::UnitsOnLine line(plain({kA, kB, kC}));
  line.unit(kB).unanswered_set_pids = {ids::kIdentifyDevice};
  IdentifyWalk walk({kA, kB, kC}, knowledge::quirks::ProfileLibrary{});

  auto first = walk.step(line.controller, kEn);
  EXPECT_EQ(first, (WalkStep{kA, 1, 3, {}}));
  EXPECT_TRUE(line.unit(kA).identify);

  // One call douses A, fails on B and goes on to C. The position therefore jumps from 1 to 3, and
  // the failure travels with the step that lit C.
  auto second = walk.step(line.controller, kEn);
  EXPECT_EQ(second.lit, kC);
  EXPECT_EQ(second.position, 3u);
  EXPECT_EQ(ids_of(second.failed), std::vector<std::string>{"7FF1:0000000B identify-refused"});
  EXPECT_NE(second.failed[0].problem.text().find("7FF1:0000000B: would not identify \u2014 "),
            std::string::npos);
  EXPECT_FALSE(line.unit(kA).identify);
  EXPECT_TRUE(line.unit(kC).identify);

  // With no unit left, the step douses C and ends the walk; position returns to 0 while the count
  // stays 3.
  auto third = walk.step(line.controller, kEn);
  EXPECT_EQ(third, (WalkStep{std::nullopt, 0, 3, {}}));
  EXPECT_TRUE(walk.finished());
  EXPECT_FALSE(line.unit(kC).identify);
  // Taken before the extra step, so that equal counts prove the repeated call put nothing on the
  // line.
  const auto sent = line.fake->sent_packets().size();
  EXPECT_EQ(walk.step(line.controller, kEn), (WalkStep{std::nullopt, 0, 3, {}}));
  EXPECT_EQ(line.fake->sent_packets().size(), sent) << "a finished walk sends nothing";
  // Without model files no DEVICE_INFO is read before lighting.
  EXPECT_TRUE(line.sent(kA, ids::kDeviceInfo, CommandClass::GetCommand).empty());
  EXPECT_EQ(json::write(first),
            "{\"lit\":\"7FF1:0000000A\",\"position\":1,\"count\":3,\"failed\":[]}");
  EXPECT_EQ(json::write(third), "{\"lit\":null,\"position\":0,\"count\":3,\"failed\":[]}");
}

TEST(IdentifyWalk, AModelThatInvertsIdentify) {
  std::vector<SimDevice> units;
  units.push_back(SimDevice::sim_dimmer(kDimmer.device_id));
  units.push_back(SimDevice::mac_aura(kAura.device_id));
  test::UnitsOnLine line(std::move(units));
  // The flag has to start on: this model is dark with the flag on, so a unit left at off would
  // already count as lit and the first step would change nothing.
  line.unit(kDimmer).identify = true;  // at rest, as this model shows itself with the flag off
  IdentifyWalk walk({kDimmer, kAura}, samples());

  EXPECT_EQ(walk.step(line.controller, kEn).lit, kDimmer);
  EXPECT_FALSE(line.unit(kDimmer).identify) << "lit by the flag off";
  // douse_value() is the flag that turns the currently lit unit off, so it changes with the model:
  // true for the dimmer, false for the Aura after the next step.
  EXPECT_TRUE(walk.douse_value());
  EXPECT_EQ(walk.step(line.controller, kEn).lit, kAura);
  EXPECT_TRUE(line.unit(kDimmer).identify) << "doused by the flag on";
  EXPECT_TRUE(line.unit(kAura).identify);
  EXPECT_FALSE(walk.douse_value());
  EXPECT_TRUE(walk.stop(line.controller, kEn).empty());
  EXPECT_FALSE(line.unit(kAura).identify);
  // The dimmer is lit with 0 and doused with 1, the mirror image of the Aura below.
  EXPECT_EQ(identify_sets(line, kDimmer), (std::vector<int>{0, 1}));
  EXPECT_EQ(identify_sets(line, kAura), (std::vector<int>{1, 0}));
  // The model is looked up once, before lighting; dousing reuses what was learned instead of
  // asking the unit again.
  EXPECT_EQ(line.sent(kAura, ids::kDeviceInfo, CommandClass::GetCommand).size(), 1u);

  // set_lit alone, both ways.
  ASSERT_TRUE(set_lit(line.controller, samples(), kDimmer, true));
  EXPECT_FALSE(line.unit(kDimmer).identify);
  ASSERT_TRUE(set_lit(line.controller, samples(), kDimmer, false));
  EXPECT_TRUE(line.unit(kDimmer).identify);
}

TEST(IdentifyWalk, StopDousesTheLitUnitOnce) {
  test::UnitsOnLine line(plain({kA, kB}));
  LineWalk walks;
  EXPECT_TRUE(walks.stop(line.controller, kEn).empty()) << "no walk";
  auto step = walks.step(line.controller, kEn);
  ASSERT_FALSE(step);
  EXPECT_EQ(step.error(), "no identify walk in progress");

  // The first UID is valid and the second has too few device digits. Parsing finishes before a
  // walk is created, so one bad entry refuses the whole list.
  const std::vector<std::string> bad = {"7FF1:0000000A", "7FF1:0A"};
  auto refused = walks.start(line.controller, bad, {}, kEn);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "invalid UID `7FF1:0A`: expected MMMM:DDDDDDDD in hex");
  EXPECT_FALSE(walks.step(line.controller, kEn)) << "nothing started";

  // Lower-case hex is accepted and names the same unit as the upper-case form.
  const std::vector<std::string> texts = {"7ff1:0000000a", "7FF1:0000000B"};
  ASSERT_TRUE(walks.start(line.controller, texts, {}, kEn));
  EXPECT_EQ(walks.current(), std::nullopt) << "a start lights nothing";
  ASSERT_TRUE(walks.step(line.controller, kEn));
  EXPECT_EQ(walks.current(), kA);
  line.unit(kA).leaves_at = line.clock->now();  // no longer answers
  // The unit has left the line by now, so the douse request goes unanswered and the unit is
  // reported as possibly still lit.
  auto still_on = walks.stop(line.controller, kEn);
  EXPECT_EQ(ids_of(still_on), std::vector<std::string>{"7FF1:0000000A identify-still-on"});
  // The 0 was sent even though nothing answered, and it appears once.
  EXPECT_EQ(identify_sets(line, kA), (std::vector<int>{1, 0}));
  // A failed douse does not keep the walk alive: it is gone, and stepping needs a new start.
  EXPECT_FALSE(walks.step(line.controller, kEn));
  EXPECT_EQ(walks.current(), std::nullopt);

  // A new start douses the unit a running walk lit; the last step drops the walk.
  ASSERT_TRUE(walks.start(line.controller, std::vector<std::string>{"7FF1:0000000B"}, {}, kEn));
  ASSERT_TRUE(walks.step(line.controller, kEn));
  EXPECT_TRUE(line.unit(kB).identify);
  // This start arrives while B is lit by the earlier walk. That walk is stopped first; otherwise B
  // would stay lit with no walk left to douse it.
  ASSERT_TRUE(walks.start(line.controller, std::vector<std::string>{"7FF1:0000000B"}, {}, kEn));
  EXPECT_FALSE(line.unit(kB).identify);
  ASSERT_TRUE(walks.step(line.controller, kEn));
  // The final step still succeeds, reporting no lit unit, and takes the walk away with it. The
  // next call therefore gets the no-walk error, unlike a bare IdentifyWalk, which can be stepped
  // after its end.
  auto last = walks.step(line.controller, kEn);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->lit, std::nullopt);
  EXPECT_FALSE(walks.step(line.controller, kEn)) << "a finished walk is dropped";
}

TEST(IdentifyUnlabelled, LabelsBlankRefusedAndSilent) {
  // Each unit stands for one outcome: a label of spaces, a refused label request, no answer to it,
  // a real label, and no label but a refusal to identify.
  const Uid blank{0x7FF1, 1}, no_pid{0x7FF1, 2}, silent{0x7FF1, 3}, named{0x7FF1, 4},
      stubborn{0x7FF1, 5};
  test::UnitsOnLine line(plain({blank, no_pid, silent, named, stubborn}));
  line.unit(blank).device_label = "   ";
  // An unknown-PID refusal is a definite answer that the unit has no label to give, so it counts
  // as unlabelled and is lit. Silence leaves the question open, so that unit is reported as failed
  // and not lit.
  line.unit(no_pid).get_nacks.insert_or_assign(ids::kDeviceLabel,
                                              rdm::NackReason(rdm::NackReason::Code::UnknownPid));
  line.unit(silent).silent_pids = {ids::kDeviceLabel};
  line.unit(named).device_label = "Truss 3 left";
  line.unit(stubborn).unanswered_set_pids = {ids::kIdentifyDevice};

  const std::vector<Uid> uids = {blank, no_pid, silent, named, stubborn};
  auto report = identify_unlabelled(line.controller, knowledge::quirks::ProfileLibrary{}, uids, kEn);
  EXPECT_EQ(report.lit, (std::vector<Uid>{blank, no_pid}));
  EXPECT_EQ(report.labelled, (std::vector<LabelledFixture>{{named, "Truss 3 left"}}));
  EXPECT_EQ(ids_of(report.failed), (std::vector<std::string>{"7FF1:00000003 identify-label-unread",
                                                             "7FF1:00000005 identify-refused"}));
  // Unlike a walk, the call leaves all the units it lit on together when it returns.
  EXPECT_TRUE(line.unit(blank).identify);
  EXPECT_TRUE(line.unit(no_pid).identify);
  EXPECT_TRUE(identify_sets(line, silent).empty()) << "left alone";
  EXPECT_TRUE(identify_sets(line, named).empty()) << "left alone";
  EXPECT_EQ(json::write(LabelledFixture{named, "Truss 3 left"}),
            "{\"uid\":\"7FF1:00000004\",\"label\":\"Truss 3 left\"}");
}

}  // namespace identify_test
}  // namespace veltrix::tasks::identify
