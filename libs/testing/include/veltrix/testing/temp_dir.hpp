#pragma once
// A fresh, empty folder for one test, removed with everything in it when the
// object goes.
//
//   testing::TempDir dir;
//   write(dir.path() / "app.log");

#include <filesystem>

namespace veltrix::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace veltrix::testing
