/*
 * Checks the wire forms of packed parameter messages against literal bytes, in both directions
 * where a decoder and an encoder are used. Numbers of two bytes are big-endian throughout. The
 * entry area is the shared part: each entry is a two-byte number, a length byte and that many data
 * bytes, and the sub-device and index lists put their own header in front of such an area. Errors
 * found in an entry therefore surface through the list decoders too. Refusals are compared by
 * their full message, so a change of wording breaks these tests.
 */
#include <gtest/gtest.h>

#include "veltrix/rdm/pid/packed/index_width.hpp"
#include "veltrix/rdm/pid/packed/packed_list.hpp"
#include "veltrix/rdm/pid/packed/packed_request.hpp"
#include "veltrix/rdm/pid/packed/supported_parameters.hpp"

namespace packed_test {

using namespace veltrix::rdm::pid::packed;
using Bytes = std::vector<std::uint8_t>;

TEST(PackedSupportedParameters, DecodesSupportBitsAndDropsReservedByte) {
  // Byte 2 of the first entry holds reserved bits; the second entry sets
  // only the non-identical and metadata bits.
  const Bytes data = {0x00, 0x60, 0xFF, 0x03, 0x80, 0x01, 0x00, 0xC0, 0x00, 0x60, 0x00, 0x3C};
  auto decoded = decode_supported_parameters_enhanced(data);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 3u);  // order and repetition kept
  EXPECT_EQ((*decoded)[0].pid, 0x0060);
  // The fourth byte of a record holds the flags: 0x03 sets the two lowest bits, here `get` and
  // `set`.
  EXPECT_EQ((*decoded)[0].support, (PidSupport{.get = true, .set = true}));
  EXPECT_EQ((*decoded)[1].pid, 0x8001);
  // 0xC0 sets the two highest bits, and 0x3C in the third record the four between them.
  EXPECT_EQ((*decoded)[1].support,
            (PidSupport{.non_identical_sub_devices = true, .metadata = true}));
  EXPECT_EQ((*decoded)[2].support, (PidSupport{.packed_sub_get = true,
                                               .packed_sub_set = true,
                                               .packed_index_get = true,
                                               .packed_index_set = true}));

  // Encoding writes zero into the reserved byte, so the 0xFF from the input is not carried over.
  // The other bytes return as they were.
  Bytes expected = data;
  expected[2] = 0x00;
  EXPECT_EQ(encode_supported_parameters_enhanced(*decoded), expected);
}

// No data at all is a valid, empty list. Any other length must be a multiple of the four-byte
// record.
TEST(PackedSupportedParameters, Lengths) {
  auto empty = decode_supported_parameters_enhanced({});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  const Bytes five(5, 0);
  auto bad = decode_supported_parameters_enhanced(five);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(), "parameter data length 5 is not a multiple of 4 (record size)");
}

// Both numbers in the message count from the start of the entry that failed, not from the start of
// the area. Ten declared bytes plus the three-byte header need 13. In the last case the first
// entry uses 3 + 1 = 4 of the 6 bytes, which leaves 2 for the next header.
TEST(PackedEntries, DecodeRefusesTruncatedEntries) {
  struct Case {
    const char* name;
    Bytes area;
    const char* error;
  };
  Bytes ten_declared = {0x00, 0x01, 0x0A, 1, 2, 3, 4, 5};   // 8 bytes left, 13 needed
  Bytes second_cut = {0x00, 0x01, 0x01, 0xAA, 0x00, 0x02};  // second header is 2 bytes
  const Case cases[] = {
      {"lone two bytes", {0x00, 0x01}, "expected at least 3 bytes of parameter data, got 2"},
      {"data past the end", ten_declared, "expected at least 13 bytes of parameter data, got 8"},
      {"second header cut", second_cut, "expected at least 3 bytes of parameter data, got 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = decode_entries(c.area);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), c.error);
  }
}

TEST(PackedEntries, RoundTripWithEmptyAndLongData) {
  // The first entry has no data, so it takes just its three header bytes, the last of them a zero
  // length.
  std::vector<PackedEntry> entries = {{1, {}}, {0x0203, {0xDE, 0xAD}}};
  Bytes area;
  encode_entries(entries, area);
  EXPECT_EQ(area, (Bytes{0x00, 0x01, 0x00, 0x02, 0x03, 0x02, 0xDE, 0xAD}));
  auto back = decode_entries(area);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, entries);

  auto none = decode_entries({});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  // Data over 255 bytes is cut to its first 255.
  PackedEntry big{7, Bytes(300)};
  // Each byte equals its position modulo 256, so the last byte kept shows where the cut fell:
  // position 254 holds 254.
  for (std::size_t i = 0; i < big.data.size(); ++i) big.data[i] = static_cast<std::uint8_t>(i);
  Bytes out = {0x99};  // appends after what is there
  encode_entries(std::span(&big, 1), out);
  // One byte already there, three of header and 255 of data.
  ASSERT_EQ(out.size(), 1u + 3u + 255u);
  // Behind the earlier byte and the two-byte number sits the length, which matches the shortened
  // data and not the original 300.
  EXPECT_EQ(out[3], 0xFF);
  EXPECT_EQ(out.back(), 254);
  // Skips the 0x99, which belongs to no entry and would shift the header.
  auto cut = decode_entries(std::span(out).subspan(1));
  ASSERT_TRUE(cut);
  EXPECT_EQ((*cut)[0].data, Bytes(big.data.begin(), big.data.begin() + 255));
}

TEST(PackedLists, SubListHeaderAndRoundTrip) {
  auto short_reply = PackedSubList::decode(Bytes{0x02, 0x01, 0x00});
  ASSERT_FALSE(short_reply);
  EXPECT_EQ(short_reply.error().message(), "expected at least 4 bytes of parameter data, got 3");

  auto bare = PackedSubList::decode(Bytes{0x02, 0x01, 0x00, 0x03});
  ASSERT_TRUE(bare);
  // The header announces 3 but no entries follow, and decoding still succeeds: the count is kept
  // as sent and not compared with the entries.
  EXPECT_EQ(*bare, (PackedSubList{0x0201, 3, {}}));

  const PackedSubList list{0x0201, 1, {{1, {0x00, 0x10}}, {2, {0x00, 0x20}}}};
  const Bytes wire = list.encode();
  EXPECT_EQ(wire, (Bytes{0x02, 0x01, 0x00, 0x01, 0x00, 0x01, 0x02, 0x00, 0x10, 0x00, 0x02, 0x02,
                         0x00, 0x20}));
  auto back = PackedSubList::decode(wire);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);

  // An entry error inside a well-formed header is passed on unchanged.
  auto bad_entry = PackedSubList::decode(Bytes{0x02, 0x01, 0x00, 0x01, 0x00, 0x01, 0x05, 0x00});
  ASSERT_FALSE(bad_entry);
  // The four header bytes are taken off first. The entry then needs 3 + 5 = 8 bytes and has 4.
  EXPECT_EQ(bad_entry.error().message(), "expected at least 8 bytes of parameter data, got 4");
}

// This header is a single two-byte number with no count, so the entries start at the third byte.
TEST(PackedLists, IndexListHeader) {
  auto short_reply = PackedIndexList::decode(Bytes{0x02});
  ASSERT_FALSE(short_reply);
  EXPECT_EQ(short_reply.error().message(), "expected at least 2 bytes of parameter data, got 1");

  auto list = PackedIndexList::decode(Bytes{0x00, 0xE1, 0x00, 0x05, 0x01, 0x7F});
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (PackedIndexList{0x00E1, {{5, {0x7F}}}}));
}

TEST(PackedRequests, WireOrder) {
  // The members go out in the order they are declared, two bytes each, and `kCountAll` is sent as
  // 0xFFFF.
  EXPECT_EQ((PackedSubRequest{0x0201, 0x0003, 0x0010, kCountAll}.encode()),
            (Bytes{0x02, 0x01, 0x00, 0x03, 0x00, 0x10, 0xFF, 0xFF}));
  EXPECT_EQ((PackedIndexRequest{0x00E1, 0x0102, 0x0004}.encode()),
            (Bytes{0x00, 0xE1, 0x01, 0x02, 0x00, 0x04}));
}

TEST(PackedIndexWidth, Arg) {
  struct Case {
    IndexWidth width;
    std::uint16_t index;
    // Empty bytes and no value differ: index 0 with `NoIndex` is valid and sends nothing, while an
    // index too large for its width gives no value. For one byte the border lies between 255 and
    // 256.
    std::optional<Bytes> expected;
  };
  const Case cases[] = {
      {IndexWidth::NoIndex, 0, Bytes{}},
      {IndexWidth::NoIndex, 1, std::nullopt},
      {IndexWidth::OneByte, 255, Bytes{0xFF}},
      {IndexWidth::OneByte, 256, std::nullopt},
      {IndexWidth::TwoBytes, 0x1234, Bytes{0x12, 0x34}},
      {IndexWidth::TwoBytes, 0xFFFF, Bytes{0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(arg(c.width, c.index), c.expected);
  }
}

}  // namespace packed_test
