#include "veltrix/core/io_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(IoMessage, IsTheSystemsOwnText) {
  struct Case {
    int errnum;
    const char* text;
  };
  const Case cases[] = {
      {ENOENT, "No such file or directory"},
      {EPIPE, "Broken pipe"},
      {EACCES, "Permission denied"},
      {EBUSY, "Device or resource busy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errnum);
    EXPECT_EQ(veltrix::core::io_message(c.errnum), c.text);
  }
}

TEST(IoMessage, UnknownNumberNamesItself) {
  EXPECT_NE(veltrix::core::io_message(4242).find("4242"), std::string::npos);
}

}  // namespace
