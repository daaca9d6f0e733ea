/*
 * Makes a uniquely named folder under the system's temporary directory and removes it with its
 * owner.
 */
#include "veltrix/testing/temp_dir.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

#include "veltrix/testing/remove_tree.hpp"

namespace veltrix::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() { remove_tree(path_); }

}  // namespace veltrix::testing
