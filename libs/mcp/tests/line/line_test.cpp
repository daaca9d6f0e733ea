/*
 * Checks how calls reach one universe among several, or get refused, and how a sweep error turns
 * into text. Each test walks a table of cases and compares sentences word for word, so a change of
 * wording in the library fails here. Stub lines take the place of hardware: they count the
 * operations that reach them and put their own description into a refused load, which shows which
 * line answered. The stubs are shared pointers, so a test can still inspect one after handing it
 * to a rig.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "line/stub_line.hpp"
#include "veltrix/mcp/line/choose.hpp"
#include "veltrix/mcp/line/rig_line.hpp"
#include "veltrix/mcp/line/sweep_error.hpp"

namespace veltrix::mcp::line {
namespace line_test {

using testing::StubLine;
using tasks::sweep::SweepError;

// The description comes from the number, so `universe_line(5)` calls itself "universe 5" and
// refuses a load with "load refused by universe 5".
std::shared_ptr<StubLine> universe_line(std::uint16_t u, bool monitor = true, bool drive = true,
                                        bool simulated = false) {
  return std::make_shared<StubLine>("universe " + std::to_string(u), u, monitor, drive, simulated);
}

// The vector is moved, but the lines in it stay shared with the caller.
std::shared_ptr<RigLine> rig(std::vector<SharedLine> lines) {
  return std::make_shared<RigLine>(std::move(lines));
}

const Stop kNever = [] { return false; };

const std::string kEmptyRig =
    "This rig has no universes open. Ask the technician to connect Veltrix to the rig again.";

TEST(RigLine, LongOperationsGoToTheSoleLineOrRefuseWithTheRigsSentence) {
  const std::string several =
      "This rig has 2 universes (1, 2), and this call names none of them. Pass `universe`: ask the "
      "technician which one the fixture is on when they have not said.";
  // Neither stub has a number, so the count still says 2 while the brackets stay empty.
  const std::string unnumbered =
      "This rig has 2 universes (), and this call names none of them. Pass `universe`: ask the "
      "technician which one the fixture is on when they have not said.";
  struct Case {
    const char* name;
    std::vector<SharedLine> lines;
    std::string refusal;  // empty: the operation reaches the one line
  };
  // Held outside the table so its counter can be read after the loop; the table and the rig copy
  // the pointer, not the stub.
  auto one = universe_line(5);
  const std::vector<Case> cases = {
      {"empty", {}, kEmptyRig},
      {"one", {one}, ""},
      {"two", {universe_line(1), universe_line(2)}, several},
      {"two without numbers",
       {std::make_shared<StubLine>("a", std::nullopt), std::make_shared<StubLine>("b", std::nullopt)},
       unnumbered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = rig(c.lines);
    std::vector<std::string> errors;
    // Generic because each operation answers with its own type. Success is recorded as an empty
    // string, the same mark `refusal` uses, so one comparison serves both outcomes.
    auto note = [&](const auto& answer) { errors.push_back(answer ? "" : answer.error()); };
    note(r->scan({}, kNever));
    note(r->monitor({}, kNever));
    note(r->monitor_line({}, kNever));
    note(r->sweep({}, kNever));
    for (const auto& e : errors) EXPECT_EQ(e, c.refusal);
    // Kept apart from the others because the stub refuses a load even when reached. An error
    // naming universe 5 therefore proves that the rig passed the call on.
    auto load = r->load({}, kNever);
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error(), c.refusal.empty() ? "load refused by universe 5" : c.refusal);
  }
  // One each for scan, monitor, monitor_line, sweep and load; the stub counts the load before
  // refusing it.
  EXPECT_EQ(one->calls, 5);
}

TEST(RigLine, QuestionsAndDescription) {
  struct Case {
    const char* name;
    std::vector<SharedLine> lines;
    std::string describe;
    std::optional<std::uint16_t> universe;
    bool simulated, monitor, drive;
  };
  // The flags here run simulated, monitor, drive, while `universe_line` takes monitor, drive,
  // simulated. A rig can monitor or drive when at least one line can, but is simulated only when
  // all its lines are: "mixed" has one simulated line of two and expects false. An empty rig
  // expects false for all three.
  const std::vector<Case> cases = {
      {"empty", {}, "an Art-Net rig of 0 universes ()", std::nullopt, false, false, false},
      {"one", {universe_line(4, false, true, true)}, "universe 4", 4, true, false, true},
      {"mixed",
       {universe_line(1, false, false, true), universe_line(2, true, false, false)},
       "an Art-Net rig of 2 universes (1, 2)",
       std::nullopt,
       false,
       true,
       false},
      {"all simulated",
       {universe_line(1, false, true, true), universe_line(3, false, false, true)},
       "an Art-Net rig of 2 universes (1, 3)",
       std::nullopt,
       true,
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = rig(c.lines);
    EXPECT_EQ(r->describe(), c.describe);
    EXPECT_EQ(r->universe(), c.universe);
    EXPECT_EQ(r->is_simulated(), c.simulated);
    EXPECT_EQ(r->can_monitor(), c.monitor);
    EXPECT_EQ(r->can_drive(), c.drive);
  }
}

TEST(Choose, PicksTheLineOrSaysWhyNot) {
  // Named here so the table can expect this very object back.
  auto u1 = universe_line(1);
  auto u2 = universe_line(2);
  SharedLine two = rig({u1, u2});
  SharedLine empty = rig({});
  // A line without a number gets a different refusal from one that has another number, as `only4`
  // does when asked for 7.
  SharedLine widget = std::make_shared<StubLine>("a USB DMX widget on /dev/ttyUSB0", std::nullopt);
  SharedLine only4 = universe_line(4);
  struct Case {
    const char* name;
    SharedLine line;
    std::optional<std::uint16_t> universe;
    SharedLine chosen;   // when it succeeds
    std::string error;   // when it fails
  };
  const std::vector<Case> cases = {
      {"no universe: the rig whole", two, std::nullopt, two, ""},
      {"universe of the rig", two, 2, u2, ""},
      {"not in the rig", two, 3, nullptr, "This rig has no universe 3; its universes are 1, 2."},
      {"empty rig", empty, 1, nullptr, "This rig has no universe 1; its universes are ."},
      {"widget", widget, 1, nullptr,
       "There is no universe 1 here: this bench's line is a USB DMX widget on /dev/ttyUSB0, not a "
       "rig's universes. Leave `universe` out."},
      {"other universe", only4, 7, nullptr,
       "This server reaches universe 4 only, not universe 7. Leave `universe` out, or ask the "
       "technician to connect Veltrix to the rig that has it."},
      {"own universe", only4, 4, only4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = choose(c.line, c.universe);
    // A null `chosen` marks a case that must fail; only then is `error` compared.
    if (c.chosen) {
      ASSERT_TRUE(r) << r.error();
      // Compares addresses, so asking the rig for universe 2 must give `u2` itself, not an equal
      // line or a rig around it.
      EXPECT_EQ(r->get(), c.chosen.get());
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), c.error);
    }
  }
  // A rig of two asked without a universe refuses at its operations.
  auto whole = choose(two, std::nullopt);
  ASSERT_TRUE(whole);
  EXPECT_FALSE((*whole)->scan({}, kNever));
}

TEST(SweepError, SentencesForTheAssistant) {
  // The text is given here, not worked out from the arguments: 3 modes x 600 s = 1800 s, or 30
  // min. The "sentence" case expects it back unchanged.
  const text::Sentence too_long("sweep-too-long", {{"modes", "3"}},
                                             "3 modes held 600 s each is about 30 min of output.");
  struct Case {
    const char* name;
    SweepError error;
    std::string sentence;
  };
  // The "controller" case builds its expectation from the same error's `message()`, so it fixes
  // only the words put in front.
  const std::vector<Case> cases = {
      {"cannot drive", SweepError::cannot_drive(),
       "This bench can ask this fixture questions but cannot send it DMX, so it cannot drive it. "
       "Ask the technician to put the fixture up from Veltrix or from a console while you watch its "
       "sensors with `monitor`."},
      {"controller", SweepError::rdm(rdm::RdmError::no_response(rdm::Uid(0x7FF0, 1), 0x00E0)),
       "reading the unit before the sweep: " +
           rdm::RdmError::no_response(rdm::Uid(0x7FF0, 1), 0x00E0).message()},
      {"sentence", SweepError::refused(SweepError::Kind::TooLong, too_long),
       "3 modes held 600 s each is about 30 min of output."},
      {"walk", SweepError::walk_needs_person(),
       "a channel walk is judged by a person, one channel at a time, so it is run from the app or "
       "the CLI rather than in one call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sweep_error(c.error), c.sentence);
  }
}

}  // namespace line_test
}  // namespace veltrix::mcp::line
