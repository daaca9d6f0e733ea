// Identify on the session: the walk kept between calls, lighting the
// unlabelled units, one unit's identify the right way round for its model,
// and the walk ended when the line is released.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {
namespace identify_test {

using checks::failure;
using rdm::sim::SimDevice;

constexpr char kA[] = "7FF1:0000000A";
constexpr char kB[] = "7FF1:0000000B";
constexpr char kDimmer[] = "7FF1:00000042";  // its sample model file inverts identify

// Two plain units and the dimmer.
struct Units : checks::SimUnits {
  Units() : SimUnits({SimDevice(0x0A, 0x7FF1), SimDevice(0x0B, 0x7FF1), SimDevice::sim_dimmer(0x42)}) {}
};

TEST(IdentifyOnSession, AWalkKeptBetweenCalls) {
  Units u;
  EXPECT_EQ(failure([&] { json::identify_walk_step(*u.line); }), "no identify walk in progress");
  EXPECT_EQ(json::identify_walk_stop(*u.line), "[]");

  json::identify_walk_start(*u.line, {kA, kB, kDimmer});
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);
  // A list with a text that is no UID changes nothing.
  EXPECT_NE(failure([&] { json::identify_walk_start(*u.line, {kA, "nonsense"}); }), "(no failure)");

  EXPECT_EQ(json::identify_walk_step(*u.line), R"({"lit":"7FF1:0000000A","position":1,"count":3,"failed":[]})");
  EXPECT_TRUE(u.unit(kA).identify);
  EXPECT_EQ(json::identify_walk_current(*u.line), kA);

  u.unit(kB).unanswered_set_pids = {rdm::pid::kIdentifyDevice};
  const auto second = nlohmann::json::parse(json::identify_walk_step(*u.line));
  EXPECT_EQ(second["lit"], kDimmer);
  EXPECT_EQ(second["position"], 3);
  ASSERT_EQ(second["failed"].size(), 1u);
  EXPECT_EQ(second["failed"][0]["problem"]["id"], "identify-refused");
  EXPECT_FALSE(u.unit(kA).identify);
  EXPECT_FALSE(u.unit(kDimmer).identify) << "the dimmer shows itself with identify off";

  EXPECT_EQ(json::identify_walk_step(*u.line), R"({"lit":null,"position":0,"count":3,"failed":[]})");
  EXPECT_TRUE(u.unit(kDimmer).identify) << "put out the inverted way";
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);
  EXPECT_EQ(failure([&] { json::identify_walk_step(*u.line); }), "no identify walk in progress");

  // A new walk puts the lit unit of the old one out without a word; stop ends it.
  json::identify_walk_start(*u.line, {kA});
  json::identify_walk_step(*u.line);
  json::identify_walk_start(*u.line, {});
  EXPECT_FALSE(u.unit(kA).identify);
  EXPECT_EQ(json::identify_walk_step(*u.line), R"({"lit":null,"position":0,"count":0,"failed":[]})");
  json::identify_walk_start(*u.line, {kA});
  json::identify_walk_step(*u.line);
  u.unit(kA).unanswered_set_pids = {rdm::pid::kIdentifyDevice};
  const auto stopped = nlohmann::json::parse(json::identify_walk_stop(*u.line));
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0]["problem"]["id"], "identify-still-on");
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);
}

TEST(IdentifyOnSession, UnlabelledUnitsAndOneUnitsIdentify) {
  Units u;
  u.unit(kA).device_label = "Stage left";
  u.unit(kB).device_label = "   ";
  const auto report = nlohmann::json::parse(json::identify_unlabelled_json(*u.line, {kA, kB}));
  EXPECT_EQ(report["lit"], nlohmann::json({kB}));
  EXPECT_EQ(report["labelled"], nlohmann::json::parse(R"([{"uid":"7FF1:0000000A","label":"Stage left"}])"));
  EXPECT_TRUE(u.unit(kB).identify);
  EXPECT_NE(failure([&] { json::identify_unlabelled_json(*u.line, {"7FF1"}); }), "(no failure)");

  json::set_identify_lit(*u.line, kDimmer, true);
  EXPECT_FALSE(u.unit(kDimmer).identify) << "lit the inverted way";
  EXPECT_TRUE(json::identify_lit(*u.line, kDimmer));
  json::set_identify_lit(*u.line, kDimmer, false);
  EXPECT_TRUE(u.unit(kDimmer).identify);
  // Without DEVICE_INFO nothing is sent.
  u.unit(kDimmer).silent_pids = {rdm::pid::kDeviceInfo};
  EXPECT_NE(failure([&] { json::set_identify_lit(*u.line, kDimmer, true); }).find("DEVICE_INFO"), std::string::npos);
  EXPECT_TRUE(u.unit(kDimmer).identify);
}

TEST(IdentifyOnSession, ReleasingTheLineEndsTheWalk) {
  Units u;
  json::identify_walk_start(*u.line, {kA, kB});
  json::identify_walk_step(*u.line);
  EXPECT_EQ(u.line->release_line(), std::vector<std::string>{});
  EXPECT_FALSE(u.unit(kA).identify);
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);

  Units stuck;
  json::identify_walk_start(*stuck.line, {kA});
  json::identify_walk_step(*stuck.line);
  stuck.unit(kA).unanswered_set_pids = {rdm::pid::kIdentifyDevice};
  const auto left = stuck.line->release_line();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind("7FF1:0000000A: may still be identifying", 0), 0u) << left[0];
}

}  // namespace identify_test
}  // namespace veltrix::session
