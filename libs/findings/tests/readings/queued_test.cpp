/*
 * Feeds `queued` a parameter number and raw bytes and checks the message it gives back, or that it
 * gives none. The first test walks a table of samples and compares id, arguments and English text
 * as far as the row states them. The second pairs a parameter with its one valid length and tries
 * the lengths around it, so a decoder that accepts short or long data fails there. A new parameter
 * of fixed length needs rows in both tables.
 */
#include "veltrix/findings/readings/queued.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace veltrix::findings::readings {
namespace queued_test {

using text::Arg;
using text::Args;
using Bytes = std::vector<std::uint8_t>;

// One sample. The members after `data` decide how far the loop checks: a null `id` ends the row
// after the absence check, empty `args` skip the argument comparison, and a null `text` skips
// rendering.
struct Case {
  std::uint16_t pid;
  Bytes data;
  const char* id;  // nullptr: gives nothing
  // An empty list means "not compared", not that the message has no arguments. The rows for the
  // DMX fail and start-up modes rely on this and are checked through `text` alone.
  Args args;
  const char* text;
};

TEST(Queued, ParametersInWords) {
  // The two data bytes carry just the state and the count, so a queued lock state has no
  // description: `named` is "no" and `description` is empty, yet both arguments must be present.
  const Args lock_1_of_3{{"locked", Arg("yes")},
                         {"named", Arg("no")},
                         {"description", Arg("")},
                         {"current", Arg(1)},
                         {"count", Arg(3)}};
  // Numbers wider than a byte come high byte first: 0x30 0x39 is 0x3039, or 12345. Sensor values
  // are signed, so 0xFF 0xFE reads as -2. In the block address 0xFFFF means no common base and
  // gives `base` 0. Levels are shares of 65535: 0x03E8 is 1000, or 1.5 percent. A label may be
  // empty or fill 32 bytes, but 33 give nothing. A code without a word of its own still gives a
  // message, such as lamp state 5, "unknown (5)".
  const Case cases[] = {
      {0x0082,
       {'S', 'p', 'o', 't', ' ', '1'},
       "queued-device-label",
       {{"label", Arg("Spot 1")}},
       "device label \"Spot 1\""},
      {0x0082, {}, "queued-device-label", {{"label", Arg("")}}, "device label \"\""},
      {0x0082,
       Bytes(32, 'A'),
       "queued-device-label",
       {{"label", Arg(std::string(32, 'A'))}},
       nullptr},
      {0x0082, Bytes(33, 'A'), nullptr, {}, nullptr},
      {0x00E0,
       {2, 5},
       "queued-dmx-personality",
       {{"current", Arg(2)}, {"count", Arg(5)}},
       "personality 2 of 5"},
      {0x00F0,
       {0x00, 0x01},
       "queued-dmx-start-address",
       {{"address", Arg(1)}},
       "DMX start address 1"},
      {0x00F0, {0x01, 0x00}, "queued-dmx-start-address", {{"address", Arg(256)}}, nullptr},
      {0x00F0, {0x00, 0x01, 0x02}, nullptr, {}, nullptr},
      {0x0140,
       {0x00, 0x0C, 0xFF, 0xFF},
       "queued-block-address",
       {{"contiguous", Arg("no")}, {"base", Arg(0)}, {"footprint", Arg(12)}},
       "modules not addressed as one block (12 slots in all)"},
      {0x0141,
       {0, 0, 0xFF, 0xFF, 0, 0, 0},
       "queued-dmx-fail-mode",
       {},
       "on DMX loss: hold last look indefinitely"},
      {0x0142,
       {0, 0, 0, 30, 0, 0, 0},
       "queued-dmx-startup-mode",
       {},
       "at start-up without DMX: go dark after 3.0 s"},
      {0x0142, {0, 0, 0, 30, 0, 0}, nullptr, {}, nullptr},
      {0x0201,
       {4, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0},
       "queued-sensor-value",
       {{"number", Arg(4)}, {"raw", Arg(-2)}},
       "sensor 4 reads -2 (raw)"},
      {0x0201, {4, 0xFF, 0xFE, 0, 0, 0, 0, 0}, nullptr, {}, nullptr},
      {0x0341,
       {0x80, 0x00, 0x00, 0x10, 1},
       "queued-minimum-level",
       {{"percent", Arg(50.0)}},
       "minimum level 50%"},
      {0x0341, {0x80, 0x00, 0x00, 0x10}, nullptr, {}, nullptr},
      {0x0342, {0x03, 0xE8}, "queued-maximum-level", {{"percent", Arg(1.5)}}, "maximum level 1.5%"},
      {0x0343, {3, 5}, "queued-curve", {{"index", Arg(3)}}, "curve 3"},
      {0x0343, {3}, nullptr, {}, nullptr},
      {0x0345,
       {2, 4},
       "queued-output-response-time",
       {{"index", Arg(2)}},
       "output response time 2"},
      {0x0347,
       {1, 2},
       "queued-modulation-frequency",
       {{"index", Arg(1)}},
       "modulation frequency 1"},
      {0x0400,
       {0, 0, 0x30, 0x39},
       "queued-device-hours",
       {{"hours", Arg(12345)}},
       "12,345 device hours"},
      {0x0400,
       {0xFF, 0xFF, 0xFF, 0xFF},
       "queued-device-hours",
       {{"hours", Arg(0xFFFFFFFFu)}},
       nullptr},
      {0x0401, {0, 0, 0, 7}, "queued-lamp-hours", {{"hours", Arg(7)}}, "7 lamp hours"},
      {0x0402, {0, 0, 1, 0}, "queued-lamp-strikes", {{"strikes", Arg(256)}}, "256 lamp strikes"},
      {0x0403,
       {0x7F},
       "queued-lamp-state",
       {{"state", Arg("error")}, {"code", Arg(0x7F)}},
       "lamp error"},
      {0x0403,
       {5},
       "queued-lamp-state",
       {{"state", Arg("unknown")}, {"code", Arg(5)}},
       "lamp unknown (5)"},
      {0x0404,
       {1},
       "queued-lamp-on-mode",
       {{"mode", Arg("dmx")}, {"code", Arg(1)}},
       "lamp on mode: strike on DMX"},
      {0x0405, {0, 0, 0, 9}, "queued-power-cycles", {{"cycles", Arg(9)}}, "9 power cycles"},
      {0x0440, {0}, "queued-burn-in", {{"hours", Arg(0)}}, "burn-in stopped"},
      {0x0440, {12}, "queued-burn-in", {{"hours", Arg(12)}}, "burn-in started, 12 h"},
      {0x0500, {2}, "queued-display-invert", {{"on", Arg("yes")}}, "display invert on"},
      {0x0500, {0}, "queued-display-invert", {{"on", Arg("no")}}, "display invert off"},
      {0x0501, {200}, "queued-display-level", {{"level", Arg(200)}}, "display level 200"},
      {0x0600, {1}, "queued-pan-invert", {{"on", Arg("yes")}}, "pan invert on"},
      {0x0601, {0}, "queued-tilt-invert", {{"on", Arg("no")}}, "tilt invert off"},
      {0x0602, {1}, "queued-pan-tilt-swap", {{"on", Arg("yes")}}, "pan/tilt swap on"},
      {0x0602, {1, 0}, nullptr, {}, nullptr},
      {0x0641, {0x01, 0x03}, "queued-lock-state", lock_1_of_3, "locked (state 1 of 3)"},
      {0x0650,
       {2},
       "queued-shipping-lock",
       {{"state", Arg("partial")}, {"code", Arg(2)}},
       "shipping lock partially locked"},
      {0x0656,
       {0, 0, 0, 0},
       "queued-unit-number",
       {{"set", Arg("no")}, {"number", Arg(0)}},
       "unit number cleared"},
      {0x0656,
       {0, 0, 0, 42},
       "queued-unit-number",
       {{"set", Arg("yes")}, {"number", Arg(42)}},
       "unit number 42"},
      {0x1000, {1}, "queued-identify", {{"on", Arg("yes")}}, "identify on"},
      {0x1010,
       {0xFF},
       "queued-power-state",
       {{"state", Arg("normal")}, {"code", Arg(0xFF)}},
       "power state normal"},
      {0x1031,
       {0x00, 0x00, 0x40},
       "queued-preset-playback",
       {{"mode", Arg("off")}, {"scene", Arg(0)}, {"level", Arg(64)}},
       "preset playback off (live DMX512), level 64"},
      {0x1031,
       {0x00, 0x03, 0xFF},
       "queued-preset-playback",
       {{"mode", Arg("scene")}, {"scene", Arg(3)}, {"level", Arg(255)}},
       "preset playback scene 3, level 255"},
      {0x1040,
       {1},
       "queued-identify-mode",
       {{"mode", Arg("unknown")}, {"code", Arg(1)}},
       "identify mode unknown (1)"},
      {0x1042,
       {0x00, 0x05, 0, 0, 0, 0, 0, 0, 2},
       "queued-preset-status",
       {{"state", Arg("factory")}, {"code", Arg(2)}, {"scene", Arg(5)}},
       "scene 5 factory programmed (read-only)"},
      {0x1042, {0x00, 0x05, 0, 0, 0, 0, 0, 2}, nullptr, {}, nullptr},
      {0x1043,
       {0xFF},
       "queued-preset-merge-mode",
       {{"mode", Arg("other")}, {"code", Arg(0xFF)}},
       "preset merge mode: other"},
      {0x1043,
       {4},
       "queued-preset-merge-mode",
       {{"mode", Arg("unknown")}, {"code", Arg(4)}},
       "preset merge mode: unknown (4)"},
      {0x1044, {3}, "queued-power-on-self-test", {{"on", Arg("yes")}}, "power-on self-test on"},
      {0x1050, {0, 0}, "queued-identify-timeout", {{"seconds", Arg(0)}}, "identify timeout off"},
      {0x1050, {0, 90}, "queued-identify-timeout", {{"seconds", Arg(90)}}, "identify timeout 90 s"},
      {0x1051, {0}, "queued-power-off-ready", {{"on", Arg("no")}}, "power-off ready: off"},
      // Not put in words here.
      {0x0030, {}, nullptr, {}, nullptr},
      {0x0344, {1, 'L', 'i', 'n'}, nullptr, {}, nullptr},
      {0x8001, {1}, nullptr, {}, nullptr},
      {0x0060, Bytes(19, 0), nullptr, {}, nullptr},
  };
  for (const auto& c : cases) {
    // The hex flag stays set on the message's stream, so `std::dec` has to come before the size;
    // otherwise 32 bytes would print as 20.
    SCOPED_TRACE(::testing::Message() << "PID 0x" << std::hex << c.pid << " with " << std::dec
                                    << c.data.size() << " bytes");
    const auto m = queued(c.pid, c.data);
    if (!c.id) {
      // `m->id()` is evaluated just when the check fails, which is when `m` holds a value, so the
      // dereference is valid.
      EXPECT_FALSE(m.has_value()) << m->id();
      // `m` is empty here, and the checks below read through it.
      continue;
    }
    // Ends the test at once, since the next lines dereference `m`. Rows after a failing one are
    // then not run.
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->id(), c.id);
    if (!c.args.empty()) {
      EXPECT_EQ(m->args(), c.args);
    }
    // Null in rows such as the 32-byte label and 0xFFFFFFFF hours, where id and arguments are the
    // whole check.
    if (c.text) {
      // A default `Locale` gives English with grouped thousands, so 12345 hours are expected as
      // "12,345".
      EXPECT_EQ(m->render(text::Locale()), c.text);
    }
  }
}

// Every parameter of the table, at each length but its own, gives nothing.
TEST(Queued, EveryOtherLengthGivesNothing) {
  // A parameter and its one accepted length in bytes. The device label, 0x0082, is absent because
  // several lengths are valid for it.
  const std::pair<std::uint16_t, std::size_t> lengths[] = {
      {0x00E0, 2}, {0x00F0, 2}, {0x0140, 4}, {0x0141, 7}, {0x0142, 7}, {0x0201, 9}, {0x0341, 5},
      {0x0342, 2}, {0x0343, 2}, {0x0345, 2}, {0x0347, 2}, {0x0400, 4}, {0x0401, 4}, {0x0402, 4},
      {0x0403, 1}, {0x0404, 1}, {0x0405, 4}, {0x0440, 1}, {0x0500, 1}, {0x0501, 1}, {0x0600, 1},
      {0x0601, 1}, {0x0602, 1}, {0x0641, 2}, {0x0650, 1}, {0x0656, 4}, {0x1000, 1}, {0x1010, 1},
      {0x1031, 3}, {0x1040, 1}, {0x1042, 9}, {0x1043, 1}, {0x1044, 1}, {0x1050, 2}, {0x1051, 1}};
  for (const auto& [pid, length] : lengths) {
    // Starts at empty data and goes past the longest entry, 9, so lengths on both sides of each
    // entry are tried.
    for (std::size_t n = 0; n <= 12; ++n) {
      // The data is filled with ones, so at the right length the value 1 has to decode as well.
      // For 0x1040 that code has no word of its own, yet a message is still due.
      const auto m = queued(pid, Bytes(n, 1));
      // Compares two booleans, so it fails when the right length gives nothing as well as when a
      // wrong one gives a message.
      EXPECT_EQ(m.has_value(), n == length) << std::hex << pid << " " << std::dec << n;
    }
  }
}

}  // namespace queued_test
}  // namespace veltrix::findings::readings
