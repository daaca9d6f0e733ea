// Nearest-rank round-trip statistics and their JSON form.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "snapshot/json_checks.hpp"
#include "veltrix/tasks/poll/round_trip.hpp"

namespace veltrix::tasks::poll {
namespace round_trip_test {

namespace checks = findings::snapshot::checks;

// A percentile is the value at rank ceil(p * n), with no interpolation. For 20 values p50 is rank
// 10, position 9, and p95 is rank 19, position 18; for 19 values ceil(18.05) is also 19, so p95 is
// then the maximum.
TEST(RoundTrip, NearestRankPositions) {
  // Values 1..n in a shuffled order: the value at position k is k + 1.
  const struct {
    std::size_t n, p50, p95;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {4, 1, 3}, {19, 9, 18}, {20, 9, 18}, {100, 49, 94}};
  for (const auto& c : cases) {
    std::vector<std::uint64_t> v(c.n);
    // Filling through reverse iterators puts n first and 1 last, so the result is right only if
    // round_trip_of does not rely on sorted input.
    std::iota(v.rbegin(), v.rend(), 1);  // descending
    const auto r = round_trip_of(v);
    ASSERT_TRUE(r) << c.n;
    EXPECT_EQ(*r, (RoundTrip{c.n, 1, c.p50 + 1, c.p95 + 1, c.n})) << c.n;
  }
  // No samples means no statistics, rather than a set of zeros.
  EXPECT_FALSE(round_trip_of({}));
  const std::vector<std::uint64_t> any_order{1100, 900, 1000};
  // Sorted, these are 900, 1000, 1100. The ranks are ceil(1.5) = 2 and ceil(2.85) = 3, so p95
  // equals the maximum.
  EXPECT_EQ(round_trip_of(any_order), (RoundTrip{3, 900, 1000, 1100, 1100}));
  const std::vector<std::uint64_t> one{42};
  EXPECT_EQ(round_trip_of(one), (RoundTrip{1, 42, 42, 42, 42}));
}

TEST(RoundTrip, JsonForm) {
  const RoundTrip r{3, 900, 1000, 1100, 1100};
  checks::expect_sinks(r, R"({"replies":3,"min_us":900,"p50_us":1000,"p95_us":1100,"max_us":1100})");
  // The array form lists the fields in the order they are written as an object, and all five must
  // be there.
  EXPECT_EQ(checks::read_both<RoundTrip>(R"([3,900,1000,1100,1100])"), r);
  EXPECT_EQ(checks::read_both<RoundTrip>(
                R"({"max_us":1100,"x":1,"p95_us":1100,"p50_us":1000,"min_us":900,"replies":3})"),
            r);
  checks::expect_refusals<RoundTrip>({
      {R"({"replies":3,"min_us":900,"p50_us":1000,"p95_us":1100})", "missing field `max_us`"},
      {R"({"replies":3,"min_us":1,"replies":3,"p50_us":1,"p95_us":1,"max_us":1})",
       "duplicate field `replies`", ""},
      {"[3,900]", "invalid length 2, expected struct RoundTrip with 5 elements"},
      {"7", "invalid type: integer `7`, expected struct RoundTrip"},
  });
  checks::expect_required_as_read(r);
  std::vector<testing::SchemaCase> cases;
  checks::add_schema_cases<RoundTrip>(cases, "RoundTrip", {r});
  checks::expect_schemas_hold(cases);
  const auto schema = json::schema_document<RoundTrip>(json::SchemaForm::Read);
  // The count of replies and the times in microseconds have different integer formats in the
  // schema.
  EXPECT_EQ(schema["properties"]["replies"]["format"], "uint");
  EXPECT_EQ(schema["properties"]["max_us"]["format"], "uint64");
}

}  // namespace round_trip_test
}  // namespace veltrix::tasks::poll
