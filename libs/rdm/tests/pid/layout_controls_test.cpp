/*
 * Exercises the text cleaners that strip layout controls and cap length, first by fixed cases and
 * then by a property that must hold for each of them. A table wraps the cleaners behind one
 * signature, so one helper can clean a text twice, compare the results and scan the output for
 * controls that should be gone. That helper runs on hand-picked joins and on an exhaustive sweep
 * of short byte strings. The closing tests cover what the note, JSON and prose cleaners each keep
 * and where they cut.
 */
#include "veltrix/rdm/pid/text/layout_controls.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace layout_controls_test {

using namespace veltrix::rdm::pid::text;

TEST(LayoutControls, Membership) {
  for (char32_t c : {U'\u0000', U'\t', U'\u001F', U'\u007F', U'\u0085', U'\u009F', U'\u00AD',
                     U'\u200B', U'\u2066', U'\uFEFF', U'\U000110BD', U'\U000E0001', U'\U000E0FFF'})
    EXPECT_TRUE(is_layout_control(c)) << std::hex << static_cast<std::uint32_t>(c);
  // Spaces of other widths and the no-break space are ordinary text here. U+E1000 is the first
  // code point past the block whose last member, U+E0FFF, is tested above.
  for (char32_t c : {U' ', U'~', U'\u00A0', U'\u00A1', U'\u1680', U'\u2000', U'\u200A', U'\u202F',
                     U'\u205F', U'\u3000', U'\uFFFC', U'\U000E1000'})
    EXPECT_FALSE(is_layout_control(c)) << std::hex << static_cast<std::uint32_t>(c);

  // Pins the size of the set over the whole code range: adding or losing one member changes the
  // count, even where no sample above would notice.
  std::size_t count = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) count += is_layout_control(c);
  EXPECT_EQ(count, 4274u);
}

TEST(LayoutControls, Without) {
  struct Case {
    std::string in, out;
  };
  // Controls that separate text (tab, line ends, U+0085, U+2028) become a space, unless the output
  // already ends in one. So CR LF gives one space, and a tab after a space adds nothing. Others,
  // such as U+200B, vanish.
  const Case cases[] = {
      {"a\tb", "a b"},
      {"a\r\nb", "a b"},
      {"a \tb", "a b"},
      {"a\t b", "a  b"},  // copied spaces are never collapsed
      {"a\xE2\x80\x8B"
       "b",
       "ab"},
      {"x\xE2\x80\xA8y", "x y"},
      {"\t", " "},
      {"\xC2\x85", " "},
      {"a\x01\tb", "a b"},
      {"a\xE2\x81\xA6"
       "b\xE2\x81\xA9",
       "ab"},                   // bidirectional isolates
      {"a\xFF\tb", "a\xFF b"},  // a stray byte is copied
  };
  for (const auto& c : cases) {
    const Cleaned r = without_layout_controls(c.in);
    EXPECT_TRUE(r.changed()) << c.in;
    EXPECT_EQ(r.view(), c.out) << c.in;
  }

  const std::string clean =
      "a\xC2\xA0"
      "b";
  // When nothing changes, the result's view points into `clean`, so that string must outlive
  // `same`.
  const Cleaned same = without_layout_controls(clean);
  EXPECT_FALSE(same.changed());
  EXPECT_EQ(same.view().data(), clean.data());  // no copy
}

// Every cleaner, with the layout controls it keeps.
struct Cleaner {
  const char* name;
  // Returns an owning string, since a Cleaned may only view its input and the second cleaning runs
  // on the first one's result.
  std::function<std::string(std::string_view)> clean;
  // Tells which layout controls may remain in the output, so the scan does not report them.
  std::function<bool(char32_t)> keeps;
};

// The cap of 6 given to read_back_prose is small on purpose for these inputs: F0 9F 01 92 A1
// cleans to 7 bytes, so the cut is exercised as well.
const Cleaner kCleaners[] = {
    {"without_layout_controls",
     [](std::string_view t) { return std::string(without_layout_controls(t).view()); },
     [](char32_t) { return false; }},
    {"read_back_note", [](std::string_view t) { return std::string(read_back_note(t).view()); },
     [](char32_t c) { return c == U'\t' || c == U'\n'; }},
    {"read_back_json", [](std::string_view t) { return std::string(read_back_json(t).view()); },
     [](char32_t c) { return c == U'\t' || c == U'\n' || c == U'\r'; }},
    {"read_back_prose", [](std::string_view t) { return read_back_prose(t, 6); },
     [](char32_t) { return false; }},
};

std::string hex(std::string_view s) {
  std::string out;
  // The bytes must be unsigned: a negative char shifted right would index before the digit table.
  // E2 gives 14 and 2, printed as "E2".
  for (unsigned char c : s) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Cleaning twice gives what cleaning once gave, and what is left holds no
// layout control the cleaner removes.
void expect_settled(const Cleaner& cleaner, std::string_view in) {
  const std::string once = cleaner.clean(in);
  // Compared as hex, so that ill-formed bytes can be read in a failure message.
  EXPECT_EQ(hex(cleaner.clean(once)), hex(once)) << cleaner.name << " of " << hex(in);
  for (std::size_t at = 0; at < once.size();) {
    const auto c = veltrix::core::utf8::decode(once, at);
    // An ill-formed sequence stands for no character, so it is stepped over by its size and not
    // looked up.
    if (c.well_formed() && is_layout_control(c.code) && !cleaner.keeps(c.code)) {
      ADD_FAILURE() << cleaner.name << " of " << hex(in) << " left U+" << std::hex
                    << static_cast<std::uint32_t>(c.code) << " in " << hex(once);
      return;
    }
    at += c.size;
  }
}

TEST(LayoutControls, CleaningNeverBuildsWhatItRemoves) {
  // An ill-formed sequence left open before a removed control must not take
  // the continuation bytes after it: a U+FFFD keeps them apart.
  struct Case {
    std::string in, out;
  };
  // Dropping 7F from E2 80 7F 8B would leave E2 80 8B, which is U+200B, itself a control to
  // remove. The mark is added only where the bytes could really join: E0 needs A0 to BF next, so
  // 80 after it needs no mark.
  const Case cases[] = {
      {"\xE2\x80\x7F\x8B", "\xE2\x80\xEF\xBF\xBD\x8B"},
      {"\xE2\x7F\x80\x8B", "\xE2\xEF\xBF\xBD\x80\x8B"},
      {"\xE2\x80\xE2\x80\x8B\x8B", "\xE2\x80\xEF\xBF\xBD\x8B"},  // U+200B between
      {"\xF0\x9F\x01\x92\xA1", "\xF0\x9F\xEF\xBF\xBD\x92\xA1"},  // not U+1F4A1
      {"\xE2\x80\x01\x90", "\xE2\x80\xEF\xBF\xBD\x90"},            // not U+2010
      {"\xE2\x80\t\x8B", "\xE2\x80 \x8B"},  // a space keeps them apart already
      {"\xC3\x01\xA9", "\xC3\xEF\xBF\xBD\xA9"},
      {"\xFF\x01\x80", "\xFF\x80"},        // nothing left open: no join possible
      {"\xE0\x01\x80\x80", "\xE0\x80\x80"},  // E0 80 is never well formed
      {"a\x01\xC3\xA9", "a\xC3\xA9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hex(without_layout_controls(c.in).view()), hex(c.out)) << hex(c.in);
  EXPECT_EQ(hex(read_back_note("\xE2\x80\r\x8B").view()), "E2 80 EF BF BD 8B");
  EXPECT_EQ(hex(read_back_json("\xE2\x80\x0B\x8B").view()), "E2 80 EF BF BD 8B");
  // The separator counts against the note's cap.
  const std::string near_cap = std::string(8187, 'n') + "\xE2\x80\x01\x8B";
  // The text and E2 80 take 8189 bytes. The mark brings that to 8192, and 8B would be byte 8193,
  // so mark and byte are dropped together.
  EXPECT_EQ(read_back_note(near_cap).view(), std::string(8187, 'n') + "\xE2\x80");

  for (const Cleaner& cleaner : kCleaners)
    for (const auto& c : cases) expect_settled(cleaner, c.in);
}

TEST(LayoutControls, CleaningTwiceEqualsCleaningOnceOverEveryShortMix) {
  // Every string of up to four bytes from a mix of ASCII, controls kept and
  // removed, lead and continuation bytes, and bytes never well formed.
  const std::string alphabet("a \t\r\x01\x7F\x80\x85\x8B\xA8\xBF\xC2\xE2\xF0\x9F\xFF", 16);
  // One buffer serves the whole recursion: each push is undone by a pop, so `in` is always the
  // path from the root to the current call.
  std::string in;
  std::function<void(std::size_t)> sweep = [&](std::size_t left) {
    // Checking before going deeper covers the empty string and each shorter prefix: 1 + 16 + 256 +
    // 4096 + 65536 = 69905 strings for each cleaner.
    for (const Cleaner& cleaner : kCleaners) expect_settled(cleaner, in);
    // After a failure the sweep goes no deeper, which keeps one fault from flooding the log.
    if (left == 0 || ::testing::Test::HasFailure()) return;
    for (char b : alphabet) {
      in.push_back(b);
      sweep(left - 1);
      in.pop_back();
    }
  };
  sweep(4);
}

TEST(ReadBack, Note) {
  struct Case {
    std::string in, out;
  };
  // The cap of 8192 counts output bytes. After 8190 letters two removed controls cost nothing, so
  // a two-byte letter still fits; after 8191 it would straddle the cap and is left out whole. Form
  // feed, vertical tab, U+0085 and U+2029 each become a line feed, while CR is dropped.
  const Case cases[] = {
      {"line 1\r\nline 2", "line 1\nline 2"},
      {"a\fb\r", "a\nb"},
      {"a\f\fb", "a\n\nb"},
      {"a\xE2\x80\x8B"
       "b",
       "ab"},
      {"a\xE2\x80\xA9"
       "b\v",
       "a\nb\n"},
      {std::string(8193, 'n'), std::string(8192, 'n')},
      {std::string(8191, 'n') + "\xC3\xA9", std::string(8191, 'n')},
      {std::string(8191, 'n') + "\r\xC2\x85x", std::string(8191, 'n') + "\n"},
      {std::string(8190, 'n') + "\x01\x01\xC3\xA9", std::string(8190, 'n') + "\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back_note(c.in).view(), c.out) << c.in.substr(0, 20);
  for (const std::string& clean : {std::string("a\tb\nc"), std::string(8192, 'n')})
    EXPECT_FALSE(read_back_note(clean).changed());
}

TEST(ReadBack, Json) {
  EXPECT_FALSE(read_back_json("{\n\t\"a\": 1\r\n}").changed());
  EXPECT_EQ(read_back_json("\xEF\xBB\xBF{\"a\":\"b\x01\"}").view(), "{\"a\":\"b\"}");
  // Here these separators are removed, where a note would turn them into line feeds.
  EXPECT_EQ(read_back_json("\v\f\xC2\x85").view(), "");
  const std::string long_clean(9000, ' ');
  EXPECT_FALSE(read_back_json(long_clean).changed());  // no cap of its own
}

TEST(ReadBack, Prose) {
  struct Case {
    std::string in;
    std::size_t cap;
    std::string out;
  };
  // The cut never splits a character: 7622 + 2 and 7620 + 4 both reach 7624, one past the cap, so
  // the last character goes whole.
  const Case cases[] = {
      {"a\r\nb", 7623, "a b"},
      {"end\t", 7623, "end "},
      {std::string(7624, 'p'), 7623, std::string(7623, 'p')},
      {std::string(7622, 'p') + "\xC3\xA9", 7623, std::string(7622, 'p')},
      {std::string(7620, 'p') + "\xF0\x9F\x92\xA1", 7623, std::string(7620, 'p')},
      {"ab\x01 cd", 3, "ab "},  // cut after cleaning; a trailing space stays
      {"caf\xC3\xA9", 256, "caf\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back_prose(c.in, c.cap), c.out) << c.in.substr(0, 20);
}

}  // namespace layout_controls_test
