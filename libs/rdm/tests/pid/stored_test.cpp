#include "veltrix/rdm/pid/text/stored.hpp"

#include <gtest/gtest.h>

namespace {

using namespace veltrix::rdm::pid::text;

TEST(Stored, Verbatim) {
  EXPECT_EQ(stored::verbatim("  warm white  "), "  warm white  ");
  EXPECT_EQ(stored::verbatim("warm\twhite"), "warmwhite");
  EXPECT_EQ(stored::verbatim("caf\xC3\xA9"), "caf");
  EXPECT_EQ(stored::verbatim(std::string(9000, 't')).size(), 7623u);
  EXPECT_EQ(stored::verbatim(""), "");
}

TEST(Stored, Hex) {
  for (const std::string& ok : {std::string("43 48 31 32 B0 B0"), std::string("4a4b"),
                                std::string(""), std::string(22869, 'f')})
    EXPECT_EQ(stored::read_back_hex(ok), ok);
  for (const std::string& bad :
       {std::string("43 4G"), std::string("0x43"), std::string("4\t3"), std::string(22870, 'f')})
    EXPECT_EQ(stored::read_back_hex(bad), std::nullopt) << bad.substr(0, 10);
}

}  // namespace
