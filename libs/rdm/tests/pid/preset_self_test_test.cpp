/*
 * Checks presets, self tests, resets and running counters, first as wire bytes and then, for the
 * counter and the playback mode, as JSON. The byte tests compare decoded records with literal
 * values, encode most of them again and pin the exact error for wrong lengths. The JSON tests
 * reopen the same namespace further down, so the using-directives of the first part still apply
 * there. Counter names have two readers: a lenient one for keys and a strict one for JSON, and the
 * tests hold them apart.
 */
#include <gtest/gtest.h>

#include "test_bytes.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/config/reset_kind.hpp"
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"

namespace preset_self_test_test {

using namespace veltrix::rdm::pid;
using namespace veltrix::rdm::pid::config;
using namespace veltrix::rdm::pid::testing;

// Two lengths are accepted: 2 bytes for the scene alone and 8 for the scene with three two-byte
// times.
TEST(CapturePreset, DecodeEncode) {
  EXPECT_EQ(*CapturePreset::decode(Bytes{0x00, 0x07}), (CapturePreset{7, std::nullopt}));
  EXPECT_EQ((CapturePreset{7, std::nullopt}).encode(), (Bytes{0x00, 0x07}));

  const Bytes timed{0x01, 0x02, 0x00, 0x0A, 0x00, 0x14, 0x01, 0x00};
  const auto p = CapturePreset::decode(timed);
  ASSERT_TRUE(p.ok());
  // The times come from 0x000A, 0x0014 and 0x0100, that is 10, 20 and 256.
  EXPECT_EQ(*p, (CapturePreset{0x0102, PresetTiming{10, 20, 256}}));
  EXPECT_EQ(p->encode(), timed);

  // The length decides whether timing is present, not the values. Eight zero bytes give a timing
  // of zeros, which must encode to eight bytes again and not to the short form.
  const auto zeros = CapturePreset::decode(Bytes(8));
  EXPECT_EQ(*zeros, (CapturePreset{0, PresetTiming{}}));
  EXPECT_EQ(zeros->encode(), Bytes(8));

  // These lengths lie next to the two accepted ones. The error names 2 as the expected length even
  // for 7 or 9 bytes.
  for (std::size_t n : {0, 1, 3, 4, 7, 9})
    EXPECT_EQ(CapturePreset::decode(Bytes(n)).error(), ParamError::wrong_length(2, n));
}

TEST(PresetPlayback, EncodeAndModes) {
  EXPECT_EQ((PresetPlayback{{PresetPlaybackMode::kAll}, 0xFF}).encode(), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ((PresetPlayback{{3}, 0x80}).encode(), (Bytes{0x00, 0x03, 0x80}));
  EXPECT_EQ(*PresetPlayback::decode(Bytes{0x00, 0x03, 0x80}), (PresetPlayback{{3}, 0x80}));
  EXPECT_EQ(PresetPlayback::decode(Bytes(2)).error(), ParamError::wrong_length(3, 2));
  // Both ends of the mode range are special: 0 is off and 0xFFFF is all, which has no scene
  // number. 0xFFFE is the highest value that still names a scene.
  EXPECT_TRUE(PresetPlaybackMode{0}.is_off());
  EXPECT_EQ(PresetPlaybackMode{0xFFFF}.scene(), std::nullopt);
  EXPECT_EQ(PresetPlaybackMode{0xFFFE}.scene(), 0xFFFE);
}

TEST(SelfTestEnhanced, DecodeEncode) {
  // Two bytes of label PID, then entries of six bytes each, so 2 + 3 * 6 = 20 bytes.
  const Bytes data{0x80, 0x20,                           // result label PID
                   0x01, 0x02, 0x00, 0x01, 0x00, 0x05,   // test 1, ends by itself
                   0xFF, 0x00, 0x00, 0x02, 0x12, 0x34,   // all tests, restricts DMX
                   0xFF, 0x01, 0x00, 0x00, 0x00, 0x00};  // a second "all"
  const auto s = SelfTestEnhanced::decode(data);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s->result_label_pid, 0x8020);
  ASSERT_EQ(s->entries.size(), 3u);
  // The six bytes split into 1, 1, 2 and 2: test 1, then 2, 0x0001 and 5.
  EXPECT_EQ(s->entries[0], (SelfTestEntry{1, 2, 0x0001, 5}));
  // The two-byte number in the middle of an entry holds flags: 0x0001 means the test ends by
  // itself, 0x0002 that it restricts DMX.
  EXPECT_TRUE(s->entries[0].ends_by_itself());
  EXPECT_FALSE(s->entries[0].restricts_dmx());
  EXPECT_TRUE(s->entries[1].restricts_dmx());
  // Both entries for test 0xFF differ in their second byte, so the comparison shows which one was
  // picked.
  EXPECT_EQ(s->all(), s->entries[1]);  // the first of the two
  EXPECT_EQ(s->encode(), data);

  const auto empty = SelfTestEnhanced::decode(Bytes{0x00, 0x00});
  EXPECT_TRUE(empty->entries.empty());
  EXPECT_EQ(empty->all(), std::nullopt);

  // Below two bytes the label PID itself is cut, which is a different error from a partial entry.
  EXPECT_EQ(SelfTestEnhanced::decode(Bytes(1)).error(), ParamError::too_short(2, 1));
  EXPECT_EQ(SelfTestEnhanced::decode({}).error(), ParamError::too_short(2, 0));
  // The remainder is measured after the label PID: 9 - 2 = 7 and 13 - 2 = 11, neither a multiple
  // of 6.
  EXPECT_EQ(SelfTestEnhanced::decode(Bytes(9)).error(), ParamError::not_multiple(6, 7));
  EXPECT_EQ(SelfTestEnhanced::decode(Bytes(13)).error(), ParamError::not_multiple(6, 11));
}

TEST(ResetKind, Encode) {
  EXPECT_EQ(encode(ResetKind::Cold), Bytes{0xFF});
  EXPECT_EQ(encode(ResetKind::Warm), Bytes{0x01});
}

// Keys are matched without regard to case, with hyphens equal to underscores and white space
// trimmed at both ends. White space inside a key is not forgiven, and neither is a shortened name.
TEST(Counter, FromKey) {
  struct Case {
    std::string key;
    std::optional<Counter> counter;
  };
  const Case cases[] = {
      {"DEVICE_HOURS", Counter::DeviceHours},
      {"device-hours", Counter::DeviceHours},
      {"  power_cycles", Counter::PowerCycles},
      {" Lamp-Strikes\t\n", Counter::LampStrikes},
      {"\xC2\xA0lamp_hours\xE3\x80\x80", Counter::LampHours},  // Unicode spaces trimmed
      {"lamp strikes", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"lamp_hour", std::nullopt},
      {"\xE2\x80\x8Blamp_hours", std::nullopt},  // a zero-width space is not white space
  };
  for (const auto& c : cases) EXPECT_EQ(counter_from_key(c.key), c.counter) << c.key;

  EXPECT_EQ(pid_of(Counter::PowerCycles), 0x0405);
  EXPECT_EQ(pid_of(Counter::LampStrikes), 0x0402);
  // Each JSON name must also work as a key, so the two spellings cannot drift apart.
  for (Counter c : kCounters) EXPECT_EQ(counter_from_key(json_name(c)), c);
}

}  // namespace preset_self_test_test

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"

namespace preset_self_test_test {

namespace json = veltrix::json;
using Json = nlohmann::json;

// Unlike `counter_from_key`, the JSON reader takes the exact names only: capitals, hyphens and
// surrounding spaces are refused.
TEST(CounterJson, NamesOnly) {
  // The written array also pins the order of `kCounters`.
  EXPECT_EQ(json::write(std::vector<Counter>(kCounters.begin(), kCounters.end())),
            R"(["device_hours","lamp_hours","lamp_strikes","power_cycles"])");
  EXPECT_EQ(*json::read<Counter>("\"lamp_strikes\""), Counter::LampStrikes);
  for (const char* bad : {"\"Lamp_Strikes\"", "\"lamp-strikes\"", "\" lamp_hours\""}) {
    const auto r = json::read<Counter>(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error().kind(), json::Error::Kind::UnknownVariant);
    // Only the end of the sentence is compared: the list of accepted names, in their order.
    EXPECT_TRUE(r.error().sentence().ends_with(
        "expected one of `device_hours`, `lamp_hours`, `lamp_strikes`, `power_cycles`"))
        << r.error().sentence();
  }
  const Json doc = json::schema_document<Counter>(json::SchemaForm::Written);
  EXPECT_EQ(doc["type"], "string");
  EXPECT_EQ(doc["enum"],
            Json::parse(R"(["device_hours","lamp_hours","lamp_strikes","power_cycles"])"));
  EXPECT_TRUE(doc["description"].get<std::string>().starts_with(
      "The four running counters of §10.8, each a lone `u32` a controller can\nGET and — on"));
  // The names form one flat `enum`, not a list of alternatives with a schema each.
  EXPECT_FALSE(doc.contains("oneOf"));
}

// The mode is a struct in C++ but appears in JSON as a bare number, without an object around its
// `value`.
TEST(PresetPlaybackModeJson, PlainNumber) {
  EXPECT_EQ(json::write(PresetPlaybackMode{0xFFFF}), "65535");
  EXPECT_EQ(json::read<PresetPlaybackMode>("3")->value, 3);
  // One above the largest 16-bit number must be refused and not wrapped to 0.
  EXPECT_FALSE(json::read<PresetPlaybackMode>("65536").ok());
  const Json doc = json::schema_document<PresetPlaybackMode>(json::SchemaForm::Read);
  EXPECT_EQ(doc["format"], "uint16");
  EXPECT_EQ(doc["maximum"], 65535);
  EXPECT_EQ(doc["description"],
            "Playback mode (Table A-7). `OFF` returns to live DMX512 input, `ALL`\n"
            "plays the recorded scenes in sequence, and anything between is an\n"
            "individual scene number.");
}

}  // namespace preset_self_test_test
