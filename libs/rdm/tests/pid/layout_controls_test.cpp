#include "veltrix/rdm/pid/text/layout_controls.hpp"

#include <gtest/gtest.h>

#include "veltrix/rdm/pid/text/read_back.hpp"

namespace {

using namespace veltrix::rdm::pid::text;

TEST(LayoutControls, Membership) {
  for (char32_t c : {U'\u0000', U'\t', U'\u001F', U'\u007F', U'\u0085', U'\u009F', U'\u00AD',
                     U'\u200B', U'\u2066', U'\uFEFF', U'\U000110BD', U'\U000E0001', U'\U000E0FFF'})
    EXPECT_TRUE(is_layout_control(c)) << std::hex << static_cast<std::uint32_t>(c);
  for (char32_t c : {U' ', U'~', U'\u00A0', U'\u00A1', U'\u1680', U'\u2000', U'\u200A', U'\u202F',
                     U'\u205F', U'\u3000', U'\uFFFC', U'\U000E1000'})
    EXPECT_FALSE(is_layout_control(c)) << std::hex << static_cast<std::uint32_t>(c);

  std::size_t count = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) count += is_layout_control(c);
  EXPECT_EQ(count, 4274u);
}

TEST(LayoutControls, Without) {
  struct Case {
    std::string in, out;
  };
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
  const Cleaned same = without_layout_controls(clean);
  EXPECT_FALSE(same.changed());
  EXPECT_EQ(same.view().data(), clean.data());  // no copy
}

TEST(ReadBack, Note) {
  struct Case {
    std::string in, out;
  };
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

}  // namespace
