// Readdressing a line by plan on the session: the line document read from
// the units and read back unchanged, a plan row given as an array applied
// and put back, a unit moved by hand since the line was read, cancelling
// between rows with the progress seen meanwhile, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/json.hpp"

namespace veltrix::session {
namespace plans_test {

using checks::failure;
using Json = nlohmann::json;
using rdm::sim::SimDevice;

const std::string kA = "7FF1:00000001";
const std::string kB = "7FF1:00000002";
const std::string kC = "7FF1:00000003";

// A unit at `address` with a 4-slot and an 8-slot personality.
SimDevice sim_unit(std::uint32_t device, std::uint16_t address, std::string label) {
  SimDevice u(device, 0x7FF1);
  u.dmx_start_address = address;
  u.device_label = std::move(label);
  u.personalities = {{1, 4, rdm::pid::text::Text{"4 channel", std::nullopt}},
                     {2, 8, rdm::pid::text::Text{"8 channel", std::nullopt}}};
  return u;
}

// Three units at 1, 5 and 9; the third with a blank label.
struct Line : checks::SimUnits {
  Line() : SimUnits({sim_unit(1, 1, "left"), sim_unit(2, 5, "right"), sim_unit(3, 9, "  ")}) {}
  std::string read() { return json::plan_line_json(*line, {kA, kB, kC}); }
  std::size_t sets() const {
    std::size_t n = 0;
    for (const auto& p : fake->sent_packets()) n += p.command_class == rdm::CommandClass::SetCommand;
    return n;
  }
};

TEST(PlanLine, ReadsTheChosenUnitsAndReadsBackUnchanged) {
  Line u;
  // C does not answer DEVICE_INFO: it is left out.
  *u.intercept = [](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
    if (r.pid == rdm::pid::kDeviceInfo && r.destination == rdm::Uid::parse(kC).value())
      return std::optional<rdm::Bytes>{};
    return std::nullopt;
  };
  const std::string text = u.read();
  const Json line = Json::parse(text);
  ASSERT_EQ(line.size(), 2u) << text;
  EXPECT_EQ(line[0]["uid"], kA);
  EXPECT_EQ(line[0]["label"], "left");
  EXPECT_EQ(line[0]["address"], 1);
  EXPECT_EQ(line[0]["personality"], 1);
  EXPECT_EQ(line[0]["footprint"], 4);
  EXPECT_EQ(line[0]["personalities"][1], Json::parse(R"({"number":2,"footprint":8,"description":"8 channel"})"));
  EXPECT_EQ(text.rfind(R"([{"uid":")" + kA + R"(","label":"left","address":1,)", 0), 0u) << text;
  // Read back and written again: the same text.
  const auto units =
      ::veltrix::json::read<std::vector<tasks::edit::plan::LineUnit>>(text).value();
  EXPECT_EQ(::veltrix::json::write(units), text);

  // A blank label is none; a unit left alone is refused before anything is sent.
  *u.intercept = nullptr;
  EXPECT_TRUE(Json::parse(u.read())[2]["label"].is_null());
  u.line->set_chosen({rdm::Uid::parse(kB).value()}, false);
  const auto sent = u.fake->sent_packets().size();
  EXPECT_EQ(failure([&] { u.read(); }), kB + " is left alone, so a plan does not change it");
  EXPECT_EQ(u.fake->sent_packets().size(), sent);
}

TEST(PlanApply, ARowAsAnArrayAppliedThenPutBack) {
  Line u;
  const std::string line = u.read();
  EXPECT_FALSE(json::plan_put_back_json(*u.line));
  EXPECT_FALSE(json::plan_progress_json(*u.line));
  // Address 20, personality unchanged.
  const std::string plan = R"({"rows":[[")" + kB + R"(",20,null]],"put_back":false})";
  const Json checked = Json::parse(json::plan_check_json(*u.line, line, plan));
  EXPECT_EQ(checked["units"][0]["to"]["address"], 20);
  EXPECT_TRUE(checked["units"][0]["refusals"].empty());
  const Json applied = Json::parse(json::plan_apply_json(*u.line, line, plan));
  ASSERT_EQ(applied["rows"].size(), 1u) << applied;
  EXPECT_EQ(applied["rows"][0]["outcome"], "done");
  EXPECT_EQ(applied["outcome"], "all");
  EXPECT_EQ(u.unit(kB.c_str()).dmx_start_address, 20);
  EXPECT_FALSE(json::plan_progress_json(*u.line));

  // A second plan moving it again keeps the setting from before the first.
  const std::string moved = u.read();
  (void)json::plan_apply_json(*u.line, moved, R"({"rows":[{"uid":")" + kB + R"(","dmx_address":30}]})");
  const auto back = json::plan_put_back_json(*u.line);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, R"({"rows":[{"uid":")" + kB + R"(","dmx_address":5,"personality":1}],"put_back":true})");
  EXPECT_EQ(json::plan_put_back_json(*u.line), back);  // asking changes nothing
  // Applying it brings the unit back and empties the map.
  const Json put = Json::parse(json::plan_apply_json(*u.line, u.read(), *back));
  EXPECT_EQ(put["outcome"], "all") << put;
  EXPECT_EQ(u.unit(kB.c_str()).dmx_start_address, 5);
  EXPECT_FALSE(json::plan_put_back_json(*u.line));
}

TEST(PlanApply, PersonalityFirstAndAUnitMovedByHandStopsThePlan) {
  Line u;
  const std::string line = u.read();
  std::vector<std::uint16_t> set_pids;
  *u.intercept = [&](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
    if (r.command_class == rdm::CommandClass::SetCommand) set_pids.push_back(r.pid);
    return std::nullopt;
  };
  // C by hand to 100; A goes to 8 channels at 20, then C would move.
  u.unit(kC.c_str()).dmx_start_address = 100;
  const std::string plan = R"({"rows":[{"uid":")" + kA + R"(","dmx_address":20,"personality":2},)" +
                           R"({"uid":")" + kC + R"(","dmx_address":40}]})";
  const Json applied = Json::parse(json::plan_apply_json(*u.line, line, plan));
  ASSERT_EQ(applied["rows"].size(), 2u) << applied;
  EXPECT_EQ(applied["rows"][0]["outcome"], "done");
  EXPECT_EQ(set_pids, (std::vector<std::uint16_t>{rdm::pid::kDmxPersonality, rdm::pid::kDmxStartAddress}));
  EXPECT_EQ(applied["rows"][1]["outcome"], "moved");
  EXPECT_EQ(applied["rows"][1]["sentence"]["id"], "plan-moved");
  EXPECT_EQ(applied["outcome"], "part");
  // Only A changed; C is not put back.
  const Json back = Json::parse(json::plan_put_back_json(*u.line).value());
  ASSERT_EQ(back["rows"].size(), 1u);
  EXPECT_EQ(back["rows"][0], Json::parse(R"({"uid":")" + kA + R"(","dmx_address":1,"personality":1})"));
}

TEST(PlanApply, CancelLetsTheRowFinishAndProgressShowsTheWay) {
  Line u;
  const std::string line = u.read();
  std::vector<Json> seen;
  *u.intercept = [&](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
    if (r.command_class == rdm::CommandClass::SetCommand && r.pid == rdm::pid::kDmxStartAddress) {
      if (auto progress = json::plan_progress_json(*u.line)) seen.push_back(Json::parse(*progress));
      json::cancel_plan(*u.line);
    }
    return std::nullopt;
  };
  const std::string plan = R"({"rows":[{"uid":")" + kA + R"(","dmx_address":100},{"uid":")" + kB +
                           R"(","dmx_address":200}]})";
  const Json applied = Json::parse(json::plan_apply_json(*u.line, line, plan));
  ASSERT_EQ(applied["rows"].size(), 2u) << applied;
  EXPECT_EQ(applied["rows"][0]["outcome"], "done");
  EXPECT_EQ(applied["rows"][1]["outcome"], "not_reached");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], Json::parse(R"({"of":2,"sending":")" + kA + R"(","rows":[]})"));
  EXPECT_FALSE(json::plan_progress_json(*u.line));
  EXPECT_EQ(u.unit(kB.c_str()).dmx_start_address, 5);
  // The next apply starts with the flag cleared.
  *u.intercept = nullptr;
  const Json again = Json::parse(json::plan_apply_json(*u.line, u.read(), plan));
  ASSERT_EQ(again["rows"].size(), 1u) << again;  // A is at 100 already
  EXPECT_EQ(again["rows"][0]["uid"], kB);
  EXPECT_EQ(again["rows"][0]["outcome"], "done");
}

TEST(PlanApply, RefusedBeforeAnythingIsSent) {
  const std::string to_20 = R"({"rows":[[")" + kB + R"(",20,null]]})";
  struct Case {
    std::string name;
    std::function<void(Line&)> arrange;
    std::string plan;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"a unit left alone", [](Line& u) { u.line->set_chosen({rdm::Uid::parse(kB).value()}, false); }, to_20,
       kB + " is left alone, so a plan does not change it"},
      {"DMX held",
       [](Line& u) {
         u.fake->set_can_send_dmx(true);
         (void)u.fake->send_dmx(rdm::DmxFrame{});
       },
       to_20, kHeldLevels},
      {"a row that cannot be sent", [](Line&) {}, R"({"rows":[[")" + kB + R"(",510,null]]})",
       "the plan has a row that cannot be sent, or leaves two units partly on the same slots"},
      {"the line released", [](Line& u) { (void)u.line->release_line(); }, to_20, kClosing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line u;
    const std::string line = u.read();
    c.arrange(u);
    const auto sets = u.sets();
    EXPECT_EQ(failure([&] { (void)json::plan_apply_json(*u.line, line, c.plan); }), c.failure);
    EXPECT_EQ(u.sets(), sets);
  }
  Line u;
  EXPECT_EQ(failure([&] { (void)json::plan_check_json(*u.line, "[]", R"({"rows":[{"dmx_address":1}]})"); }),
            "missing field `uid` at line 1 column 26");
}

}  // namespace plans_test
}  // namespace veltrix::session
