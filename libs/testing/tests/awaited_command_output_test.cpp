#include "veltrix/testing/awaited_command_output.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "veltrix/testing/temp_dir.hpp"

namespace awaited_command_output_test {

using veltrix::testing::awaited_command_output;
using veltrix::testing::TempDir;

// A process the command leaves behind writes its file only once the command's
// shell has ended: it waits on a FIFO that only the shell holds open for
// writing, as a daemon ends once the session bus that started it has gone,
// and then starts a few programs first, as a daemon saves before it ends. The
// call returns only after that write.
TEST(AwaitedCommandOutput, ReturnsOnlyOnceWhatTheCommandLeftRunningHasEnded) {
  struct Case {
    const char* name;
    const char* start;  // starts the late writer, given as a shell word
  };
  const Case cases[] = {
      {"a background subshell", "sh -c \"$late\" >/dev/null 2>&1 &"},
      {"a detached session, as a daemon's", "setsid -f sh -c \"$late\" >/dev/null 2>&1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string command =
        "cd " + dir.path().string() + " && mkfifo gate || exit 1\n" +
        "late='read x < gate; env true; env true; env true; echo late > late'\n" + c.start +
        "\nexec 3>gate\necho started";
    const auto out = awaited_command_output(command);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "started\n");
    std::ifstream in(dir.path() / "late");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "late\n");
  }
}

}  // namespace awaited_command_output_test
