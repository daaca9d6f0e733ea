// Holding DMX levels on the line and reading back what it holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::session {
namespace dmx_hold_test {

using checks::failure;

// Owns the session and keeps a plain pointer to the transport the session was given. The session
// owns that transport, so `fake` may be used only while `session` is alive.
struct OnLine {
  OnLine() {
    auto owned = std::make_unique<testing::FakeTransport>();
    // Taken before the move: afterwards `owned` is empty and the test would have no way to reach
    // the transport.
    fake = owned.get();
    session = Session::with_transport_for(std::move(owned), 1, kSimulatedManufacturer, true, std::nullopt);
  }
  testing::FakeTransport* fake = nullptr;
  std::shared_ptr<Session> session;
};

TEST(HoldDmx, TheArrayFormHoldsTheWholeUniverse) {
  OnLine on;
  EXPECT_EQ(json::held_dmx_json(*on.session), std::nullopt);
  // Position two is `all`, so 255 with an empty `levels` list and null slots fills all 512
  // channels. The space and newline after the array are accepted.
  const auto report = nlohmann::json::parse(json::hold_dmx_json(*on.session, "[null,255,[],null,null] \n"));
  EXPECT_EQ(report["slots"], 512);
  EXPECT_EQ(report["channels"].size(), 512u);
  ASSERT_TRUE(on.fake->held_dmx());
  EXPECT_EQ(on.fake->held_dmx()->length(), 512u);

  // The slots come before the placement in the array form.
  (void)json::hold_dmx_json(*on.session, "[null,null,[[1,10],[30,20]],40,null]");
  const auto held = nlohmann::json::parse(*json::held_dmx_json(*on.session));
  // The slot count is the 40 asked for, not the highest channel named, which is 30. Just the two
  // channels given are listed, so index 1 is channel 30.
  EXPECT_EQ(held["slots"], 40);
  EXPECT_TRUE(held["fixture"].is_null());
  ASSERT_EQ(held["channels"].size(), 2u);
  EXPECT_EQ(held["channels"][1]["channel"], 30);
  EXPECT_TRUE(held["channels"][1]["fixture_channel"].is_null());
  EXPECT_EQ(held["notes"], nlohmann::json::array());
}

TEST(HoldDmx, BadRequestsAndAReleasedLineSendNothing) {
  OnLine on;
  // `levels` is required even when `all` is given.
  EXPECT_NE(failure([&] { (void)json::hold_dmx_json(*on.session, R"({"all":3})"); }).find("missing field `levels`"),
            std::string::npos);
  // 256 is one more than a DMX slot, a single byte, can carry.
  EXPECT_NE(failure([&] { (void)json::hold_dmx_json(*on.session, R"({"levels":[[1,256]]})"); }), "(no failure)");
  EXPECT_NE(failure([&] { (void)json::hold_dmx_json(*on.session, "[null,null]"); })
                .find("expected struct HoldPlan with 5 elements"),
            std::string::npos);
  // Releasing is final for the session: the hold after it is well formed and is still refused.
  EXPECT_TRUE(on.session->release_line().empty());
  EXPECT_EQ(failure([&] { (void)json::hold_dmx_json(*on.session, R"({"levels":[]})"); }),
            "Veltrix is closing and has taken its output off the line; nothing more is sent");
  EXPECT_FALSE(on.fake->held_dmx());
  // The count covers the whole test, so neither the malformed requests nor the refused one reached
  // the transport.
  EXPECT_EQ(on.fake->count(testing::FakeTransport::Op::SendDmx), 0u);
}

TEST(HoldDmx, TwoHoldsAreOneMarkedTaskUntilRelease) {
  OnLine on;
  if (!on.session->core().marking) GTEST_SKIP() << "no running-task folder";
  const auto& marker = on.session->core().marking->marker;
  // The marker is the process's, shared with sessions of earlier tests,
  // which end on their own threads: count this session's task only.
  const std::size_t before = marker->file().tasks.size();
  (void)json::hold_dmx_json(*on.session, R"({"levels":[[1,255]]})");
  (void)json::hold_dmx_json(*on.session, R"({"levels":[[2,255]]})");
  auto tasks = marker->file().tasks;
  // The second hold changes the levels under the task the first one entered, so the list grows by
  // one, not two.
  ASSERT_EQ(tasks.size(), before + 1);
  EXPECT_EQ(tasks.back().kind, state::running::TaskKind::Output);
  EXPECT_TRUE(on.session->release_line().empty());
  EXPECT_EQ(marker->file().tasks.size(), before);
  EXPECT_FALSE(on.fake->held_dmx());
}

}  // namespace dmx_hold_test
}  // namespace veltrix::session
