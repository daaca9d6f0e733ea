/*
 * Checks that system messages come through unchanged and that an error's kind follows its errno
 * value, even under a sentence of its own.
 */
#include "veltrix/core/io_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace veltrix {
namespace io_error_test {

TEST(IoMessage, IsTheSystemsOwnText) {
  struct Case {
    int errnum;
    const char* text;
  };
  // The texts are compared whole, so the test depends on the C library's English wording.
  const Case cases[] = {
      {ENOENT, "No such file or directory"},
      {EPIPE, "Broken pipe"},
      {EACCES, "Permission denied"},
      {EBUSY, "Device or resource busy"},
      {ECONNREFUSED, "Connection refused"},
      {EADDRINUSE, "Address already in use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errnum);
    EXPECT_EQ(core::io_message(c.errnum), c.text);
  }
}

TEST(IoMessage, UnknownNumberNamesItself) {
  // Looks only for the number, leaving the words around it free.
  EXPECT_NE(core::io_message(4242).find("4242"), std::string::npos);
}

TEST(IoError, KindsAndSystemText) {
  EXPECT_TRUE(IoError::from_errno(EEXIST).already_exists());
  EXPECT_TRUE(IoError::from_errno(ENOENT).not_found());
  EXPECT_TRUE(IoError::from_errno(EINTR).interrupted());
  EXPECT_EQ(IoError::from_errno(ENOENT).message(), "No such file or directory");
  // The kind still comes from EEXIST while the message is the given sentence, with no system text
  // added.
  const IoError own = IoError::with_message(EEXIST, "no free temporary name beside x");
  EXPECT_TRUE(own.already_exists());
  EXPECT_EQ(own.message(), "no free temporary name beside x");
  EXPECT_EQ(IoError::other("zip failed").code(), 0);
}

}  // namespace io_error_test
}  // namespace veltrix
