/*
 * Builds a throwaway machine for a test to describe: files are laid out under a temporary folder,
 * and env() detects the environment again on each call. A variable overridden after Home is built,
 * such as PATH, is therefore seen by the next env().
 */
#pragma once
// A home folder of our own for registration tests: HOME, PATH and the XDG
// folders point into a temporary folder, with helpers to lay out files.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "veltrix/assistants/env.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::assistants::test {

class Home {
 public:
  Home()
      : home_("HOME", dir_.path().c_str()),
        path_("PATH", (dir_.path() / "bin").c_str()),
        config_("XDG_CONFIG_HOME", nullptr),
        data_("XDG_DATA_HOME", nullptr) {
    std::filesystem::create_directories(dir_.path() / "bin");
  }

  const std::filesystem::path& path() const { return dir_.path(); }
  env::Env env() const { return *env::Env::detect(); }

  std::filesystem::path write(const std::string& relative, const std::string& text,
                              mode_t mode = 0644) const {
    const auto p = dir_.path() / relative;
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the path is returned. The chmod sets the exact bits, which creation leaves to the umask.
    std::ofstream(p, std::ios::binary) << text;
    ::chmod(p.c_str(), mode);
    return p;
  }
  std::filesystem::path folder(const std::string& relative) const {
    const auto p = dir_.path() / relative;
    std::filesystem::create_directories(p);
    return p;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(dir_.path() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  // Must stay first: members are built in declaration order and the variables below take their
  // values from dir_.path().
  testing::TempDir dir_;
  testing::EnvVar home_, path_, config_, data_;
};

}  // namespace veltrix::assistants::test
