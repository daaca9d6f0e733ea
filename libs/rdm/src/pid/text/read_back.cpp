#include "veltrix/rdm/pid/text/read_back.hpp"

#include <algorithm>

#include "pid/text/utf8.hpp"

namespace veltrix::rdm::pid::text {
namespace {

// Whether any character is a layout control other than those `keep` accepts.
template <class Keep>
bool needs_cleaning(std::string_view text, Keep keep) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = utf8::next(text, at);
    if (is_layout_control(c.code) && !keep(c.code)) return true;
    at += c.size;
  }
  return false;
}

bool tab_or_lf(char32_t c) {
  return c == 0x09 || c == 0x0A;
}

bool becomes_line_feed(char32_t c) {
  return c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

Cleaned read_back_note(std::string_view text) {
  if (text.size() <= kNoteMax && !needs_cleaning(text, tab_or_lf)) return Cleaned::unchanged(text);
  utf8::Builder out(std::min(text.size(), kNoteMax));
  for (std::size_t at = 0; at < text.size();) {
    const auto c = core::utf8::decode(text, at);
    if (!is_layout_control(c.code) || tab_or_lf(c.code)) {
      const std::string_view piece = text.substr(at, c.size);
      if (out.size() + out.cost(piece) > kNoteMax) break;
      out.keep(piece, c.well_formed());
    } else if (becomes_line_feed(c.code)) {
      if (out.size() + 1 > kNoteMax) break;
      out.add('\n');
    }
    at += c.size;
  }
  return Cleaned::rebuilt(std::move(out).take());
}

Cleaned read_back_json(std::string_view text) {
  const auto kept = [](char32_t c) { return c == 0x09 || c == 0x0A || c == 0x0D; };
  if (!needs_cleaning(text, kept)) return Cleaned::unchanged(text);
  utf8::Builder out(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = core::utf8::decode(text, at);
    if (!is_layout_control(c.code) || kept(c.code)) out.keep(text.substr(at, c.size), c.well_formed());
    at += c.size;
  }
  return Cleaned::rebuilt(std::move(out).take());
}

std::string read_back_prose(std::string_view text, std::size_t cap) {
  const Cleaned cleaned = without_layout_controls(text);
  const std::string_view view = cleaned.view();
  return std::string(view.substr(0, utf8::floor_boundary(view, cap)));
}

}  // namespace veltrix::rdm::pid::text
