// What the compare window reads of comparisons and saved snapshots, over
// records built in code and over two readings of the simulated bench between
// which a unit queued a message.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim_bench.hpp"
#include "veltrix/client/records/comparison.hpp"

namespace veltrix::client {
namespace comparison_test {

namespace compare = findings::compare;
using findings::snapshot::QueuedEntry;
using findings::snapshot::StatusEntry;

TEST(ComparisonTimes, ElapsedAndTakenAtKeepTheMilliseconds) {
  compare::Comparison comparison;
  // 90,000 ms are 90 s; comparing durations converts the units, so the expected value can be given
  // in seconds.
  comparison.elapsed_ms = 90'000;
  EXPECT_EQ(elapsed(comparison), std::chrono::seconds(90));

  compare::SnapshotRef ref;
  ref.taken_at_unix_ms = 1'500;
  // A moment counts seconds with a fraction: 1,500 ms must give 1.5, where whole seconds would cut
  // it to 1.
  EXPECT_DOUBLE_EQ(taken_at(ref).time_since_epoch().count(), 1.5);
  // Zero is read as the epoch itself, equal to a default UnixMoment, and not as a missing time.
  ref.taken_at_unix_ms = 0;
  EXPECT_EQ(taken_at(ref), UnixMoment{});

  stores::captures::SavedSnapshot saved;
  saved.path = "/data/7FF1-00000042/20260101T000000Z-snapshot.json";
  // The full path serves as the identity of a saved snapshot.
  EXPECT_EQ(id(saved), saved.path);
}

// Sets the sub-device and leaves the rest at its defaults, since the sub-device is the one member
// the table checks for this kind.
compare::SensorChanged sensor_on(std::uint16_t sub_device) {
  compare::SensorChanged sensor;
  sensor.sub_device = sub_device;
  return sensor;
}

compare::SensorOnlyIn only_in(std::uint16_t sub_device) {
  compare::SensorOnlyIn sensor;
  sensor.sub_device = sub_device;
  return sensor;
}

TEST(ComparisonDifference, FactsOfEachKind) {
  StatusEntry entry;
  entry.id = 0x0001;
  QueuedEntry queued{.pid = 0x00F0, .name = "DMX_START_ADDRESS", .value = std::nullopt, .value_hex = "00 05"};
  struct Case {
    const char* name;
    compare::Difference difference;
    // Zero is a real answer here and differs from nullopt: the cleared finding on sub-device 0
    // must give 0, while kinds that belong to no sub-device give nothing.
    std::optional<std::uint16_t> sub_device;
    bool status, queued;
  };
  // The last case is the one to watch: SubDeviceOnlyIn carries the number 5, yet sub_device()
  // gives nothing for it, because that number is not reported as the place of a change.
  const Case cases[] = {
      {"finding appeared", compare::FindingAppeared{3, {}}, 3, false, false},
      {"finding cleared", compare::FindingCleared{0, {}}, 0, false, false},
      {"sensor", sensor_on(2), 2, false, false},
      {"sensor only in", only_in(1), 1, false, false},
      {"status appeared", compare::StatusAppeared{entry}, std::nullopt, true, false},
      {"status cleared", compare::StatusCleared{entry}, std::nullopt, true, false},
      {"queued", compare::Queued{queued}, std::nullopt, false, true},
      {"rollup", compare::Rollup{}, std::nullopt, false, false},
      {"sub-device only in", compare::SubDeviceOnlyIn{.number = 5}, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sub_device(c.difference), c.sub_device);
    // Both accessors give a null pointer for the kinds they do not cover, so the entries are
    // dereferenced below only where the case expects one.
    EXPECT_EQ(status_entry(c.difference) != nullptr, c.status);
    EXPECT_EQ(queued_entry(c.difference) != nullptr, c.queued);
    if (c.status) {
      EXPECT_EQ(*status_entry(c.difference), entry);
    }
    if (c.queued) {
      EXPECT_EQ(*queued_entry(c.difference), queued);
    }
  }
}

TEST(ComparisonOnTheBench, AQueuedMessageThatAppearedReads) {
  checks::SimBench bench;
  // This reading has to come before the message is queued, or both snapshots would hold it and the
  // comparison would show no change.
  const auto before = bench.line->snapshot(checks::kDimmer);
  // Someone sets the address on the dimmer's panel: the unit queues the change.
  bench.unit(checks::kDimmer).queued.push_back({.pid = 0x00F0, .data = {0x00, 0x05}});
  // The bench's clock is moved by hand, so the two minutes pass without waiting; the elapsed time
  // is then checked as a lower bound.
  bench.clock->advance(std::chrono::minutes(2));
  const auto after = bench.line->snapshot(checks::kDimmer);
  ASSERT_FALSE(after->queued.empty());

  // The later reading goes first and the earlier second; the check on comparison.before below
  // confirms which one is taken as the start.
  const compare::Comparison comparison = bench.line->compare(*after, *before);
  EXPECT_EQ(taken_at(comparison.before), unix_moment(before->taken_at_unix_ms));
  EXPECT_GE(elapsed(comparison), std::chrono::minutes(2));
  // Searched by kind and not by position, so the test does not depend on what other changes the
  // comparison lists or where.
  const auto change = std::find_if(comparison.changes.begin(), comparison.changes.end(),
                                   [](const compare::Change& c) { return queued_entry(c.difference) != nullptr; });
  // Has to be an ASSERT: the iterator is dereferenced right after, which would be undefined at
  // end().
  ASSERT_NE(change, comparison.changes.end());
  EXPECT_EQ(queued_entry(change->difference)->pid, 0x00F0);
  EXPECT_EQ(status_entry(change->difference), nullptr);
  EXPECT_EQ(sub_device(change->difference), std::nullopt);
  // The message takes its id and arguments over from the change; the wording comes in with
  // render(), here for a default Locale, and is only required not to be empty.
  const auto said = message(*change);
  EXPECT_EQ(said.id(), "compare-queued");
  EXPECT_EQ(said.id(), change->id);
  EXPECT_EQ(said.args(), change->args);
  EXPECT_FALSE(said.render(text::Locale()).empty());
}

}  // namespace comparison_test
}  // namespace veltrix::client
