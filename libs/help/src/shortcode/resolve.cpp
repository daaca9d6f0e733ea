/*
 * Turns a page body with shortcodes into Markdown for one view. resolve parses the body, then
 * writes the pieces in order to one string. A view of a single machine gets the matching blocks
 * bare, while the view of all machines gets them labelled with the systems or architectures they
 * apply to. Two flags carry what the previous piece was, because spacing and separators depend on
 * it.
 */
#include "veltrix/help/shortcode/resolve.hpp"

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "veltrix/help/shortcode/piece.hpp"
#include "veltrix/help/shortcode/videos.hpp"

namespace veltrix::help::shortcode {
namespace {

std::string_view strip_newlines(std::string_view s) {
  while (!s.empty() && s.front() == '\n') s.remove_prefix(1);
  while (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  return s;
}

// Ends the output's last paragraph with exactly one blank line.
void blank_line(std::string& out) {
  // Nothing is added to empty output, so a page that opens with a labelled block does not start
  // with blank lines.
  if (out.empty()) return;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  out += "\n\n";
}

std::string block_label(const Block& b, const View& view) {
  std::string out;
  for (const auto& name : view.shared(b.kind, b.names)) {
    if (!out.empty()) out += ", ";
    out += label(name);
  }
  return out;
}

}  // namespace

Result<std::string, ShortcodeError> resolve(std::string_view body, const View& view,
                                            std::string_view link_prefix) {
  auto pieces = parse(body);
  if (!pieces) return std::move(pieces).error();

  std::string out;
  bool after_paragraph = false;  // the previous piece was a labelled paragraph
  bool after_inline = false;     // the previous piece was a labelled inline block
  for (const Piece& piece : *pieces) {
    // Separates a labelled paragraph from whatever follows. It waits for the next piece, so a
    // paragraph at the end of the page gets no trailing blank line.
    if (after_paragraph) blank_line(out);
    bool labelled_paragraph = false;
    bool labelled_inline = false;
    if (const auto* t = std::get_if<Text>(&piece)) {
      std::string_view text = t->text;
      // The blank line is already written, so the text's own leading newlines would widen the gap.
      if (after_paragraph) {
        while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
      }
      out += text;
    } else if (const auto* r = std::get_if<Ref>(&piece)) {
      out += link_prefix;
      out += r->target;
    } else if (const auto* v = std::get_if<Video>(&piece)) {
      // A name that is not in the table writes nothing and raises no error.
      if (const auto info = find_video(v->name)) {
        out += "[";
        out += info->title;
        out += "](";
        out += video_host();
        out += info->id;
        out += ")";
      }
    } else {
      const auto& b = std::get<Block>(piece);
      // A line break anywhere in the content makes it a paragraph block; otherwise it is inline
      // and stays within its sentence.
      const bool paragraph = b.content.find('\n') != std::string::npos;
      const auto reads = view.readers(b.kind);
      // One name shared with the view's readers is enough to keep the block.
      const bool read = std::any_of(b.names.begin(), b.names.end(), [&](const std::string& n) {
        return std::find(reads.begin(), reads.end(), n) != reads.end();
      });
      if (!read) {
        // Nothing of it is written.
      } else if (!view.is_all()) {
        // Paragraph content loses its outer newlines, since the text around the block has its own.
        // Inline content keeps its spaces.
        out += paragraph ? strip_newlines(b.content) : std::string_view(b.content);
      } else if (paragraph) {
        blank_line(out);
        out += "**On " + block_label(b, view) + ":**\n\n";
        out += strip_newlines(b.content);
        labelled_paragraph = true;
      } else {
        const std::string lbl = block_label(b, view);
        // Adjacent inline blocks read as alternatives. Contents "Ctrl" and " Cmd" labelled A and B
        // give "Ctrl *(A)* / Cmd *(B)*"; the leading space of the second is dropped because the
        // slash brings its own. Any piece in between, even a single space of text, breaks the
        // chain.
        if (after_inline) {
          out += " / ";
          const auto trimmed = core::utf8::trim_white_space(b.content);
          out += std::string_view(b.content).substr(
              trimmed.empty() ? b.content.size()
                              : static_cast<std::size_t>(trimmed.data() - b.content.data()));
        } else {
          out += b.content;
        }
        out += " *(" + lbl + ")*";
        labelled_inline = true;
      }
    }
    after_paragraph = labelled_paragraph;
    after_inline = labelled_inline;
  }
  return out;
}

}  // namespace veltrix::help::shortcode
