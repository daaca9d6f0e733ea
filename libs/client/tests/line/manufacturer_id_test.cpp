/*
 * Runs a table of uid texts through manufacturer_id and compares each answer, number or nullopt,
 * with the one expected.
 */
#include "veltrix/client/line/manufacturer_id.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace manufacturer_id_test {

TEST(ManufacturerId, ReadsTheFirstFourCharactersAsHex) {
  struct Case {
    std::string_view uid;
    std::optional<std::int32_t> id;
  };
  // The four characters must be hex throughout, after an optional sign: "-1A" gives -26, but
  // "-1A:0" is cut to "-1A:", whose colon makes it nullopt.
  const Case cases[] = {
      {"00A1:00000001", 161},   {"7FF0:00000002", 32752},
      {"7ff0:00000002", 32752}, {"1A", 26},
      {"", std::nullopt},       {"ghij:00000001", std::nullopt},
      {"12:3", std::nullopt},   {"+1A", 26},
      {"-1A:0", std::nullopt},  {"-1A", -26},
      {"-", std::nullopt},      {"FFFF:FFFFFFFF", 65535},
      {" 7FF", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.uid));
    EXPECT_EQ(manufacturer_id(c.uid), c.id);
  }
}

}  // namespace manufacturer_id_test
}  // namespace veltrix::client
