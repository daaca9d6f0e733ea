/*
 * Tests how a page body with shortcodes turns into plain Markdown for a given View. parse gives
 * the pieces of a body in order, and resolve gives the finished text: a platform view keeps the
 * passages for its own system and processor unmarked, while the all view keeps the passages for
 * the others too and says whom each is for. References get the caller's prefix, and a malformed
 * shortcode gives an error sentence in place of a body.
 */
#include "veltrix/help/shortcode/resolve.hpp"

#include <gtest/gtest.h>

#include "veltrix/help/shortcode/piece.hpp"
#include "veltrix/help/shortcode/videos.hpp"

namespace veltrix::help::shortcode {
namespace resolve_test {

const View kMacX86 = View::platform("macos", "x86_64");
const View kMacArm = View::platform("macos", "arm64");
const View kLinuxArm = View::platform("linux", "arm64");
const View kWinX86 = View::platform("windows", "x86_64");

// A failed resolve is recorded with its message and then gives an empty string, so the caller's
// comparison still runs; the error is asked for only when there is one.
std::string resolved(std::string_view body, const View& view, std::string_view prefix = "help:") {
  auto r = resolve(body, view, prefix);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  return r.ok() ? *r : std::string();
}

TEST(ShortcodeResolve, InlineBlocksPerViewAndLabelledForAll) {
  const std::string body =
      R"(and {{< os "macos" >}}the sidebar{{< /os >}}{{< os "windows linux" >}}the fixture list{{< /os >}} shows it)";
  // The block not meant for this view disappears and the words around it close up. For all
  // readers, neighbouring inline blocks are joined by a slash, each with its label.
  EXPECT_EQ(resolved(body, kMacX86), "and the sidebar shows it");
  EXPECT_EQ(resolved(body, kLinuxArm), "and the fixture list shows it");
  EXPECT_EQ(resolved(body, View::all()),
            "and the sidebar *(macOS)* / the fixture list *(Windows, Linux)* shows it");
}

TEST(ShortcodeResolve, ParagraphBlocks) {
  const std::string body =
      "Intro.\n{{< os \"linux\" >}}\nLine one\nline two\n{{< /os >}}\n\nAfter.";
  EXPECT_EQ(resolved(body, kLinuxArm), "Intro.\nLine one\nline two\n\nAfter.");
  // The dropped block takes its own text with it but not the line breaks around it: one before and
  // two after make three in a row.
  EXPECT_EQ(resolved(body, kMacX86), "Intro.\n\n\nAfter.");
  EXPECT_EQ(resolved(body, View::all()), "Intro.\n\n**On Linux:**\n\nLine one\nline two\n\nAfter.");
  // A block for every OS still names them all.
  EXPECT_EQ(resolved("{{< os \"macos windows linux\" >}}a\nb{{< /os >}}", View::all()),
            "**On macOS, Windows, Linux:**\n\na\nb");
  // Two labelled paragraphs in a row are kept apart by one blank line.
  EXPECT_EQ(resolved("{{< os \"macos\" >}}\na\n{{< /os >}}\n{{< os \"linux\" >}}\nb\n{{< /os >}}",
                     View::all()),
            "**On macOS:**\n\na\n\n**On Linux:**\n\nb");
}

TEST(ShortcodeResolve, ProcessorBlocks) {
  const std::string body = R"(x{{< arch "arm64" >}}on ARM{{< /arch >}})";
  EXPECT_EQ(resolved(body, kMacArm), "xon ARM");
  EXPECT_EQ(resolved(body, kLinuxArm), "xon ARM");
  EXPECT_EQ(resolved(body, kWinX86), "x");
  EXPECT_EQ(resolved(body, View::all()), "xon ARM *(ARM)*");
}

TEST(ShortcodeResolve, RefsVideosAndPlainBodies) {
  const std::string ref = R"([Trends]({{< ref "monitor#trends" >}}))";
  // The prefix is put in front of the target as given, and the # part goes along unchanged.
  EXPECT_EQ(resolved(ref, kMacX86, "veltrix://help/"), "[Trends](veltrix://help/monitor#trends)");
  EXPECT_EQ(resolved(ref, kMacX86, "help:"), "[Trends](help:monitor#trends)");

  const auto video = find_video("widget");
  ASSERT_TRUE(video.has_value());
  EXPECT_EQ(resolved(R"(See {{< video "widget" >}}.)", kMacX86),
            "See [" + std::string(video->title) + "](" + std::string(video_host()) +
                std::string(video->id) + ").");
  // An unknown video name drops out of the sentence and is not an error, unlike an unknown system
  // name.
  EXPECT_EQ(resolved(R"(See {{< video "nothing-like-it" >}}.)", kMacX86), "See .");
  EXPECT_EQ(videos().size(), 26U);
  EXPECT_TRUE(video_host().find(".invalid/") != std::string_view::npos);

  // Double braces without the angle bracket are ordinary text, and a body without shortcodes comes
  // back unchanged.
  const std::string plain = "# Title\n\nNo shortcodes {{ here }} at all.\n";
  EXPECT_EQ(resolved(plain, View::all()), plain);
}

// Text quoted in a message ends at the line break, so an unclosed shortcode does not pull in the
// rest of the page. Names must match exactly, so mac is refused. A block inside another is refused
// even when the kinds differ, and a closing tag without its inner spaces does not close the block.
TEST(ShortcodeResolve, ErrorSentences) {
  const struct {
    std::string body;
    std::string error;
  } cases[] = {
      {"a {{< ref \"x\"\nmore", "unclosed shortcode: {{< ref \"x\""},
      {"{{< os linux >}}x{{< /os >}}",
       "shortcode arguments are quoted: {{< os linux >}}x{{< /os >}}"},
      {"{{< ref \"x >}}\r\nnext", "unclosed quote: {{< ref \"x >}}"},
      {"{{< ref >}}", "`ref` takes one argument, got 0"},
      {R"({{< ref "a" "b" >}})", "`ref` takes one argument, got 2"},
      {"{{< video >}}", "`video` takes one argument, got 0"},
      {"{{< os >}}x{{< /os >}}", "`os` takes one quoted list, as os \"a b\""},
      {R"({{< arch "a" "b" >}}x{{< /arch >}})", "`arch` takes one quoted list, as arch \"a b\""},
      {R"({{< os "" >}}x{{< /os >}})", "`os` names nothing"},
      {R"({{< os "mac" >}}x{{< /os >}})", "unknown os `mac` (one of: macos, windows, linux)"},
      {R"({{< arch "m1" >}}x{{< /arch >}})", "unknown arch `m1` (one of: arm64, x86_64)"},
      {R"({{< os "linux" >}}x)", "`os` block is never closed with {{< /os >}}"},
      {R"({{< os "linux" >}}x{{</os>}})", "`os` block is never closed with {{< /os >}}"},
      {R"({{< os "linux" >}}{{< arch "arm64" >}}x{{< /arch >}}{{< /os >}})",
       "a block inside a `os` block; they do not nest"},
      {"{{< /os >}}", "`/os` closes a block never opened"},
      {"{{< >}}", "unknown shortcode ``"},
      {R"({{< figure "x" >}})", "unknown shortcode `figure`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto r = resolve(c.body, View::all(), "help:");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message(), c.error);
  }
}

TEST(ShortcodeParse, PiecesInOrder) {
  const auto r =
      parse(R"(Open {{<  ref   "a#b"  >}} and {{< arch "x86_64 arm64" >}}it{{< /arch >}}.)");
  // Extra spaces around the name and the argument are dropped, and the quoted list keeps its
  // written order, x86_64 before arm64.
  ASSERT_TRUE(r.ok());
  const std::vector<Piece> want = {Text{"Open "}, Ref{"a#b"}, Text{" and "},
                                   Block{Kind::Arch, {"x86_64", "arm64"}, "it"}, Text{"."}};
  EXPECT_EQ(*r, want);
}

TEST(ShortcodeView, ReadersSharedAndLabels) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(kMacArm.readers(Kind::Os), V{"macos"});
  EXPECT_EQ(kMacArm.readers(Kind::Arch), V{"arm64"});
  EXPECT_EQ(View::all().readers(Kind::Os), (V{"macos", "windows", "linux"}));
  const std::vector<std::string> names = {"linux", "macos"};
  // linux comes first because names lists it first, although readers above gives macos first.
  EXPECT_EQ(View::all().shared(Kind::Os, names), (V{"linux", "macos"}));
  EXPECT_EQ(kMacArm.shared(Kind::Os, names), V{"macos"});
  EXPECT_EQ(label("macos"), "macOS");
  EXPECT_EQ(label("windows"), "Windows");
  EXPECT_EQ(label("linux"), "Linux");
  EXPECT_EQ(label("arm64"), "ARM");
  EXPECT_EQ(label("x86_64"), "Intel/AMD");
  // A name that label does not know, even one already in display form, comes back unchanged.
  EXPECT_EQ(label("macOS"), "macOS");
  EXPECT_EQ(label("mac"), "mac");
}

}  // namespace resolve_test
}  // namespace veltrix::help::shortcode
