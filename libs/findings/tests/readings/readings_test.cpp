/*
 * Checks the functions that put decoded device values into messages: single codes, levels, small
 * records and the behaviour on loss of signal. A message is judged by its arguments, which carry
 * the values for programs, and by the English text rendered from it. The two can differ in what
 * they show, as a text may leave out a value that the arguments keep. Tables hold the samples and
 * a loop under each does the comparing; the tests share no state, so a row can be added without
 * touching the others.
 */
#include "veltrix/findings/readings/readings.hpp"

#include <gtest/gtest.h>

#include "veltrix/text/render.hpp"

namespace veltrix::findings::readings {
namespace readings_test {

using text::Arg;
using text::Args;
namespace e1_37_1 = rdm::pid::e1_37_1;

// Renders with a default `Locale`, so the tables can hold plain English with a decimal point and a
// comma between thousands.
std::string english(const Message& m) {
  return m.render(text::Locale());
}

// A coded reading: code -> word, the code kept beside it, and the English text.
struct CodedCase {
  // A plain function pointer, so that readings taking one code byte can share a single loop.
  Message (*reading)(std::uint8_t);
  const char* id;
  // Name of the argument that holds the word. It differs by reading: "state", "mode" or "status".
  const char* selector;
  std::uint8_t code;
  // The word in the arguments, kept apart from the wording in `text`: merge mode 3 is "dmx-only"
  // here and "DMX512 only, presets ignored" there.
  const char* word;
  const char* text;
};

TEST(Readings, CodedValuesCarryWordAndCode) {
  // A code outside the known set must not be lost: its word is "unknown" and the text shows the
  // number, as in lamp state 5, "unknown (5)". Each reading has one such row. A high code is not
  // unknown as such: 0xFF is "normal" for the power state and "other" for the merge mode.
  const CodedCase cases[] = {
      {lamp_state, "reading-lamp-state", "state", 0, "off", "off"},
      {lamp_state, "reading-lamp-state", "state", 2, "strike", "striking"},
      {lamp_state, "reading-lamp-state", "state", 4, "not-present", "not present"},
      {lamp_state, "reading-lamp-state", "state", 0x7F, "error", "error"},
      {lamp_state, "reading-lamp-state", "state", 5, "unknown", "unknown (5)"},
      {power_state, "reading-power-state", "state", 0, "full-off", "full off"},
      {power_state, "reading-power-state", "state", 0xFF, "normal", "normal"},
      {power_state, "reading-power-state", "state", 3, "unknown", "unknown (3)"},
      {lamp_on_mode, "reading-lamp-on-mode", "mode", 0, "off", "off until told to strike"},
      {lamp_on_mode, "reading-lamp-on-mode", "mode", 3, "after-cal", "strike after calibration"},
      {lamp_on_mode, "reading-lamp-on-mode", "mode", 4, "unknown", "unknown (4)"},
      {identify_mode, "reading-identify-mode", "mode", 0, "quiet", "quiet"},
      {identify_mode, "reading-identify-mode", "mode", 0xFF, "loud", "loud"},
      {identify_mode, "reading-identify-mode", "mode", 1, "unknown", "unknown (1)"},
      {merge_mode, "reading-merge-mode", "mode", 0, "default", "preset overrides DMX512"},
      {merge_mode, "reading-merge-mode", "mode", 3, "dmx-only", "DMX512 only, presets ignored"},
      {merge_mode, "reading-merge-mode", "mode", 0xFF, "other", "other"},
      {merge_mode, "reading-merge-mode", "mode", 4, "unknown", "unknown (4)"},
      {self_test_status, "reading-self-test-status", "status", 0, "no-support", "not reported"},
      {self_test_status, "reading-self-test-status", "status", 3, "active", "running"},
      {self_test_status, "reading-self-test-status", "status", 7, "result-code",
       "complete (see result code)"},
      {self_test_status, "reading-self-test-status", "status", 0xFF, "other",
       "other (see manufacturer)"},
      {self_test_status, "reading-self-test-status", "status", 8, "unknown", "unknown (8)"},
      {shipping_lock, "reading-shipping-lock", "state", 2, "partial", "partially locked"},
      {shipping_lock, "reading-shipping-lock", "state", 3, "unknown", "unknown (3)"},
      {preset_programmed, "reading-preset-programmed", "state", 0, "empty", "not programmed"},
      {preset_programmed, "reading-preset-programmed", "state", 2, "factory",
       "factory programmed (read-only)"},
      {preset_programmed, "reading-preset-programmed", "state", 9, "unknown", "unknown (9)"},
  };
  for (const auto& c : cases) {
    // `std::to_string` takes the code as an int, so 0x7F shows up in the trace as 127 and not as a
    // character.
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.code));
    const Message m = c.reading(c.code);
    EXPECT_EQ(m.id(), c.id);
    // The parentheses around `Args` keep the commas inside the braces from splitting the macro's
    // arguments. The code is expected beside the word for known codes too, not just for unknown
    // ones.
    EXPECT_EQ(m.args(), (Args{{c.selector, Arg(c.word)}, {"code", Arg(c.code)}}));
    EXPECT_EQ(english(m), c.text);
  }
}

// The 16-bit and 8-bit percent rules.
TEST(Readings, PercentOfLevels) {
  // The expected numbers are v * 100 / 65535 to the nearest tenth. 1000 gives 1.526, so 1.5; 100
  // gives 0.153, so 0.2. 65503 gives 99.951 and is the lowest value that rounds to 100; 65502
  // would be 99.9. 32768, just over half, gives 50.
  const std::pair<std::uint16_t, double> levels[] = {
      {0, 0},      {65535, 100}, {65534, 100}, {65503, 100}, {32768, 50},
      {1000, 1.5}, {100, 0.2},   {655, 1},     {6554, 10},   {3277, 5}};
  for (const auto& [v, p] : levels) {
    SCOPED_TRACE(v);
    // Compares doubles exactly, so the rounding has to end on the very double that a literal such
    // as 0.2 stands for; a tiny remainder from the arithmetic would fail.
    EXPECT_EQ(percent_of_level(v), p);
    // The message must carry the rounded percentage, not the raw level.
    EXPECT_EQ(level(v).args(), (Args{{"percent", Arg(p)}}));
  }
  EXPECT_EQ(english(level(1000)), "1.5%");
  // A whole percentage is written without a decimal, so 99.998 becomes "100%" and not "100.0%".
  EXPECT_EQ(english(level(65534)), "100%");
  // Bytes are shares of 255 in whole percent: 128 is 50.2 and gives 50, 1 is 0.4 and gives 0, 3 is
  // 1.2 and gives 1. A result of 0 therefore does not mean that the byte was 0.
  const std::pair<std::uint8_t, std::int64_t> bytes[] = {
      {0, 0}, {255, 100}, {128, 50}, {1, 0}, {3, 1}};
  // `int{v}` makes a failure print the number; a `std::uint8_t` would be streamed as a character.
  for (const auto& [v, p] : bytes) EXPECT_EQ(percent_of_byte(v), p) << int{v};
}

TEST(Readings, RecordsInWords) {
  struct Case {
    const char* what;
    // Built while the table is initialised, so functions with different parameters fit one loop.
    // Those calls run before the first `SCOPED_TRACE` is set.
    Message message;
    Args args;
    const char* text;
  };
  // An empty description or label counts as none: the flag is "no" and the text falls back to
  // numbers, as in "2 of 4". Lock state 0 is unlocked and any description stays out of the text. A
  // missing block base becomes `base` 0 with `contiguous` "no", so 0 must be read together with
  // that flag; `hz` and `hz_known` work the same way. Scene 0 is "off", 0xFFFF is "all" and 4 is a
  // numbered scene. Equal rising and falling levels give `split` "no" and a single percentage.
  const Case cases[] = {
      {"locked with a description", lock_state({2, 3}, "Menu locked"),
       Args{{"locked", Arg("yes")},
            {"named", Arg("yes")},
            {"description", Arg("Menu locked")},
            {"current", Arg(2)},
            {"count", Arg(3)}},
       "locked: Menu locked"},
      {"locked without one", lock_state({2, 3}),
       Args{{"locked", Arg("yes")},
            {"named", Arg("no")},
            {"description", Arg("")},
            {"current", Arg(2)},
            {"count", Arg(3)}},
       "locked (state 2 of 3)"},
      {"empty description is none", lock_state({1, 3}, ""),
       Args{{"locked", Arg("yes")},
            {"named", Arg("no")},
            {"description", Arg("")},
            {"current", Arg(1)},
            {"count", Arg(3)}},
       "locked (state 1 of 3)"},
      {"state 0 is unlocked", lock_state({0, 3}, "Unlocked here"),
       Args{{"locked", Arg("no")},
            {"named", Arg("yes")},
            {"description", Arg("Unlocked here")},
            {"current", Arg(0)},
            {"count", Arg(3)}},
       "unlocked"},
      {"one block", block_address({12, 101}),
       Args{{"contiguous", Arg("yes")}, {"base", Arg(101)}, {"footprint", Arg(12)}},
       "modules addressed as one block from 101, 12 slots"},
      {"not one block", block_address({12, std::nullopt}),
       Args{{"contiguous", Arg("no")}, {"base", Arg(0)}, {"footprint", Arg(12)}},
       "modules not addressed as one block (12 slots in all)"},
      {"minimum level, one value", minimum_level({32768, 32768, false}),
       Args{{"split", Arg("no")},
            {"rising", Arg(50.0)},
            {"falling", Arg(50.0)},
            {"holds", Arg("no")}},
       "50% (switches off below it)"},
      {"minimum level, split", minimum_level({1000, 100, true}),
       Args{{"split", Arg("yes")},
            {"rising", Arg(1.5)},
            {"falling", Arg(0.2)},
            {"holds", Arg("yes")}},
       "1.5% rising / 0.2% falling (holds there below it)"},
      {"playback off", preset_playback({{0}, 200}),
       Args{{"mode", Arg("off")}, {"scene", Arg(0)}, {"level", Arg(200)}}, "off (live DMX512)"},
      {"playback all", preset_playback({{0xFFFF}, 128}),
       Args{{"mode", Arg("all")}, {"scene", Arg(0xFFFF)}, {"level", Arg(128)}},
       "all scenes in sequence, level 128"},
      {"playback scene", preset_playback({{4}, 255}),
       Args{{"mode", Arg("scene")}, {"scene", Arg(4)}, {"level", Arg(255)}}, "scene 4, level 255"},
      {"curve with a label", numbered({2, 4}, "Square law"),
       Args{{"labelled", Arg("yes")},
            {"label", Arg("Square law")},
            {"current", Arg(2)},
            {"count", Arg(4)},
            {"hz_known", Arg("no")},
            {"hz", Arg(0)}},
       "Square law (2 of 4)"},
      {"curve with an empty label", numbered({2, 4}, ""),
       Args{{"labelled", Arg("no")},
            {"label", Arg("")},
            {"current", Arg(2)},
            {"count", Arg(4)},
            {"hz_known", Arg("no")},
            {"hz", Arg(0)}},
       "2 of 4"},
      {"modulation frequency", numbered({1, 3}, "Flicker-free", 25000),
       Args{{"labelled", Arg("yes")},
            {"label", Arg("Flicker-free")},
            {"current", Arg(1)},
            {"count", Arg(3)},
            {"hz_known", Arg("yes")},
            {"hz", Arg(25000)}},
       "Flicker-free (1 of 3, 25,000 Hz)"},
      {"frequency without label", numbered({3, 3}, std::nullopt, 600),
       Args{{"labelled", Arg("no")},
            {"label", Arg("")},
            {"current", Arg(3)},
            {"count", Arg(3)},
            {"hz_known", Arg("yes")},
            {"hz", Arg(600)}},
       "3 of 3, 600 Hz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Covers values that the text leaves out, such as level 200 while playback is off or the
    // description of an unlocked state.
    EXPECT_EQ(c.message.args(), c.args);
    EXPECT_EQ(english(c.message), c.text);
  }
}

TEST(Readings, SceneArgsExtendTheCallersMessage) {
  // The helper takes a message that already has an id and arguments and adds `mode` and `scene` to
  // it, so other messages can reuse the scene wording. 0xFFFF gives "all" and is still kept as the
  // number in `scene`.
  const Message m = scene_args(Message("template-setting").arg("name", "fail"), 0xFFFF);
  // The caller's id has to survive, since the added arguments are meant for the caller's own
  // sentence.
  EXPECT_EQ(m.id(), "template-setting");
  EXPECT_EQ(m.args(), (Args{{"name", Arg("fail")}, {"mode", Arg("all")}, {"scene", Arg(0xFFFF)}}));
}

TEST(Readings, NoSignalModes) {
  struct Case {
    // Holds scene, delay, hold time and level, in that order. Times are in tenths of a second, so
    // a delay of 15 is 1.5 s and a hold of 600 is 60.0 s.
    e1_37_1::NoSignalMode mode;
    const char* text;
  };
  // A delay of 0xFFFF wins over the rest: the row with scene 3, hold 20 and level 128 still reads
  // "hold last look indefinitely". After that, scene 0 with level 0 is dark, and the hold time is
  // not mentioned. Scene 0 with another level drives all outputs: 128 is 50%. A scene names its
  // level unless it is full, so 64 adds "at 25%" and 255 adds nothing. Delay 0 reads
  // "immediately", and hold 0xFFFF reads "held indefinitely".
  const Case cases[] = {
      {{{3}, 0xFFFF, 20, 128}, "hold last look indefinitely"},
      {{{0}, 0xFFFF, 0, 0}, "hold last look indefinitely"},
      {{{0}, 30, 0xFFFF, 0}, "go dark after 3.0 s"},
      {{{0}, 0, 5, 0}, "go dark immediately"},
      {{{0}, 0, 0xFFFF, 255}, "all outputs to 100% immediately, held indefinitely"},
      {{{0}, 15, 25, 128}, "all outputs to 50% after 1.5 s, held for 2.5 s"},
      {{{7}, 0, 0xFFFF, 255}, "scene 7 immediately, held indefinitely"},
      {{{7}, 100, 600, 64}, "scene 7 at 25% after 10.0 s, held for 60.0 s"},
      {{{0xFFFF}, 1, 0xFFFF, 255}, "all scenes in sequence after 0.1 s, held indefinitely"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares the sentence alone; the arguments are checked below for two modes.
    EXPECT_EQ(english(no_signal(c.mode)), c.text);
  }
  // The arguments of the dark case and the all-outputs case in full.
  EXPECT_EQ(no_signal({{0}, 30, 0xFFFF, 0}).args(), (Args{{"mode", Arg("off")},
                                                          {"scene", Arg(0)},
                                                          {"hold_forever", Arg("no")},
                                                          {"delay", Arg(30)},
                                                          {"whole", Arg(3)},
                                                          {"tenth", Arg(0)},
                                                          {"dark", Arg("yes")},
                                                          {"full", Arg("no")},
                                                          {"level", Arg(0)},
                                                          {"hold_infinite", Arg("yes")},
                                                          {"hold", Arg(0xFFFF)},
                                                          {"hold_whole", Arg(6553)},
                                                          {"hold_tenth", Arg(5)}}));
  // `level` is a percentage here, so the byte 255 becomes 100. The hold time is split into whole
  // seconds and tenths even when it is infinite: 65535 gives 6553 and 5, which is why a reader has
  // to look at `hold_infinite` first. `dark` and `full` swap against the case above, with the same
  // scene.
  EXPECT_EQ(no_signal({{0}, 0, 0xFFFF, 255}).args(), (Args{{"mode", Arg("off")},
                                                           {"scene", Arg(0)},
                                                           {"hold_forever", Arg("no")},
                                                           {"delay", Arg(0)},
                                                           {"whole", Arg(0)},
                                                           {"tenth", Arg(0)},
                                                           {"dark", Arg("no")},
                                                           {"full", Arg("yes")},
                                                           {"level", Arg(100)},
                                                           {"hold_infinite", Arg("yes")},
                                                           {"hold", Arg(0xFFFF)},
                                                           {"hold_whole", Arg(6553)},
                                                           {"hold_tenth", Arg(5)}}));
}

}  // namespace readings_test
}  // namespace veltrix::findings::readings
