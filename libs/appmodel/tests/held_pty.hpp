#pragma once
// HeldPty: a terminal device that is there while the test holds it (a pty
// whose far end the test keeps open), for a widget port a path can lead to.
//
//   const HeldPty device;
//   std::filesystem::create_symlink(device.path(), folder / "usb-ENTTEC_…");

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace veltrix::appmodel {

class HeldPty {
 public:
  HeldPty() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    EXPECT_GE(master_, 0) << std::strerror(errno);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    if (const char* name = ::ptsname(master_)) path_ = name;
  }
  ~HeldPty() { ::close(master_); }
  HeldPty(const HeldPty&) = delete;
  HeldPty& operator=(const HeldPty&) = delete;
  const std::string& path() const { return path_; }

 private:
  int master_;
  std::string path_;
};

}  // namespace veltrix::appmodel
