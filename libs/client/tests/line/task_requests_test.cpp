// The requests the live tasks send, as the engine's codec writes them: the
// members the line reads, a hold with nothing given, the optional members
// only when given, and every integer that does not fit refused by name.
#include "veltrix/client/line/task_requests.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::client {
namespace task_requests_test {

using Json = nlohmann::json;
using tasks::sweep::SweepCheck;

// Goes through the engine's own writer and back through a parser, so the tests compare members by
// value and do not depend on their order or spacing in the text.
template <class T>
Json written(const T& request) {
  return Json::parse(::veltrix::json::write(request));
}

// The message of the ClientError `call` throws; "(none)" when it throws none.
template <class F>
std::string refusal(F call) {
  // An exception of another type is not caught here: it leaves the helper and fails the test
  // instead of passing for a refusal.
  try {
    call();
  } catch (const ClientError& e) {
    return e.message();
  }
  return "(none)";
}

TEST(TaskRequests, LoadRequestCarriesLevelSecondsAndSlotPairs) {
  const Json load = written(load_request(80, 30, {{1, 255}, {2, 0}}));
  EXPECT_EQ(load["level"], 80);
  EXPECT_EQ(load["seconds"], 30);
  EXPECT_EQ(load["slots"], Json::parse("[[1,255],[2,0]]"));
  // 255 is the highest level that fits. With no pairs the member must still be an empty array,
  // since a missing one would read as null and differ.
  EXPECT_EQ(written(load_request(255, 120, {}))["slots"], Json::array());
}

TEST(TaskRequests, HoldPlanWithNothingGivenAndWithEverything) {
  const Json bare = written(hold_plan(std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt));
  // `bare` is const, and nlohmann's operator[] on a const object needs the key to exist, so this
  // also relies on "fixture" and "all" being written as null.
  EXPECT_TRUE(bare["fixture"].is_null()) << bare;
  EXPECT_TRUE(bare["all"].is_null()) << bare;
  EXPECT_EQ(bare["levels"], Json::array()) << bare;
  // These two may be null or left out altogether, so contains() has to come before the read.
  for (const char* absent : {"slots", "placed"}) {
    EXPECT_TRUE(!bare.contains(absent) || bare[absent].is_null()) << absent << " in " << bare;
  }

  // The pair is start address, then footprint, and comes out as an object with named members; the
  // last argument becomes "slots".
  const Json full = written(hold_plan("7FF0:00000002", 10, {{3, 200}},
                                      std::pair<std::int64_t, std::int64_t>{101, 12}, 12));
  EXPECT_EQ(full["fixture"], "7FF0:00000002");
  EXPECT_EQ(full["all"], 10);
  EXPECT_EQ(full["levels"], Json::parse("[[3,200]]"));
  EXPECT_EQ(full["slots"], 12);
  EXPECT_EQ(full["placed"], Json::parse(R"({"start_address":101,"footprint":12})"));
}

TEST(TaskRequests, SweepRequestKeepsOrderAndCheckAndTheStepBySweepSendsNoSeconds) {
  // The personalities go out as given, 3 before 1, not sorted.
  const Json sweep = written(sweep_request("7FF0:00000002", {3, 1}, SweepCheck::Walk, 0));
  EXPECT_EQ(sweep["uid"], "7FF0:00000002");
  EXPECT_EQ(sweep["personalities"], Json::parse("[3,1]"));
  EXPECT_EQ(sweep["check"], "walk");
  EXPECT_EQ(sweep["seconds"], 0);
  EXPECT_EQ(written(sweep_request("7FF0:00000002", {}, SweepCheck::Load, 45))["seconds"], 45);
}

TEST(TaskRequests, ValuesThatDoNotFitAreRefusedByName) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string refused;
  };
  // Each case has one value out of range and the rest valid, so the message must name that value.
  // The limits are those of unsigned 8, 16 and 32 bit integers; -1 seconds is refused rather than
  // wrapped to 4294967295.
  const std::vector<Case> cases = {
      {"level", [] { load_request(256, 30, {}); }, "level 256 is not within 0 to 255"},
      {"seconds", [] { load_request(80, -1, {}); }, "seconds -1 is not within 0 to 4294967295"},
      {"slot channel",
       [] {
         load_request(80, 30, {{70000, 1}});
       },
       "channel 70000 is not within 0 to 65535"},
      {"hold level",
       [] {
         hold_plan(std::nullopt, std::nullopt, {{1, 300}}, std::nullopt, std::nullopt);
       },
       "level 300 is not within 0 to 255"},
      {"footprint",
       [] {
         hold_plan("7FF0:00000002", std::nullopt, {}, std::pair<std::int64_t, std::int64_t>{1, -2},
                   std::nullopt);
       },
       "footprint -2 is not within 0 to 65535"},
      {"personality",
       [] {
         // The 1 fits and the 256 does not, so the check has to reach past the first element.
         sweep_request("7FF0:00000002", {1, 256}, SweepCheck::Snapshot, 0);
       },
       "personality 256 is not within 0 to 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal(c.call), c.refused);
  }
  // Just the throwing of a ClientError is checked for a bad UID; its wording is left open.
  EXPECT_NE(refusal([] { sweep_request("not a uid", {}, SweepCheck::Snapshot, 0); }), "(none)");
}

}  // namespace task_requests_test
}  // namespace veltrix::client
