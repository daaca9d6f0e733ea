#pragma once
// Stored files in tests: writing one as given, and checking the layout of a
// stored document with Python's json module (the file is exactly
// json.dumps(json.load(f), indent=2, ensure_ascii=False) plus one line feed).

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::stores::captures::test {

// `text` as the whole file at `path`, its folders made.
inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline void expect_python_layout(const std::filesystem::path& path) {
  const auto script = std::filesystem::temp_directory_path() /
                      ("veltrix-layout-" + std::to_string(::getpid()) + ".py");
  std::ofstream(script) << "import json, sys\n"
                           "t = open(sys.argv[1], encoding='utf-8').read()\n"
                           "want = json.dumps(json.loads(t), indent=2, ensure_ascii=False) + '\\n'\n"
                           "print('ok' if t == want else 'differs:\\n' + t)\n";
  const auto out = testing::command_output("/usr/bin/python3 '" + script.string() + "' '" +
                                           path.string() + "' 2>&1");
  std::filesystem::remove(script);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "ok\n") << path;
}

}  // namespace veltrix::stores::captures::test
