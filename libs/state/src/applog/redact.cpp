/*
 * Rewrites log text so that control characters show as escapes, the home folder reads "~" and
 * credentials give way to a placeholder. `redact` takes the home folder from the environment;
 * `redact_with_home` repairs invalid UTF-8, cuts the text after each line feed and sends every
 * piece through `redact_piece`. The steps there edit one string in place, each seeing the result
 * of the one before, and none looks beyond its own line.
 */
#include "veltrix/state/applog/redact.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "veltrix/core/utf8.hpp"

namespace veltrix::state::applog {
namespace {

namespace utf8 = core::utf8;

constexpr std::string_view kRedacted = "[redacted]";

// Both "set-cookie" and "cookie" are needed: inside "set-cookie" the shorter key follows a "-",
// which `key_boundary` rejects. The two authorization keys are listed for the same reason.
constexpr std::array<std::string_view, 4> kHeaderKeys = {"set-cookie", "cookie", "authorization",
                                                          "proxy-authorization"};
// Looked for without `key_boundary`, so "token" also catches "access_token=".
constexpr std::array<std::string_view, 6> kValueKeys = {"password", "passwd", "token",
                                                         "secret",   "api_key", "apikey"};

bool is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character that continues a path component: a Unicode letter or digit,
// "-", "." or "_".
bool continues_name(char32_t c) {
  if (c == '-' || c == '.' || c == '_') return true;
  const auto cp = static_cast<UChar32>(c);
  return u_hasBinaryProperty(cp, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(cp) & U_GC_N_MASK) != 0;
}

// The character ending just before `pos`, looking no further back than `lo`.
std::optional<char32_t> char_before(std::string_view s, std::size_t lo, std::size_t pos) {
  if (pos <= lo) return std::nullopt;
  std::size_t start = pos - 1;
  // Steps back over UTF-8 continuation bytes (10xxxxxx), at most three, as a character has no more
  // than four bytes.
  while (start > lo && pos - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
    --start;
  const utf8::Decoded d = utf8::decode(s, start);
  // The decoded character must end exactly at `pos`; otherwise the bytes before it are not one
  // whole character.
  if (!d.well_formed() || start + d.size != pos) return std::nullopt;
  return d.code;
}

std::optional<char32_t> char_at(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return std::nullopt;
  const utf8::Decoded d = utf8::decode(s, pos);
  if (!d.well_formed()) return std::nullopt;
  return d.code;
}

// The size of the white-space character at `pos`, or 0.
std::size_t white_space_at(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return 0;
  const utf8::Decoded d = utf8::decode(s, pos);
  return d.well_formed() && utf8::is_white_space(d.code) ? d.size : 0;
}

std::size_t skip_white_space(std::string_view s, std::size_t pos) {
  while (std::size_t n = white_space_at(s, pos)) pos += n;
  return pos;
}

bool is_quote(char c) { return c == '\'' || c == '"'; }

// Changes ASCII letters only, so the length stays the same and a position found in the lowered
// copy is valid in the original.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Where a key's value starts: optional closing quotes, white space, ":" or
// "=", white space, one optional opening quote.
std::optional<std::size_t> value_start(std::string_view s, std::size_t pos) {
  while (pos < s.size() && is_quote(s[pos])) ++pos;
  pos = skip_white_space(s, pos);
  // Without a separator the word is plain prose, as in "token expired", and nothing is replaced.
  if (pos >= s.size() || (s[pos] != ':' && s[pos] != '=')) return std::nullopt;
  pos = skip_white_space(s, pos + 1);
  // For `"token": "abc"` the result is the position of the a; callers can look one character back
  // to see whether an opening quote was passed.
  if (pos < s.size() && is_quote(s[pos])) ++pos;
  return pos;
}

// A key counts where it starts the piece or follows anything but "-", an
// ASCII letter or digit.
bool key_boundary(std::string_view lower, std::size_t at) {
  return at == 0 || !(lower[at - 1] == '-' || is_ascii_alnum(lower[at - 1]));
}

void escape_controls(std::string& piece) {
  std::string out;
  out.reserve(piece.size());
  bool changed = false;
  for (std::size_t i = 0; i < piece.size();) {
    const utf8::Decoded d = utf8::decode(piece, i);
    const char32_t c = d.code;
    // Covers the controls below 32 and those from 127 to 159; tab and line feed stay as layout.
    if (d.well_formed() && c != '\t' && c != '\n' && (c < 32 || (c >= 127 && c <= 159))) {
      changed = true;
      if (c == '\r') {
        out += "\\r";
      } else {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        for (char32_t v = c; v != 0 || hex.empty(); v >>= 4) hex.insert(hex.begin(), kHex[v & 0xF]);
        out += "\\u{" + hex + "}";
      }
    } else {
      out.append(piece, i, d.size);
    }
    i += d.size;
  }
  if (changed) piece = std::move(out);
}

void replace_home(std::string& piece, std::string_view home) {
  if (home.empty() || piece.find(home) == std::string::npos) return;
  std::string out;
  std::size_t last = 0;
  for (std::size_t at = piece.find(home); at != std::string::npos; at = piece.find(home, last)) {
    const std::size_t end = at + home.size();
    const auto before = char_before(piece, last, at);
    const auto after = char_at(piece, end);
    // Only a whole path counts. With home "/home/ann", "/home/ann/x" becomes "~/x", while
    // "/home/anna" and "/mnt/home/ann" stay as they are.
    const bool whole = !(before && continues_name(*before)) && !(after && continues_name(*after));
    out.append(piece, last, at - last);
    if (whole)
      out += '~';
    else
      out.append(home);
    last = end;
  }
  out.append(piece, last, std::string::npos);
  piece = std::move(out);
}

void replace_address_credentials(std::string& piece) {
  std::size_t from = 0;
  for (std::size_t at = piece.find("://", from); at != std::string::npos;
       at = piece.find("://", from)) {
    const std::size_t run = at + 3;
    std::size_t end = run;
    while (end < piece.size() && piece[end] != ' ' && piece[end] != '/' && piece[end] != '"' &&
           white_space_at(piece, end) == 0)
      ++end;
    // Takes the last "@" before the host part ends, so a password that contains one is covered
    // too: "://u:p@q@host/" becomes "://[redacted]@host/".
    const std::size_t sign = piece.rfind('@', end == run ? run : end - 1);
    if (sign != std::string::npos && sign >= run && sign < end) {
      piece.replace(run, sign - run, kRedacted);
      from = run + kRedacted.size();
    } else {
      from = run;
    }
  }
}

// True when a header value was found: the piece is then finished.
bool replace_header_value(std::string& piece) {
  // The lowered copy matches `piece` only until the first replacement, which is why the function
  // returns right after it.
  const std::string lower = ascii_lower(piece);
  for (std::string_view key : kHeaderKeys) {
    for (std::size_t at = lower.find(key); at != std::string::npos; at = lower.find(key, at + 1)) {
      if (!key_boundary(lower, at)) continue;
      const auto start = value_start(piece, at + key.size());
      if (!start) continue;
      // The value runs to the end of the line, since a header may hold several parts: "Cookie:
      // a=1; b=2" becomes "Cookie: [redacted]". The closing line feed is kept.
      std::size_t end = piece.size();
      while (end > *start && piece[end - 1] == '\n') --end;
      if (end > *start) piece.replace(*start, end - *start, kRedacted);
      return true;
    }
  }
  return false;
}

bool is_token_char(char c) {
  return is_ascii_alnum(c) || c == '+' || c == '-' || c == '.' || c == '/' || c == '=' ||
         c == '_' || c == '~';
}

void replace_bearer_tokens(std::string& piece) {
  const std::string lower = ascii_lower(piece);
  // Positions are collected first and replaced from the last to the first, so a change in length
  // does not shift those still to come.
  std::vector<std::pair<std::size_t, std::size_t>> tokens;
  constexpr std::string_view kKey = "bearer";
  for (std::size_t at = lower.find(kKey); at != std::string::npos;
       at = lower.find(kKey, at + kKey.size())) {
    if (!key_boundary(lower, at)) continue;
    std::size_t p = at + kKey.size();
    if (p >= piece.size() || (piece[p] != ' ' && piece[p] != '\t')) continue;
    while (p < piece.size() && (piece[p] == ' ' || piece[p] == '\t')) ++p;
    std::size_t end = p;
    while (end < piece.size() && is_token_char(piece[end])) ++end;
    // Shorter words are taken for prose: in "bearer of news" the "of" stays.
    if (end - p >= 8) tokens.emplace_back(p, end);
  }
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
    piece.replace(it->first, it->second - it->first, kRedacted);
}

// Ends an unquoted value: in "password=x&user=y" only the x is replaced.
bool ends_plain_value(std::string_view s, std::size_t pos) {
  const char c = s[pos];
  return c == '"' || c == '&' || c == '\'' || c == ',' || c == ';' || c == '}' ||
         white_space_at(s, pos) != 0;
}

void replace_key_values(std::string& piece) {
  for (std::string_view key : kValueKeys) {
    std::size_t from = 0;
    for (;;) {
      // Lowered afresh on each round, because a replacement moves everything behind it.
      const std::size_t at = ascii_lower(piece).find(key, from);
      if (at == std::string::npos) break;
      const auto start = value_start(piece, at + key.size());
      if (!start) {
        from = at + key.size();
        continue;
      }
      std::size_t end = *start;
      // `value_start` has passed an opening quote, so the value may contain spaces and commas and
      // ends at the same kind of quote. Without a closing one it takes the rest of the piece.
      if (*start > 0 && is_quote(piece[*start - 1])) {
        const char quote = piece[*start - 1];
        end = piece.size();
        for (std::size_t k = *start; k < piece.size(); ++k) {
          // Skips the escaped character, so the inner quote in `"a\"b"` does not end the value.
          if (piece[k] == '\\') {
            ++k;
          } else if (piece[k] == quote) {
            end = k;
            break;
          }
        }
      } else {
        while (end < piece.size() && !ends_plain_value(piece, end)) ++end;
      }
      if (end > *start) {
        piece.replace(*start, end - *start, kRedacted);
        // Goes on behind the placeholder. With an empty value `*start` itself lies past the key
        // and its separator, so the loop still advances.
        from = *start + kRedacted.size();
      } else {
        from = *start;
      }
    }
  }
}

std::string redact_piece(std::string piece, std::string_view home) {
  // Comes first, so the later steps search the escaped text.
  escape_controls(piece);
  replace_home(piece, home);
  replace_address_credentials(piece);
  if (replace_header_value(piece)) return piece;
  replace_bearer_tokens(piece);
  replace_key_values(piece);
  return piece;
}

}  // namespace

std::string redact_with_home(std::string_view text, std::string_view home) {
  while (!home.empty() && (home.back() == '/' || home.back() == '\\')) home.remove_suffix(1);
  // A home of "/" is empty after the trimming above; a home of one character or none turns the
  // replacement off.
  if (home.size() <= 1) home = {};
  // Declared outside the `if` because `text` views it until the end of the function.
  std::string repaired;
  if (!utf8::is_valid(text)) {
    repaired = utf8::to_valid(text);
    text = repaired;
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t nl = text.find('\n', start);
    // The line feed stays with its piece, so joining the pieces restores the lines: "a\nb" is
    // handled as "a\n" and "b".
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    out += redact_piece(std::string(text.substr(start, end - start)), home);
    start = end;
  }
  return out;
}

std::string redact(std::string_view text) {
  const char* home = std::getenv("HOME");
  // With HOME unset the view is empty and only the home step is skipped.
  return redact_with_home(text, home != nullptr ? std::string_view(home) : std::string_view());
}

}  // namespace veltrix::state::applog
