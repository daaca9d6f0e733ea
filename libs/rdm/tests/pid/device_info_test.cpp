#include "veltrix/rdm/pid/device_info.hpp"

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace {

using namespace veltrix::rdm::pid;
using namespace veltrix::rdm::pid::testing;

TEST(DeviceInfo, DecodeEncode) {
  const Bytes data{0x01, 0x00, 0x12, 0x34, 0x01, 0x01, 0x00, 0x00, 0x02, 0x03,
                   0x00, 0x0C, 0x02, 0x05, 0x00, 0x01, 0x00, 0x00, 0x03};
  const auto info = DeviceInfo::decode(data);
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->protocol_version, 0x0100);
  EXPECT_EQ(info->model_id, 4660);
  EXPECT_EQ(info->product_category, product::ProductCategory{257});
  EXPECT_EQ(info->software_version_id, 515u);
  EXPECT_EQ(info->dmx_footprint, 12);
  EXPECT_EQ(info->personality_current, 2);
  EXPECT_EQ(info->personality_count, 5);
  EXPECT_EQ(info->dmx_start_address, 1);
  EXPECT_EQ(info->sub_device_count, 0);
  EXPECT_EQ(info->sensor_count, 3);
  EXPECT_EQ(info->encode(), data);

  // Every byte lands in its own field and comes back in place.
  const Bytes distinct = counting(19, 0xE0);
  EXPECT_EQ(DeviceInfo::decode(distinct)->encode(), distinct);

  for (std::size_t n : {0, 18, 20})
    EXPECT_EQ(DeviceInfo::decode(Bytes(n)).error(), ParamError::wrong_length(19, n));
}

}  // namespace
