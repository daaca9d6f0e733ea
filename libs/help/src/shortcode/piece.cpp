/*
 * Parses a help page body into a flat list of pieces: plain text, references, videos, and blocks
 * meant for certain systems or architectures. parse walks the body from one opening mark to the
 * next, reads the name and quoted arguments, and for a block also takes everything up to its
 * closing tag. The first mistake ends the parse with an error, so a caller gets either the
 * complete list or one sentence saying what is wrong.
 */
#include "veltrix/help/shortcode/piece.hpp"

#include <algorithm>

#include "veltrix/core/utf8.hpp"

namespace veltrix::help::shortcode {
namespace {

namespace utf8 = core::utf8;

constexpr std::string_view kOpen = "{{<";
constexpr std::string_view kClose = ">}}";

// Byte offset of the first White_Space character of `s`, or s.size().
std::size_t first_white_space(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const auto d = utf8::decode(s, at);
    if (d.well_formed() && utf8::is_white_space(d.code)) return at;
    at += d.size;
  }
  return s.size();
}

// The trimmed view points into s, so the distance between the two starts is the number of leading
// white-space bytes. An all-blank s is handled apart and gives an empty view.
std::string_view trim_start(std::string_view s) {
  const auto trimmed = utf8::trim_white_space(s);
  return s.substr(trimmed.empty() ? s.size() : static_cast<std::size_t>(trimmed.data() - s.data()));
}

// The names of a quoted list, split at white space.
std::vector<std::string> split_names(std::string_view list) {
  std::vector<std::string> out;
  // Trimming before each round means the list starts with a name, so every pass removes at least
  // one byte and no empty name is stored.
  for (list = trim_start(list); !list.empty(); list = trim_start(list)) {
    const std::size_t end = first_white_space(list);
    out.emplace_back(list.substr(0, end));
    list.remove_prefix(end);
  }
  return out;
}

// The first line of `s`, without its line break or a carriage return before it.
std::string first_line(std::string_view s) {
  const std::size_t nl = s.find('\n');
  if (nl == std::string_view::npos) return std::string(s);
  std::string_view line = s.substr(0, nl);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

std::string join(std::span<const std::string_view> names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

ShortcodeError fail(std::string sentence) {
  return ShortcodeError(std::move(sentence));
}

}  // namespace

Result<std::vector<Piece>, ShortcodeError> parse(std::string_view body) {
  std::vector<Piece> pieces;
  std::string_view rest = body;
  while (true) {
    const std::size_t open = rest.find(kOpen);
    if (open == std::string_view::npos) {
      // Empty text is not stored, here or before a shortcode, so two adjacent shortcodes give
      // adjacent pieces. The resolver relies on this to join neighbouring inline blocks.
      if (!rest.empty()) pieces.emplace_back(Text{std::string(rest)});
      break;
    }
    if (open > 0) pieces.emplace_back(Text{std::string(rest.substr(0, open))});
    rest.remove_prefix(open);

    const std::size_t close = rest.find(kClose);
    if (close == std::string_view::npos) return fail("unclosed shortcode: " + first_line(rest));
    const std::string_view inside =
        utf8::trim_white_space(rest.substr(kOpen.size(), close - kOpen.size()));
    // The name runs to the first white space, or to the end when there are no arguments.
    const std::size_t name_end = first_white_space(inside);
    const std::string name(inside.substr(0, name_end));
    std::string_view arg_text = trim_start(inside.substr(name_end));

    std::vector<std::string> args;
    while (!arg_text.empty()) {
      if (arg_text.front() != '"')
        return fail("shortcode arguments are quoted: " + first_line(rest));
      // There is no escape for a quote inside an argument; the next quote ends it.
      const std::size_t end = arg_text.find('"', 1);
      if (end == std::string_view::npos) return fail("unclosed quote: " + first_line(rest));
      args.emplace_back(arg_text.substr(1, end - 1));
      arg_text = trim_start(arg_text.substr(end + 1));
    }
    // Advanced only now, because the errors above quote the first line of the shortcode from rest.
    rest.remove_prefix(close + kClose.size());

    if (name == "ref" || name == "video") {
      if (args.size() != 1) {
        return fail("`" + name + "` takes one argument, got " + std::to_string(args.size()));
      }
      if (name == "ref") {
        pieces.emplace_back(Ref{std::move(args[0])});
      } else {
        pieces.emplace_back(Video{std::move(args[0])});
      }
    } else if (name == "os" || name == "arch") {
      const Kind kind = name == "os" ? Kind::Os : Kind::Arch;
      if (args.size() != 1) {
        return fail("`" + name + "` takes one quoted list, as " + name + " \"a b\"");
      }
      // One argument can hold several names: "a b" gives a and b. An argument of only spaces
      // passes the count test above and is refused below.
      std::vector<std::string> names = split_names(args[0]);
      if (names.empty()) return fail("`" + name + "` names nothing");
      const auto known = known_names(kind);
      for (const auto& n : names) {
        // Names must match the known list exactly, case included; the error lists the accepted
        // ones.
        if (std::find(known.begin(), known.end(), n) == known.end()) {
          return fail("unknown " + name + " `" + n + "` (one of: " + join(known) + ")");
        }
      }
      // The closing tag is matched byte for byte, with one space on each side of the slashed name.
      const std::string closing = "{{< /" + name + " >}}";
      const std::size_t at = rest.find(closing);
      if (at == std::string_view::npos) {
        return fail("`" + name + "` block is never closed with " + closing);
      }
      const std::string_view content = rest.substr(0, at);
      // The search above stops at the first closing tag, so with a block nested in one of the same
      // kind the content still holds the inner opening tag and is refused here.
      if (content.find("{{< os") != std::string_view::npos ||
          content.find("{{< arch") != std::string_view::npos) {
        return fail("a block inside a `" + name + "` block; they do not nest");
      }
      // The content is stored as raw text, not parsed into pieces.
      pieces.emplace_back(Block{kind, std::move(names), std::string(content)});
      rest.remove_prefix(at + closing.size());
    } else if (!name.empty() && name.front() == '/') {
      // A matched closing tag is consumed together with its block, so one met here has no opening.
      return fail("`" + name + "` closes a block never opened");
    } else {
      return fail("unknown shortcode `" + name + "`");
    }
  }
  return pieces;
}

}  // namespace veltrix::help::shortcode
