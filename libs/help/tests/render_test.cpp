// The compiled HTML bodies are what CommonMark's reference renderer makes of
// the resolved markdown, with anchors on the headings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "veltrix/help/help.hpp"
#include "veltrix/help/shortcode/resolve.hpp"

namespace veltrix::help {
namespace render_test {

// The process id in the file name keeps test processes running side by side apart. If the program
// cannot be started the result is an empty string, which the caller checks for.
std::string run_cmark(const std::string& markdown) {
  const auto input = std::filesystem::temp_directory_path() /
                     ("veltrix-help-cmark-" + std::to_string(::getpid()) + ".md");
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program reads it.
  std::ofstream(input, std::ios::binary) << markdown;
  const std::string command = std::string(VELTRIX_CMARK_PROGRAM) + " '" + input.string() + "'";
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  std::filesystem::remove(input);
  return out;
}

TEST(HelpRender, BodiesMatchTheCmarkProgram) {
  if (std::string_view(VELTRIX_CMARK_PROGRAM).empty() ||
      !std::filesystem::exists(VELTRIX_CMARK_PROGRAM)) {
    GTEST_SKIP() << "the cmark program is not installed (scripts/setup installs it)";
  }
  const Help help("en", "linux", "x86_64");
  for (const char* id : {"looks-broken", "widget"}) {
    SCOPED_TRACE(id);
    const RawTopic* page = help.find(id);
    ASSERT_NE(page, nullptr);
    // Platform and prefix must be those the stored body was built with; otherwise passages or
    // links differ.
    const auto md =
        shortcode::resolve(page->body, shortcode::View::platform("linux", "x86_64"), "help:");
    ASSERT_TRUE(md.ok());
    const std::string expected = run_cmark(*md);
    ASSERT_FALSE(expected.empty());
    const std::string body(page->views[view_index("linux", "x86_64")]);
    // The program puts no ids on headings, so they are removed from the stored body first: h2
    // id="identifying" becomes a plain h2.
    EXPECT_EQ(std::regex_replace(body, std::regex(R"((<h[23]) id="[a-z0-9-]*")"), "$1"), expected);
  }
}

}  // namespace render_test
}  // namespace veltrix::help
