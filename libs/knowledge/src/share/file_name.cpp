// The proposed name of a download in the GDTF folder.
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/windows_device_name.hpp"
#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::knowledge::share {
namespace {

// Counted in bytes for each of the three parts. With an added underscore per part, two separators
// and the ending, a name reaches at most 3 * 81 + 2 + 5 = 250 bytes.
constexpr std::size_t kPartBytes = 80;

// '@' is included because file_name uses it to separate the parts.
bool unsafe(char32_t c) {
  switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '@': case '\\': case '|':
      return true;
    default:
      return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
  }
}

// Turns " A/B: Spot. " into "A_B_ Spot".
std::string cleaned_part(std::string_view text) {
  const std::string_view trimmed = core::utf8::trim_white_space(text);
  std::string out;
  for (std::size_t at = 0; at < trimmed.size();) {
    const core::utf8::Decoded d = core::utf8::decode(trimmed, at);
    std::string piece;
    if (!d.well_formed()) {
      piece = core::utf8::kReplacement;
    } else if (unsafe(d.code)) {
      piece = "_";
    } else if (rdm::pid::text::is_layout_control(d.code)) {
      // Dropped without a substitute, so the position must advance here.
      at += d.size;
      continue;
    } else {
      piece = trimmed.substr(at, d.size);
    }
    // Stops before a character that would not fit, never in the middle of one.
    if (out.size() + piece.size() > kPartBytes) break;
    out += piece;
    at += d.size;
  }
  // Windows drops dots and spaces at the end of a name, and a leading dot hides a file on Unix.
  const std::size_t first = out.find_first_not_of(". ");
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of(". ") - first + 1);
  if (state::files::windows_device_name(out)) out.insert(0, "_");
  return out;
}

}  // namespace

std::string ShareEntry::file_name() const {
  std::string name;
  for (const std::string* part : {&manufacturer, &fixture, &revision}) {
    std::string c = cleaned_part(*part);
    if (c.empty()) continue;
    if (!name.empty()) name += '@';
    name += c;
  }
  if (name.empty()) return "rid-" + std::to_string(rid) + ".gdtf";
  return name + ".gdtf";
}

}  // namespace veltrix::knowledge::share
