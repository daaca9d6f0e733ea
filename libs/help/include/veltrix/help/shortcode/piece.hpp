#pragma once
// A help page body parsed into pieces: markdown text, "ref" and "video"
// shortcodes, and blocks limited to some operating systems or processors.
//
//   parse(R"(Open {{< os "linux" >}}the menu{{< /os >}}.)")
//   // Text "Open ", Block{Os, {"linux"}, "the menu"}, Text "."

#include <string>
#include <variant>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/help/shortcode/shortcode_error.hpp"
#include "veltrix/help/shortcode/view.hpp"

namespace veltrix::help::shortcode {

struct Text {
  std::string text;
  friend bool operator==(const Text&, const Text&) = default;
};
// The target of a "ref" shortcode as written: a page id, optionally "#anchor".
struct Ref {
  std::string target;
  friend bool operator==(const Ref&, const Ref&) = default;
};
struct Video {
  std::string name;
  friend bool operator==(const Video&, const Video&) = default;
};
struct Block {
  Kind kind = Kind::Os;
  std::vector<std::string> names;  // known names of the kind, as written
  std::string content;             // between the opening shortcode and the closing tag
  friend bool operator==(const Block&, const Block&) = default;
};

using Piece = std::variant<Text, Ref, Video, Block>;

// The pieces of `body` in order; the first fault ends the parse.
Result<std::vector<Piece>, ShortcodeError> parse(std::string_view body);

}  // namespace veltrix::help::shortcode
