// Planning a load from a monitor session's baseline: the caller's channels
// checked against the unit, the model file's plan fitted or refused with a
// note, the slots the fixture's own table rests, the hold plan for a unit
// with a footprint and through its modules; `run` and the request's clamps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"

namespace veltrix::tasks::load {
namespace plan_test {

using namespace std::chrono_literals;

// Appears in the expected messages as `4D50:00000007`. The library entry and the session below are
// both built from this uid and `kModel`, so that the model file is found for the unit.
constexpr rdm::Uid kUnit{0x4D50, 0x00000007};
constexpr std::uint16_t kModel = 0x0012;

// Offsets count from 0 while the channels in requests, plans and notes count from 1, so offset 2
// is channel 3. `modifies` holds the offset of another slot, not its channel.
findings::snapshot::SlotReading slot(std::uint16_t offset, std::string kind, std::optional<std::uint16_t> id,
                           std::optional<std::uint16_t> modifies = std::nullopt,
                           std::optional<std::uint8_t> default_value = std::nullopt,
                           std::optional<std::string> label = std::nullopt) {
  findings::snapshot::SlotReading s;
  s.offset = offset;
  s.kind = std::move(kind);
  s.slot_id = id;
  s.modifies = modifies;
  s.default_value = default_value;
  s.label = std::move(label);
  return s;
}

// A wheel at offset 2 with its fine slot, a dimmer at 0 and a control slot
// at 5 modifying the dimmer; the macro at offset 9 lies past a footprint of 8.
std::vector<findings::snapshot::SlotReading> wheel_table() {
  // In the tests below the wheel rests at its default of 10, the fine and control slots at 0, and
  // the dimmer is left to the requested level. Offset 9 is channel 10, outside 1 to 8, so it is
  // only noted.
  return {
      slot(0, "primary", 0x0001, std::nullopt, 0, "Dimmer"),
      slot(2, "primary", 0x0201, std::nullopt, 10, "Colour wheel"),
      slot(3, "fine", std::nullopt, 2),
      slot(5, "control", std::nullopt, 0, std::nullopt, "Lamp on"),
      slot(9, "primary", 0x0504, std::nullopt, 0, "Macro"),
  };
}

// What a row may vary in the model file. The default footprint matches the sessions' 8 slots, so a
// plan fits unless the row says otherwise.
struct ModelPlan {
  std::uint16_t footprint = 8;
  std::vector<knowledge::profile::LoadSlot> slots;
  bool is_signed = true;
};

knowledge::quirks::ProfileLibrary library_with(const std::optional<ModelPlan>& plan) {
  knowledge::quirks::ProfileLibrary library;
  // No plan means an empty library, as for a model with no file.
  if (!plan) return library;
  knowledge::profile::FixtureProfile p;
  p.manufacturer_id = kUnit.manufacturer_id;
  p.model_id = kModel;
  knowledge::profile::PersonalityProfile personality;
  // The same personality as in `session_with`. With that fixed, a mismatch can come only from the
  // footprint.
  personality.number = 2;
  personality.footprint = plan->footprint;
  personality.load = knowledge::profile::LoadPlan{plan->slots, "manual p. 12"};
  p.personalities = {personality};
  library.insert(knowledge::quirks::Entry{p, "acme/spot.json", plan->is_signed});
  return library;
}

monitor::MonitorSession session_with(std::uint16_t footprint, std::vector<findings::snapshot::SlotReading> slots,
                                     std::vector<std::pair<std::uint16_t, std::uint16_t>> modules = {}) {
  monitor::MonitorSession s;
  s.uid = kUnit;
  s.baseline.uid = kUnit;
  s.baseline.identity.info.model_id = kModel;
  s.baseline.config.footprint = footprint;
  s.baseline.config.personality = 2;
  // A unit without a footprint has no start address, which RDM reports as 0xFFFF.
  s.baseline.config.start_address = footprint ? 1 : 0xFFFF;
  s.baseline.config.slots = std::move(slots);
  findings::snapshot::SensorReading temperature;
  temperature.number = 0;
  temperature.name = "Temp";
  // Planning refuses a session with nothing to measure, so one sensor is there by default; the
  // refusal test takes it away again.
  s.baseline.sensors = {temperature};
  std::uint16_t number = 1;
  // Each pair is a start address and a footprint; modules are numbered from 1 in the order given.
  for (const auto& [start, module_footprint] : modules) {
    findings::snapshot::SubDeviceReport m;
    m.number = number++;
    m.config.start_address = start;
    m.config.footprint = module_footprint;
    s.baseline.sub_devices.push_back(m);
  }
  return s;
}

// Keeps the order of the notes, so the comparisons below pin their order as well as their
// presence.
std::vector<std::string> ids(const std::vector<text::Sentence>& notes) {
  std::vector<std::string> out;
  for (const auto& n : notes) out.push_back(n.id());
  return out;
}

TEST(LoadPlan, CasesOfAUnitWithAFootprint) {
  using Pairs = std::vector<LevelPair>;
  struct Case {
    const char* name;
    std::vector<findings::snapshot::SlotReading> table;
    std::optional<ModelPlan> model;
    Pairs asked;
    // When this is set the loop stops after checking the error, and the expectations below it are
    // not looked at.
    std::string refused;  // the refusal's message id, or empty
    // The model file's levels with the caller's laid over them, one entry per channel, sorted by
    // channel. A plan of 7 at 0 and 2 at 50 with 7 at 40, 1 at 5 and 7 at 60 asked gives 1 at 5, 2
    // at 50 and 7 at 60.
    Pairs overrides;
    std::vector<RestedSlot> rested;
    // The rested channels first, then the overrides. This is why the last row has 4 and 6 ahead of
    // 3: the list as a whole is not in channel order.
    Pairs levels;
    bool applied;
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"channel 0 is outside", {}, {}, {{0, 10}}, "load-slot-outside", {}, {}, {}, false, {}},
      {"channel F is inside", {}, {}, {{8, 10}}, "", {{8, 10}}, {}, {{8, 10}}, false, {}},
      {"channel F + 1 is outside", {}, {}, {{3, 1}, {9, 10}}, "load-slot-outside", {}, {}, {},
       false, {}},
      {"no slot table, nothing asked", {}, {}, {}, "", {}, {}, {}, false, {"load-unmapped"}},
      {"a model plan of another footprint",
       {},
       ModelPlan{12, {{1, 0, {}}}},
       {{4, 7}},
       "",
       {{4, 7}},
       {},
       {{4, 7}},
       false,
       {"load-profile-plan-mismatch"}},
      {"a model plan naming a channel outside",
       {},
       ModelPlan{8, {{1, 0, {}}, {9, 0, {}}, {0, 0, {}}}},
       {},
       "",
       {},
       {},
       {},
       false,
       {"load-profile-plan-outside", "load-unmapped"}},
      {"an applied signed plan, the caller's level on top and its later pair winning",
       {},
       ModelPlan{8, {{7, 0, "strobe"}, {2, 50, {}}}},
       {{7, 40}, {1, 5}, {7, 60}},
       "",
       {{1, 5}, {2, 50}, {7, 60}},
       {},
       {{1, 5}, {2, 50}, {7, 60}},
       true,
       {"load-profile-plan"}},
      {"an applied unsigned plan",
       {},
       ModelPlan{8, {{6, 0, {}}}, false},
       {},
       "",
       {{6, 0}},
       {},
       {{6, 0}},
       true,
       {"load-profile-plan-unsigned"}},
      {"a wheel with its fine slot, a control slot, a macro past the footprint",
       wheel_table(),
       {},
       {},
       "",
       {},
       {{3, 10, "Colour wheel", true}, {4, 0, std::nullopt, false}, {6, 0, "Lamp on", false}},
       {{3, 10}, {4, 0}, {6, 0}},
       false,
       {"load-slot-info-outside", "load-slot-rest"}},
      {"a rested channel the caller names is not rested",
       wheel_table(),
       {},
       {{3, 200}},
       "",
       {{3, 200}},
       {{4, 0, std::nullopt, false}, {6, 0, "Lamp on", false}},
       {{4, 0}, {6, 0}, {3, 200}},
       false,
       {"load-slot-info-outside", "load-slot-rest"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto session = session_with(8, c.table);
    LoadRequest request;
    request.level = 180;
    request.slots = c.asked;
    const auto planned = session.plan_load(library_with(c.model), request, text::Locale());
    if (!c.refused.empty()) {
      // A failed ASSERT leaves the whole test function, so the rows after it are not run; the
      // trace above names the row.
      ASSERT_FALSE(planned);
      EXPECT_EQ(planned.error().kind(), LoadError::Kind::SlotOutside);
      ASSERT_NE(planned.error().sentence(), nullptr);
      EXPECT_EQ(planned.error().sentence()->id(), c.refused);
      continue;
    }
    ASSERT_TRUE(planned) << planned.error().message();
    EXPECT_EQ(planned->overrides, c.overrides);
    EXPECT_EQ(planned->rested, c.rested);
    EXPECT_EQ(planned->plan.fixture, kUnit);
    // The requested level reaches the unit through `all`, and `levels` lists just the channels
    // held at something of their own.
    EXPECT_EQ(planned->plan.all, std::optional<std::uint8_t>(180));
    EXPECT_EQ(planned->plan.levels, c.levels);
    // Without `full_frame`, a plan for a unit with its own footprint asks for no particular frame
    // length.
    EXPECT_FALSE(planned->plan.slots);
    EXPECT_FALSE(planned->plan.placed);
    EXPECT_EQ(planned->profile_plan.has_value(), c.applied);
    EXPECT_EQ(ids(planned->notes), c.notes);
  }
}

TEST(LoadPlan, NotesSayWhatWasDoneInTheirOwnWords) {
  const auto session = session_with(8, wheel_table());
  LoadRequest request;
  request.level = 200;
  request.full_frame = true;
  const auto planned = session.plan_load(
      library_with(ModelPlan{8, {{7, 0, "strobe"}, {2, 50, {}}}}), request, text::Locale());
  ASSERT_TRUE(planned) << planned.error().message();
  EXPECT_EQ(planned->plan.slots, std::optional<std::uint16_t>(512));
  ASSERT_TRUE(planned->profile_plan);
  // The record keeps the file's order, 7 before 2, whereas the overrides are sorted. Channel 2 has
  // no label and so no entry among the labels.
  EXPECT_EQ(*planned->profile_plan,
            (ProfilePlan{"acme/spot.json", 2, {{7, 0}, {2, 50}}, {{7, "strobe"}}, "manual p. 12"}));
  ASSERT_EQ(planned->notes.size(), 3u);
  EXPECT_EQ(planned->notes[0].text(),
            "Held 7 at 0 (strobe); 2 at 50 rather than at full, from this model's file for "
            "personality 2 (acme/spot.json).");
  // The macro's offset 9 given as a channel.
  EXPECT_EQ(planned->notes[1].args().at("channels").as_text(), "10");
  EXPECT_EQ(planned->notes[1].args().at("count").as_int(), 1);
  // The file's plan names 7 and 2, neither of them a rested channel, so all three rested slots
  // remain and are listed with the labels they have.
  EXPECT_EQ(planned->notes[2].args().at("slots").as_text(),
            "3 (Colour wheel) at 10, 4 at 0, 6 (Lamp on) at 0");
  EXPECT_EQ(planned->notes[2].args().at("level").as_int(), 200);
}

TEST(LoadPlan, AUnitDrivenThroughItsModules) {
  LoadRequest request;
  request.level = 90;
  // With no footprint of its own the unit is driven by the addresses of its modules: 1 to 4 and
  // 101 to 104. The module at 200 has no slots and adds no channel.
  const auto session = session_with(0, {}, {{1, 4}, {200, 0}, {101, 4}});
  auto planned = session.plan_load(knowledge::quirks::ProfileLibrary(), request, text::Locale());
  ASSERT_TRUE(planned) << planned.error().message();
  // There is no single unit to raise as a whole, so the level of 90 is spelled out for each
  // channel instead.
  EXPECT_FALSE(planned->plan.fixture);
  EXPECT_FALSE(planned->plan.all);
  EXPECT_EQ(planned->plan.levels, (std::vector<LevelPair>{{1, 90}, {2, 90}, {3, 90}, {4, 90},
                                                          {101, 90}, {102, 90}, {103, 90}, {104, 90}}));
  // The frame reaches as far as the highest channel driven, 104, until `full_frame` below makes it
  // 512.
  EXPECT_EQ(planned->plan.slots, std::optional<std::uint16_t>(104));
  ASSERT_EQ(ids(planned->notes), std::vector<std::string>{"load-drove-modules"});
  // Counts the module without slots too.
  EXPECT_EQ(planned->notes[0].args().at("count").as_int(), 3);

  request.full_frame = true;
  // Given out of order on purpose: the overrides come back sorted. Channels here are addresses on
  // the line, so 103 is the third slot of the module at 101.
  request.slots = {{103, 0}, {2, 7}};
  planned = session.plan_load(knowledge::quirks::ProfileLibrary(), request, text::Locale());
  ASSERT_TRUE(planned) << planned.error().message();
  EXPECT_EQ(planned->plan.slots, std::optional<std::uint16_t>(512));
  EXPECT_EQ(planned->overrides, (std::vector<LevelPair>{{2, 7}, {103, 0}}));
  // The caller's pairs close the list, after the levels set for the modules.
  EXPECT_EQ(std::vector<LevelPair>(planned->plan.levels.end() - 2, planned->plan.levels.end()),
            planned->overrides);
  EXPECT_TRUE(planned->rested.empty());
  EXPECT_FALSE(planned->profile_plan);
}

TEST(LoadPlan, Refusals) {
  struct Case {
    const char* name;
    monitor::MonitorSession session;
    std::vector<LevelPair> asked;
    LoadError::Kind kind;
    std::string id;
  };
  auto without_sensors = session_with(8, {});
  without_sensors.baseline.sensors.clear();
  // The baseline still has its sensor; turning off the reading of sensors is enough for the same
  // refusal.
  auto not_reading = session_with(8, {});
  not_reading.watch_sensors = false;
  auto sensors_on_a_module = session_with(0, {}, {{1, 4}});
  // Copied to the module before the unit's own list is cleared; the other way round the module
  // would get an empty list.
  sensors_on_a_module.baseline.sub_devices[0].sensors = sensors_on_a_module.baseline.sensors;
  sensors_on_a_module.baseline.sensors.clear();
  // The rows also fix the order of the checks: sensors, then named channels, then the footprint. A
  // unit with no slots anywhere is refused for channel 50 if that was asked, and for its footprint
  // only if nothing was. The last row gets as far as refusing channel 5, outside 1 to 4, which
  // shows that the module's sensor was counted.
  const std::vector<Case> cases = {
      {"no sensors, before any channel is checked", without_sensors, {{0, 1}},
       LoadError::Kind::NothingToMeasure, "load-no-sensors"},
      {"a session that does not read sensors", not_reading, {}, LoadError::Kind::NothingToMeasure,
       "load-no-sensors"},
      {"a channel on no module", session_with(0, {}, {{1, 4}}), {{50, 1}},
       LoadError::Kind::SlotOutside, "load-slot-outside-modules"},
      {"a channel when no module has a footprint", session_with(0, {}, {{1, 0}}), {{50, 1}},
       LoadError::Kind::SlotOutside, "load-slot-outside-modules"},
      {"no footprint anywhere", session_with(0, {}, {{1, 0}}), {}, LoadError::Kind::NothingToMeasure,
       "load-no-footprint"},
      {"sensors only on a module are sensors", sensors_on_a_module, {{5, 1}},
       LoadError::Kind::SlotOutside, "load-slot-outside-modules"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRequest request;
    request.slots = c.asked;
    const auto planned = c.session.plan_load(knowledge::quirks::ProfileLibrary(), request, text::Locale());
    ASSERT_FALSE(planned);
    EXPECT_EQ(planned.error().kind(), c.kind);
    ASSERT_NE(planned.error().sentence(), nullptr);
    EXPECT_EQ(planned.error().sentence()->id(), c.id);
    EXPECT_EQ(planned.error().message(), planned.error().sentence()->text());
  }
  // Called directly to check the full wording, with the footprint of 8 and the channel 9 both
  // filled in.
  const auto outside = session_with(8, {}).outside(9, text::Locale());
  EXPECT_EQ(outside.message(),
            "4D50:00000007 takes 8 DMX slots, counted from its start address, and channel 9 is not "
            "one of them — on a live line it would be another fixture's, so nothing was driven. "
            "Name channels from 1 to 8.");
}

TEST(LoadPlan, RunAndTheRequestsClamps) {
  // Stops at 512, the last slot of a DMX frame, so five channels from 510 come out as three.
  EXPECT_EQ(run(510, 5), (std::vector<std::uint16_t>{510, 511, 512}));
  // Starting past 512 gives nothing. Counting on in 16 bits would wrap from 65535 to 0 and 1, and
  // neither may appear.
  EXPECT_EQ(run(65535, 3), std::vector<std::uint16_t>{});
  // The lower end is not clipped: 0 is returned although it is no valid channel.
  EXPECT_EQ(run(0, 2), (std::vector<std::uint16_t>{0, 1}));
  EXPECT_EQ(run(7, 0), std::vector<std::uint16_t>{});

  // The duration is held between 1 and 600 seconds, tried at each limit and just beyond it.
  for (const auto& [seconds, held] : std::vector<std::pair<std::uint32_t, std::chrono::milliseconds>>{
           {0, 1s}, {1, 1s}, {600, 600s}, {601, 600s}}) {
    LoadRequest r;
    r.seconds = seconds;
    EXPECT_EQ(r.duration(), held) << seconds;
  }
  LoadRequest r;
  // An interval of 0 becomes 100 ms, and 30000 ms becomes 10 s, no longer than the ten seconds
  // asked for here.
  r.seconds = 10;
  r.interval_ms = 0;
  EXPECT_EQ(r.interval(), 100ms);
  r.interval_ms = 30000;
  EXPECT_EQ(r.interval(), 10s);
}

TEST(LoadError, TextsOfEveryKind) {
  const text::Sentence busy(text::Message("load-busy-loading").arg("uid", "4D50:00000007"),
                            text::Locale());
  EXPECT_EQ(LoadError::cannot_drive().message(),
            "this connection can ask questions but cannot send DMX, so it cannot drive a fixture");
  // A busy or RDM error hands on the text of what it wraps unchanged, so the expectation is taken
  // from the wrapped object and not typed out.
  EXPECT_EQ(LoadError::busy(busy).message(), busy.text());
  const auto rdm = rdm::RdmError::no_response(kUnit, 0x0060);
  EXPECT_EQ(LoadError::rdm(rdm).message(), rdm.message());
  EXPECT_EQ(LoadError::output(output::OutputError::rdm_only()).message(),
            "this connection cannot send DMX, only RDM");
}

}  // namespace plan_test
}  // namespace veltrix::tasks::load
