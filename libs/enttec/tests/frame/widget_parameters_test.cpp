/*
 * Checks how a parameters payload is split into firmware, settings and trailing user bytes, and
 * that fewer than five bytes are refused.
 */
#include "veltrix/enttec/frame/widget_parameters.hpp"

#include <gtest/gtest.h>

namespace veltrix::enttec::frame {
namespace widget_parameters_test {

using Bytes = std::vector<std::uint8_t>;

TEST(WidgetParameters, Decodes) {
  auto p = WidgetParameters::decode(Bytes{0x2C, 0x02, 0x09, 0x01, 0x28});
  ASSERT_TRUE(p);
  // 2C 02 is little-endian 0x022C: the high byte is major 2, the low byte 0x2C is minor 44.
  EXPECT_EQ(*p, (WidgetParameters{0x022C, 9, 1, 40, {}}));
  EXPECT_EQ(p->firmware_major(), 2);
  EXPECT_EQ(p->firmware_minor(), 44);

  auto with_config = WidgetParameters::decode(Bytes{0x01, 0x01, 0x11, 0x0A, 0x28, 0xAB, 0xCD});
  ASSERT_TRUE(with_config);
  EXPECT_EQ(with_config->firmware, 0x0101);
  // Whatever follows the fifth byte is kept as user configuration.
  EXPECT_EQ(with_config->user_config, (Bytes{0xAB, 0xCD}));
}

TEST(WidgetParameters, ShortPayloadDecodesToNothing) {
  for (std::size_t n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(WidgetParameters::decode(Bytes(n, 0x02)));
  }
}

}  // namespace widget_parameters_test
}  // namespace veltrix::enttec::frame
