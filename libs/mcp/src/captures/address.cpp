/*
 * Turns capture names into URIs and URIs back into text and paths, and tells by spelling alone
 * whether a path has a network or device form. Nothing here touches the filesystem, and malformed
 * input gives an empty optional.
 */
#include "veltrix/mcp/captures/address.hpp"

#include "veltrix/core/percent.hpp"
#include "veltrix/core/utf8.hpp"

namespace veltrix::mcp::captures {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string uri_of(std::string_view name) {
  return std::string(kCapturesUri) + core::percent_encode(name, "/");
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%2" at the end is refused, while "%20" gives 2 * 16 +
    // 0 = 32, a space.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hex_digit(text[i + 1]);
    const int lo = hex_digit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Checked only on the whole result, because one character may span several escapes, as in
  // "%C3%A9".
  if (!core::utf8::is_valid(out)) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> path_from_uri(std::string_view uri) {
  constexpr std::string_view kFile = "file:///";
  if (uri.substr(0, kFile.size()) != kFile) return std::nullopt;
  // Keeps the third slash as the path's root.
  auto decoded = percent_decode(uri.substr(kFile.size() - 1));
  if (!decoded) return std::nullopt;
  std::string path = std::move(*decoded);
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  return std::filesystem::path(path);
}

bool is_remote_or_device(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.size() < 2) return false;
  return (text[0] == '\\' && text[1] == '\\') || (text[0] == '/' && text[1] == '/') ||
         (text[0] == '/' && text[1] == '\\');
}

}  // namespace veltrix::mcp::captures
