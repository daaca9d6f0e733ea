#pragma once
// Files of a test folder: read one whole, write one (parents made), and every
// file below a folder with its content, to tell whether anything changed.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace library_test {

inline std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
inline void put(const std::filesystem::path& p, const std::string& body) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}
// Every file below `root` with its content.
inline std::map<std::string, std::string> tree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = read(e.path());
  return out;
}

}  // namespace library_test
