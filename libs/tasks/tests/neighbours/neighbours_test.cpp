// Chosen units, and where the other units of a line sit: on the simulated
// line (the rack has sub-devices) and on a scripted line for silence, a
// second asking and cancellation.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "edit/sim_line.hpp"
#include "fake_line.hpp"
#include "unit_replies.hpp"
#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/tasks/neighbours/neighbours.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::tasks::neighbours {
namespace neighbours_test {

using chosen::Chosen;
using rdm::Uid;
using rdm::sim::SimDevice;
using test::kAura;
using test::kDimmer;
using test::kRack;

// (`Run` alone names a member of every test.)
using Slots = Run;

const text::Locale kEn;
const knowledge::quirks::ProfileLibrary kNoModels;

// A false start means every unit is chosen, a true start means none is. The empty list after
// choosing `a` again shows that `units` keeps departures from the start state, not the chosen
// units themselves. filter() and left_alone() split the same list between them.
TEST(Chosen, StartStatesAndSet) {
  const Uid a{0x7FF1, 1}, b{0x7FF1, 2};
  const std::vector<Uid> both = {a, b};

  Chosen widget = Chosen::at_start(false);
  EXPECT_EQ(widget.filter(both), both);
  widget.set(a, false);
  EXPECT_FALSE(widget.is_chosen(a));
  EXPECT_TRUE(widget.is_chosen(b));
  EXPECT_EQ(widget.left_alone(both), std::vector<Uid>{a});
  widget.set(a, true);
  EXPECT_TRUE(widget.is_chosen(a));
  widget.set(a, true);  // already chosen: nothing to remove
  EXPECT_TRUE(widget.units.empty());

  Chosen rig = Chosen::at_start(true);
  EXPECT_TRUE(rig.filter(both).empty());
  EXPECT_EQ(rig.left_alone(both), both);
  rig.set(b, true);
  EXPECT_EQ(rig.filter(both), std::vector<Uid>{b});
  EXPECT_EQ(rig.left_alone(both), std::vector<Uid>{a});
}

// A run holds its first and last slot, both included, and is cut at 512: start 510 with footprint
// 8 would reach 517 and ends at 512. With 512 and 65535 the end is 66046, which in 16 bits would
// wrap to 510, before the start. Starts outside 1 to 512 give no run.
TEST(Neighbours, Runs) {
  const Uid u{0x7FF1, 1};
  const struct {
    std::uint16_t start, footprint;
    std::optional<Slots> expected;
  } cases[] = {
      {1, 4, Slots{u, 0, 1, 4}},
      {510, 8, Slots{u, 0, 510, 512}},
      {512, 65535, Slots{u, 0, 512, 512}},  // never wraps
      {0, 4, std::nullopt},
      {513, 4, std::nullopt},
      {65535, 4, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(run(u, 0, c.start, c.footprint), c.expected) << c.start;

  const Uid v{0x7FF1, 2};
  Neighbours n;
  n.runs = {{u, 1, 1, 4}, {u, 3, 9, 12}, {v, 0, 510, 512}};
  // The answer is the first shared slot and the run it belongs to. Slots 500 to 519 meet the third
  // run at 510. Slots 5 to 8 fit the gap between 4 and 9, and one slot more touches 9.
  EXPECT_EQ(n.overlap_run(500, 20), (std::pair<std::uint16_t, Slots>{510, n.runs[2]}));
  EXPECT_EQ(n.overlap_run(5, 4), std::nullopt);
  EXPECT_EQ(n.overlap_run(5, 5), (std::pair<std::uint16_t, Slots>{9, n.runs[1]}));
  EXPECT_EQ(n.overlap_run(65535, 65535), std::nullopt);  // no slot past 65535
  EXPECT_EQ(Neighbours{}.overlap_run(500, 20), std::nullopt);
  const std::vector<std::uint16_t> across = {3, 10, 511};
  EXPECT_EQ(n.sharing(across), (std::vector<Uid>{u, v}));  // u's two runs said once
  EXPECT_TRUE(n.sharing(std::vector<std::uint16_t>{6, 7}).empty());

  // No note while nothing is unchecked. One unit gets the singular wording, and several are joined
  // with commas in a single argument beside their count.
  EXPECT_FALSE(n.unchecked_note(kEn));
  n.unchecked = {u};
  EXPECT_EQ(n.unchecked_note(kEn)->text(),
            "One other unit on the line, 7FF1:00000001, was not checked for channels this run "
            "shares with it \u2014 left alone, or not saying where it is. Check the patch by eye.");
  n.unchecked = {u, v};
  EXPECT_EQ(n.unchecked_note(kEn)->args().at("uids"), text::Arg("7FF1:00000001, 7FF1:00000002"));
  EXPECT_EQ(n.unchecked_note(kEn)->args().at("count"), text::Arg(2));
}

// Puts results in a fixed order, so the tests don't depend on the order in which units were read.
// Runs compare by unit and sub-device only, which is enough while each such pair has at most one
// run.
template <class T>
void sort(std::vector<T>& v) {
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
    if constexpr (std::is_same_v<T, Slots>) {
      return std::tie(a.uid, a.sub_device) < std::tie(b.uid, b.sub_device);
    } else {
      return a < b;
    }
  });
}

TEST(Neighbours, TheBench) {
  test::SimLine line;
  Chosen chosen = Chosen::at_start(false);
  auto n = Neighbours::read(line.controller, kDimmer, chosen, kNoModels);
  ASSERT_TRUE(n) << n.error().message();
  sort(n->runs);
  std::vector<Slots> expected = {{kAura, 0, 1, 25}};
  // Sub-device s sits on the single slot s. The rack itself, sub-device 0, has no run, and its
  // slots 1 to 6 may lie inside the other unit's 1 to 25, since read() reports places and does not
  // judge overlaps.
  for (std::uint16_t s = 1; s <= 6; ++s) expected.push_back({kRack, s, s, s});
  sort(expected);
  EXPECT_EQ(n->runs, expected);
  EXPECT_TRUE(n->unchecked.empty());

  // Left alone: unchecked, and not asked. The unit under test never shows.
  chosen.set(kAura, false);
  chosen.set(kDimmer, false);
  // Emptied so that the loop below sees only the second reading; the first one did ask the unit
  // that is now left alone.
  line.tape.clear();
  n = Neighbours::read(line.controller, kDimmer, chosen, kNoModels);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->unchecked, std::vector<Uid>{kAura});
  EXPECT_EQ(n->runs.size(), 6u);
  for (const auto& e : line.tape) {
    auto p = e.request_packet();
    // Only GET requests are checked, as discovery may still address the whole line. With one unit
    // left alone and the other under test, the rack is the only one that may be asked.
    if (p && p->command_class == rdm::CommandClass::GetCommand) {
      EXPECT_EQ(p->destination, kRack);
    }
  }
}

SimDevice unit_at(std::uint32_t n, std::uint16_t address, std::uint16_t footprint) {
  SimDevice u(n, 0x7FF1);
  u.dmx_start_address = address;
  u.info.dmx_footprint = footprint;
  return u;
}

TEST(Neighbours, UnitsOfEveryShape) {
  const Uid me{0x7FF1, 1};
  // The unit has no address of its own; its sub-devices do. The second has an address but
  // footprint 0, so it occupies nothing and gives no run, without making the unit unchecked.
  SimDevice subs = unit_at(4, 0xFFFF, 0)
                       .with_sub_device_at(1, unit_at(4, 1, 4))
                       .with_sub_device_at(2, unit_at(4, 5, 0))
                       .with_sub_device_at(3, unit_at(4, 9, 4));
  SimDevice many = unit_at(5, 0xFFFF, 0);
  for (std::uint16_t s = 1; s <= 65; ++s) many = std::move(many).with_sub_device_at(s, unit_at(5, s, 1));
  // One sub-device that can't be placed spoils the whole unit: address 0 on the second also drops
  // the good run 20 to 21 of the first, and the unit is listed as unchecked.
  SimDevice bad_sub = unit_at(6, 0xFFFF, 0)
                          .with_sub_device_at(1, unit_at(6, 20, 2))
                          .with_sub_device_at(2, unit_at(6, 0, 2));
  SimDevice refusing_sub = unit_at(7, 0xFFFF, 0).with_sub_device_at(1, unit_at(7, 30, 2));
  // Only the sub-device refuses its device info; the root still answers. That too leaves the unit
  // unchecked instead of without channels.
  refusing_sub.subdevices.at(1).get_nacks.insert_or_assign(rdm::pid::kDeviceInfo,
                                                     rdm::NackReason::Code::HardwareFault);
  test::SimLine line(rdm::sim::SimResponder()
                         .with_device(unit_at(1, 1, 4))
                         .with_device(unit_at(2, 510, 8))
                         .with_device(unit_at(3, 0, 4))
                         .with_device(subs)
                         .with_device(many)
                         .with_device(bad_sub)
                         .with_device(refusing_sub)
                         .with_device(unit_at(8, 0xFFFF, 0)));
  auto n = Neighbours::read(line.controller, me, Chosen::at_start(false), kNoModels);
  ASSERT_TRUE(n) << n.error().message();
  sort(n->runs);
  sort(n->unchecked);
  // Unit 1 is the one under test and appears nowhere. Unit 8 has footprint 0 and no sub-devices,
  // so it is known to occupy nothing and is in neither list. Unit 5, with its 65 sub-devices, is
  // unchecked as a whole and none of its runs are kept.
  EXPECT_EQ(n->runs, (std::vector<Slots>{{{0x7FF1, 2}, 0, 510, 512},
                                       {{0x7FF1, 4}, 1, 1, 4},
                                       {{0x7FF1, 4}, 3, 9, 12}}));
  EXPECT_EQ(n->unchecked, (std::vector<Uid>{{0x7FF1, 3}, {0x7FF1, 5}, {0x7FF1, 6}, {0x7FF1, 7}}));
}

TEST(Neighbours, SilenceRetriesAndCancellation) {
  const Uid other{0x7FF1, 2};
  const auto line_with = [&](auto... answers) {
    auto line = std::make_unique<test::FakeLine>();
    line->fake->set_known_devices(std::vector<Uid>{other});  // discovery sends nothing
    line->fake->script(answers...);
    return line;
  };
  using testing::Answer;
  // Footprint 4 at address 100 gives the run 100 to 103.
  const rdm::Bytes info = test::device_info(4, 0, 100);
  {  // asked once more: the second answer counts
    auto line = line_with(Answer::silence(), Answer::ack(info));
    auto n = Neighbours::read(line->controller, test::kUnit, Chosen::at_start(false), kNoModels);
    ASSERT_TRUE(n) << n.error().message();
    EXPECT_EQ(n->runs, (std::vector<Slots>{{other, 0, 100, 103}}));
  }
  {  // silent twice: unchecked
    auto line = line_with(Answer::silence(), Answer::silence());
    auto n = Neighbours::read(line->controller, test::kUnit, Chosen::at_start(false), kNoModels);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->unchecked, std::vector<Uid>{other});
    EXPECT_TRUE(n->runs.empty());
  }
  {  // a failed line at the second asking ends it
    // The refusal is asked again just like silence, or the scripted error would never be reached.
    // An error of the line fails the whole reading, where a silent unit is merely listed as
    // unchecked.
    auto line = line_with(Answer::nack(0x0000), Answer::error("cable pulled"));
    auto n = Neighbours::read(line->controller, test::kUnit, Chosen::at_start(false), kNoModels);
    ASSERT_FALSE(n);
    EXPECT_EQ(n.error().kind(), rdm::RdmError::Kind::Transport);
  }
  {  // cancelled: ends it
    // The line starts with no script because the answer needs the flag, which must be registered
    // with the controller before the reading begins. The flag is set while the request is under
    // way, so the reading has to end as cancelled and not count the empty reply as silence.
    auto line = line_with();
    auto flag = std::make_shared<std::atomic<bool>>(false);
    line->controller.cancel_flags().push_back(flag);
    line->fake->script(Answer::custom([flag](const rdm::RdmPacket&) {
      flag->store(true);
      return rdm::Bytes{};
    }));
    auto n = Neighbours::read(line->controller, test::kUnit, Chosen::at_start(false), kNoModels);
    ASSERT_FALSE(n);
    EXPECT_EQ(n.error().kind(), rdm::RdmError::Kind::Cancelled);
  }
}

}  // namespace neighbours_test
}  // namespace veltrix::tasks::neighbours
