/*
 * Pins the record of one transport call: its hex text, its JSON in both directions, the readings
 * its bytes allow for each kind, its schema, and the millisecond clock beside it. The tests fill
 * records by hand or read them from JSON text and compare whole strings, so a change to key order,
 * defaults or error sentences shows up here. No transport runs; packets from the shared test
 * support are encoded first and stored in the record as plain bytes.
 */
#include "veltrix/rdm/wire/exchange.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "test_support.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/discovery_message.hpp"

namespace exchange_test {

namespace json = veltrix::json;
namespace wire = veltrix::rdm::wire;
using veltrix::rdm::Bytes;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using wire::Exchange;
using wire::Kind;
using wire::Outcome;

using veltrix::rdm::test_support::answer_to;
using veltrix::rdm::test_support::device_info_get;
using veltrix::rdm::test_support::kMe;
using veltrix::rdm::test_support::kUnit;

// Uses the same GET that ack_bytes answers, transaction number included, so the two make a
// matching request and reply.
Bytes get_bytes() {
  return *device_info_get(kUnit, 7).encode();
}

Bytes ack_bytes() {
  return *answer_to(device_info_get(kUnit, 7), {0x01, 0x00}).encode();
}

// Writing gives lower case, reading takes either case, and empty text is zero bytes rather than an
// error. An offset names the start of the bad pair, not the bad character: in "0 " the space is at
// 1 but the error says 0. The last literal is split because a hex escape swallows each hex digit
// after it; its two characters are 2 + 1 = 3 bytes.
TEST(WireBytes, HexTextBothWays) {
  EXPECT_EQ(wire::to_hex(Bytes{0x0A, 0xFF}), "0aff");
  EXPECT_EQ(wire::to_hex(Bytes{}), "");
  EXPECT_EQ(*wire::from_hex("0AFF"), (Bytes{0x0A, 0xFF}));
  EXPECT_EQ(*wire::from_hex("0aff"), (Bytes{0x0A, 0xFF}));
  EXPECT_EQ(*wire::from_hex(""), Bytes{});
  EXPECT_EQ(wire::from_hex("abc").error().message(), "odd-length hex string (3 digits)");
  EXPECT_EQ(wire::from_hex("00zz").error().message(), "not hex at offset 2");
  EXPECT_EQ(wire::from_hex("0 ").error().message(), "not hex at offset 0");
  // Digits are counted in bytes of the text.
  EXPECT_EQ(wire::from_hex("\xC3\xA9"
                           "0")
                .error()
                .message(),
            "odd-length hex string (3 digits)");
}

TEST(WireExchange, WritesAbsentFieldsAndAnEmptyHeardListNotAtAll) {
  Exchange bare;
  bare.at_us = 10;
  bare.elapsed_us = 2500;
  bare.kind = Kind::Request;
  bare.request = {0xCC, 0x01};
  bare.outcome = Outcome::None;
  EXPECT_EQ(json::write(bare),
            R"({"at_us":10,"elapsed_us":2500,"kind":"request","request":"cc01","outcome":"none"})");

  // With just the kind set, the defaults show: zero times, an empty request and on_time. A reader
  // requires these keys, so they are written even when they hold nothing.
  Exchange stop;
  stop.kind = Kind::DmxStop;
  EXPECT_EQ(json::write(stop),
            R"({"at_us":0,"elapsed_us":0,"kind":"dmx_stop","request":"","outcome":"on_time"})");

  // Every field is set, so the text fixes the complete key order as well as the escaping of
  // quotes.
  Exchange full;
  full.at_us = 1;
  full.elapsed_us = 2;
  full.kind = Kind::Patient;
  full.patience_ms = 1000;
  full.request = {0x01};
  full.slots = 24;
  full.reply = Bytes{0x0A, 0xFF};
  full.outcome = Outcome::Error;
  full.error = "widget \"gone\"";
  // Heard times are signed, and empty data inside an entry is still written as "", unlike an empty
  // heard list.
  full.heard = {{12, {}, -350}, {5, {0xAB}, 40}};
  const std::string text = json::write(full);
  EXPECT_EQ(text,
            R"({"at_us":1,"elapsed_us":2,"kind":"patient","patience_ms":1000,"request":"01",)"
            R"("slots":24,"reply":"0aff","outcome":"error","error":"widget \"gone\"",)"
            R"("heard":[{"code":12,"data":"","at_us":-350},{"code":5,"data":"ab","at_us":40}]})");
  auto back = json::read<Exchange>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, full);
}

TEST(WireExchange, ReadsKeysInAnyOrderSkippingOthers) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Both texts must end up as the same compact record. The first hides an array with an object in
  // it under an unknown key, so the reader has to skip a whole nested value, and its upper-case
  // hex comes back in lower case. The second shows that null means the same as an absent key.
  const Case cases[] = {
      {"reordered, unknown key, heard absent",
       R"({"outcome":"none","serial":[1,{"x":2}],"request":"CC01","kind":"request",)"
       R"("elapsed_us":2500,"at_us":10})"},
      {"heard empty, optionals null",
       R"({"at_us":10,"elapsed_us":2500,"kind":"request","patience_ms":null,"request":"cc01",)"
       R"("slots":null,"reply":null,"outcome":"none","error":null,"heard":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = json::read<Exchange>(c.text);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(
        json::write(*read),
        R"({"at_us":10,"elapsed_us":2500,"kind":"request","request":"cc01","outcome":"none"})");
    // The other way in parses to a generic value first and converts that; both ways must agree on
    // the record.
    auto parsed = json::parse(c.text);
    ASSERT_TRUE(parsed);
    auto from_value = json::from_value<Exchange>(*parsed);
    ASSERT_TRUE(from_value) << from_value.error().message();
    EXPECT_EQ(*from_value, *read);
  }
}

TEST(WireExchange, RefusesBadRecordsNamingWhatIsWrong) {
  struct Case {
    const char* text;
    const char* sentence;
  };
  // Where several fields are missing, the first in written order is named: the first text lacks
  // at_us, elapsed_us and request, and the error says at_us. The same sentence serves for a field
  // missing inside a heard entry. Bytes given as a JSON array are refused even when each number
  // would fit a byte.
  const Case cases[] = {
      {R"({"outcome":"none","kind":"request"})", "missing field `at_us`"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","outcome":"none"})",
       "missing field `request`"},
      {R"({"at_us":1,"at_us":1,"elapsed_us":2,"kind":"request","request":"","outcome":"none"})",
       "duplicate field `at_us`"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"rdm","request":"","outcome":"none"})",
       "unknown variant `rdm`, expected one of `request`, `patient`, `discovery`, `dmx_hold`, "
       "`dmx_stop`, `listed`"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","request":"","outcome":"lost"})",
       "unknown variant `lost`, expected one of `on_time`, `late`, `none`, `error`"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","request":"abc","outcome":"none"})",
       "odd-length hex string (3 digits)"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","request":"","reply":"00zz","outcome":"none"})",
       "not hex at offset 2"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","request":[204],"outcome":"none"})",
       "invalid type: sequence, expected a string"},
      {R"({"at_us":-1,"elapsed_us":2,"kind":"request","request":"","outcome":"none"})",
       "invalid value: integer `-1`, expected u64"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","request":"","outcome":"none",)"
       R"("heard":[{"code":1,"data":""}]})",
       "missing field `at_us`"},
      {R"("request")", "invalid type: string \"request\", expected struct Exchange"},
      {R"({"at_us":1,"elapsed_us":2,"kind":"request","request":"","outcome":"none",)"
       R"("heard":[7]})",
       "invalid type: integer `7`, expected struct Heard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = json::read<Exchange>(c.text);
    ASSERT_FALSE(read);
    // The sentence holds no position, so the table stays free of columns and the next check merely
    // asks that a position exists.
    EXPECT_EQ(read.error().sentence(), c.sentence);
    EXPECT_TRUE(read.error().position());
  }
}

TEST(WireExchange, InterpretsEachKindOfRecord) {
  Exchange request;
  request.kind = Kind::Request;
  request.request = get_bytes();
  request.reply = ack_bytes();
  ASSERT_TRUE(request.request_packet());
  EXPECT_EQ(request.request_packet()->destination, kUnit);
  ASSERT_TRUE(request.reply_packet());
  EXPECT_EQ(request.reply_packet()->parameter_data, (Bytes{0x01, 0x00}));
  EXPECT_EQ(request.reply_checksum_ok(), true);
  EXPECT_FALSE(request.discovered());
  EXPECT_FALSE(request.listed());
  EXPECT_FALSE(request.dmx_frame());

  Exchange spoiled = request;
  // Flipping the lowest bit of the last byte damages the checksum and nothing else, so the packet
  // can still be read while the checksum is reported wrong.
  spoiled.reply->back() ^= 0x01;
  ASSERT_TRUE(spoiled.reply_packet());  // decodes without the checksum check
  EXPECT_EQ(spoiled.reply_checksum_ok(), false);
  spoiled.reply = Bytes{0xCC, 0x01};
  EXPECT_FALSE(spoiled.reply_packet());
  EXPECT_FALSE(spoiled.reply_checksum_ok());
  spoiled.reply.reset();
  EXPECT_FALSE(spoiled.reply_packet());

  Exchange branch;
  branch.kind = Kind::Discovery;
  branch.request = get_bytes();
  // A discovery response is a coded UID, not an ordinary RDM packet. The request of such a record
  // decodes as a packet, but its reply does not.
  const auto encoded = veltrix::rdm::encode_discovery_response(kUnit);
  branch.reply = Bytes(encoded.begin(), encoded.end());
  EXPECT_EQ(branch.discovered(), kUnit);
  EXPECT_TRUE(branch.request_packet());
  EXPECT_FALSE(branch.reply_packet());
  EXPECT_FALSE(branch.reply_checksum_ok());
  // Inverting one byte spoils the coding, and the result must be no UID at all rather than a wrong
  // one.
  branch.reply->at(10) ^= 0xFF;
  EXPECT_FALSE(branch.discovered());

  Exchange table;
  table.kind = Kind::Listed;
  table.request = {0x01};
  // Each UID takes six bytes, two for the manufacturer and four for the device, high byte first.
  // Thirteen bytes therefore hold two UIDs, and the odd 0x55 at the end is dropped.
  table.reply = Bytes{0x7F, 0xF1, 0, 0, 0, 1, 0x7F, 0xF1, 0, 0, 0, 2, 0x55};
  auto listed = table.listed();
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->first);
  EXPECT_EQ(listed->second, (std::vector<Uid>{{0x7FF1, 1}, {0x7FF1, 2}}));
  EXPECT_FALSE(table.request_packet());
  // An empty request reads as false and an absent reply as an empty list, so the record still
  // counts as listed.
  table.request = {};
  table.reply.reset();
  EXPECT_EQ(table.listed(), (std::pair<bool, std::vector<Uid>>{false, {}}));
}

TEST(WireExchange, DmxHoldGivesTheFrameOfItsLength) {
  struct Case {
    std::optional<std::uint16_t> slots;
    Bytes levels;
    std::size_t length;
  };
  // The expected lengths follow from taking slots, or 512 when absent, raising it to the number of
  // levels and keeping it within 24 to 512. For example, 10 slots with 2 levels gives 24, and 30
  // slots with 40 levels gives 40.
  const Case cases[] = {
      {std::nullopt, {1, 2}, 512}, {10, {1, 2}, 24},   {100, {1, 2}, 100},
      {30, Bytes(40, 9), 40},      {600, {1, 0}, 512}, {std::nullopt, Bytes(600, 3), 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Exchange hold;
    hold.kind = Kind::DmxHold;
    hold.slots = c.slots;
    hold.request = c.levels;
    auto frame = hold.dmx_frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->length(), c.length);
    // Frame slots count from 1, so the first recorded level sits at slot 1.
    EXPECT_EQ(frame->level(1), c.levels[0]);
    EXPECT_EQ(frame->level(2), c.levels[1]);
  }
}

TEST(WireExchange, SchemaDescribesTheRecordAndItsParts) {
  const auto doc = json::schema_document<Exchange>(json::SchemaForm::Written);
  EXPECT_EQ(doc["title"], "Exchange");
  EXPECT_EQ(doc["description"], "One transport call.");
  // The required keys are the ones written even for a bare record; the optional fields and heard
  // are left out.
  EXPECT_EQ(doc["required"], nlohmann::json({"at_us", "elapsed_us", "kind", "request", "outcome"}));
  const auto& props = doc["properties"];
  EXPECT_EQ(props["kind"], nlohmann::json({{"$ref", "#/$defs/Kind"}}));
  EXPECT_EQ(props["request"]["$ref"], "#/$defs/HexBytes");
  EXPECT_EQ(props["at_us"]["description"],
            "Microseconds from the start of the recording to the call, never\nbefore the end of the call before "
            "it (its `at_us` plus its\n`elapsed_us`).");
  EXPECT_EQ(props["patience_ms"]["type"], nlohmann::json({"integer", "null"}));
  EXPECT_FALSE(props["heard"].contains("default"));
  const auto& defs = doc["$defs"];
  // The pattern describes written text, hence lower case, although from_hex also takes upper case.
  // The star lets empty bytes through.
  EXPECT_EQ(defs["HexBytes"]["pattern"], "^([0-9a-f]{2})*$");
  EXPECT_EQ(defs["Kind"]["oneOf"].size(), 6u);
  // Variants keep their order, the same one the unknown variant error lists, so reordering them
  // breaks these indexes.
  EXPECT_EQ(defs["Kind"]["oneOf"][3]["const"], "dmx_hold");
  EXPECT_EQ(defs["Outcome"]["oneOf"][0]["const"], "on_time");
  EXPECT_EQ(defs["Heard"]["required"], nlohmann::json({"code", "data", "at_us"}));
  EXPECT_EQ(defs["Heard"]["properties"]["at_us"]["format"], "int64");
  EXPECT_EQ(json::schema_document<Exchange>(json::SchemaForm::Read)["required"], doc["required"]);
}

TEST(WireClock, UnixMillisecondsFollowTheWallClock) {
  // Taken first and cut down to whole milliseconds, so the later reading cannot be smaller unless
  // the wall clock is set back. The minute of slack allows for a slow machine while still catching
  // a wrong unit.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::uint64_t now = wire::unix_ms();
  EXPECT_GE(now, static_cast<std::uint64_t>(before));
  EXPECT_LT(now, static_cast<std::uint64_t>(before) + 60'000);
}

}  // namespace exchange_test
