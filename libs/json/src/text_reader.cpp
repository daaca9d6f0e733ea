/*
 * Parses JSON held in memory through one cursor, pos_, into strings, numbers or whole trees, or
 * skips values without keeping them. A container is read by entering, eating its bracket, asking
 * for the next element or key until none is left, leaving, and then finishing at the closing
 * bracket. A failing step stores one error and returns false or -1, and its callers stop;
 * take_error later turns the stored offset into a line and column. Spaces and plain string bytes
 * are scanned in blocks, used only while a full block remains in the text.
 */
#include "veltrix/json/text_reader.hpp"

#include <bit>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {
namespace {

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace {

// Multiplying kOnes by a byte repeats it eight times: times a space it is 0x2020202020202020. XOR
// with such a word turns the matching bytes into zero.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

std::uint64_t load8(const char* p) {
  std::uint64_t w;
  // Copied because p may have any alignment; reading through a cast pointer would be undefined.
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The high bit of the first zero byte of w is set (later bytes may be
// flagged too, the first flagged one is exact).
std::uint64_t zero_bytes(std::uint64_t w) {
  // Subtracting one from a zero byte borrows and sets its high bit, and ~w drops bytes whose high
  // bit was set already. The borrow can also flag a 0x01 just after a zero byte, which is why only
  // the first flag is exact.
  return (w - kOnes) & ~w & kHighs;
}

// The index of the first flagged byte, in text order.
std::size_t first_flagged(std::uint64_t flags) {
  // On a little-endian machine the first character is the lowest byte, so counting from the low
  // end follows the text: a flag at bit 23 gives 23 / 8 = 2, the third character.
  static_assert(std::endian::native == std::endian::little);
  return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

// A number token (without its sign) of at most 19 digits whose value is
// below 2^53, scaled by a power of ten up to 22: both are exact doubles and
// one multiplication or division rounds correctly, as from_chars does.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Expects a token whose form is already checked: whatever follows the digits is taken as an
// exponent without a test. For 12.5e1 the digits give 125, the fraction makes the scale -1, the
// exponent brings it to 0, and the result is 125. False means only that this method does not
// apply.
bool exact_double(const char* p, const char* e, double& out) {
  std::uint64_t m = 0;
  int digits = 0, scale = 0;
  for (; p < e && is_digit(*p); ++p) {
    // Nineteen nines are still below 2^64, so m cannot wrap. Leading zeros count as digits here.
    if (++digits > 19) return false;
    m = m * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (p < e && *p == '.') {
    for (++p; p < e && is_digit(*p); ++p) {
      if (++digits > 19) return false;
      m = m * 10 + static_cast<std::uint64_t>(*p - '0');
      --scale;
    }
  }
  if (p < e) {  // the exponent
    ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int x = 0;
    for (; p < e; ++p) {
      x = x * 10 + (*p - '0');
      // Stops long before x could overflow an int; a token this short with such an exponent is
      // outside the table anyway.
      if (x > 1000) return false;
    }
    scale += negative ? -x : x;
  }
  if (m > (std::uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
  out = scale < 0 ? static_cast<double>(m) / kPowers[-scale] : static_cast<double>(m) * kPowers[scale];
  return true;
}

}  // namespace

// Pretty documents indent with runs of spaces after each line break: a line
// break and its indent are skipped sixteen bytes at a time.
int TextReader::skip_space() {
  const char* const data = text_.data();
  const std::size_t size = text_.size();
#if defined(__SSE2__)
  // The subtraction is unsigned and relies on pos_ not being past the end.
  while (size - pos_ >= 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos_));
    const __m128i space = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\n'))),
        _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\r'))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(space));
    if (mask != 0xFFFF) {
      // Bit k of the mask stands for byte k, so the run of low ones is the number of blanks to
      // skip: a mask ending in 0111 skips three. One bit of the sixteen is clear, so the stop lies
      // inside the block.
      pos_ += static_cast<std::size_t>(std::countr_one(mask));
      // Through unsigned char, a byte of 0x80 or more stays positive and cannot be mistaken for
      // the -1 that means end of text.
      return static_cast<unsigned char>(data[pos_]);
    }
    pos_ += 16;
  }
#endif
  while (pos_ < size) {
    // This loop passes over spaces alone. A tab or line break stops it and is taken by the single
    // step below, after which the outer loop tries whole words again.
    while (size - pos_ >= 8) {
      const std::uint64_t other = load8(data + pos_) ^ (kOnes * ' ');
      if (other == 0) {
        pos_ += 8;
        continue;
      }
      pos_ += first_flagged(other);  // its lowest non-zero byte is the first other one
      break;
    }
    // The text may have ended exactly on a run of spaces.
    if (pos_ >= size) break;
    const char c = data[pos_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return static_cast<unsigned char>(c);
    ++pos_;
  }
  return -1;
}

// Replaces an error already stored, and returns false so that a caller can refuse and return in
// one statement.
bool TextReader::store(Error::Kind kind, std::string sentence, std::optional<std::size_t> at) {
  error_.emplace(kind, std::move(sentence));
  error_at_ = at;
  return false;
}
// Placed after the characters already consumed, so the column is that of the last one eaten.
bool TextReader::fail(Error::Kind kind, std::string sentence) {
  return store(kind, std::move(sentence), pos_);
}
// Placed one further, to count the character looked at but not eaten. With the cursor after the
// bracket in [x, offset 2 gives column 2, the x. At the end of the text it stays at the end.
bool TextReader::fail_peek(Error::Kind kind, std::string sentence) {
  return store(kind, std::move(sentence), std::min(text_.size(), pos_ + 1));
}
// Leaves the offset open, to be filled by place once the enclosing container has been closed.
bool TextReader::fail_unplaced(Error::Kind kind, std::string sentence) {
  return store(kind, std::move(sentence), std::nullopt);
}
void TextReader::place() {
  // An offset already recorded is kept.
  if (error_ && !error_at_) error_at_ = pos_;
}

// Lines are counted only here, so parsing itself need not track them. With offset 4 in a text that
// starts with a brace, a line break, a space and x, the second line starts at offset 2 and the
// column is 4 - 2 = 2, the x. The stored error is cleared on the way out.
Error TextReader::take_error() {
  Error e = error_ ? std::move(*error_) : Error(Error::Kind::Syntax, "EOF while parsing a value");
  const std::size_t at = std::min(error_at_.value_or(pos_), text_.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  e.at({line, at - line_start});
  error_.reset();
  error_at_.reset();
  return e;
}

// The caller has eaten the first letter and passes the rest, as "ull" for null. A wrong character
// is consumed before it is refused, so the error is placed on it.
bool TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (pos_ >= text_.size()) return syntax("EOF while parsing a value");
    if (text_[pos_++] != expected) return syntax("expected ident");
  }
  return true;
}

// ---- strings

bool TextReader::decode_hex(std::uint16_t& out) {
  // Fewer than four characters left: the text ends inside the string, which
  // is reported at its end before any digit is looked at.
  if (text_.size() - pos_ < 4) {
    pos_ = text_.size();
    return syntax("EOF while parsing a string");
  }
  int v = 0;
  for (int k = 0; k < 4; ++k) {
    const int h = hex_value(text_[pos_++]);
    if (h < 0) return syntax("invalid escape");
    v = v * 16 + h;
  }
  out = static_cast<std::uint16_t>(v);
  return true;
}

// Takes over after the u. A unit outside 0xD800 to 0xDFFF is a character by itself; one in the
// upper half of a pair must be followed at once by an escape for the lower half.
bool TextReader::parse_unicode_escape(std::string& out) {
  std::uint16_t n;
  if (!decode_hex(n)) return false;
  // The lower half of a pair cannot come first.
  if (n >= 0xDC00 && n <= 0xDFFF) return syntax("lone leading surrogate in hex escape");
  if (n < 0xD800 || n > 0xDBFF) {
    core::utf8::append(out, n);
    return true;
  }
  for (char expected : {'\\', 'u'}) {
    if (pos_ >= text_.size()) return syntax("EOF while parsing a string");
    if (text_[pos_] != expected) {
      ++pos_;
      return syntax("unexpected end of hex escape");
    }
    ++pos_;
  }
  std::uint16_t n2;
  if (!decode_hex(n2)) return false;
  if (n2 < 0xDC00 || n2 > 0xDFFF) return syntax("lone leading surrogate in hex escape");
  // Each half carries ten bits above 0x10000. For D83D and DE00, 0x3D shifted by ten is 0xF400,
  // with 0x200 that is 0xF600, and the character is 0x1F600.
  core::utf8::append(out, ((static_cast<char32_t>(n - 0xD800) << 10) | (n2 - 0xDC00u)) + 0x10000u);
  return true;
}

bool TextReader::parse_escape(std::string& out) {
  if (pos_ >= text_.size()) return syntax("EOF while parsing a string");
  switch (text_[pos_++]) {
    case '"':
      out += '"';
      return true;
    case '\\':
      out += '\\';
      return true;
    case '/':
      out += '/';
      return true;
    case 'b':
      out += '\b';
      return true;
    case 'f':
      out += '\f';
      return true;
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'u':
      return parse_unicode_escape(out);
    default:
      return syntax("invalid escape");
  }
}

// Moves the cursor to the next quote, backslash or control byte, or to the end, without consuming
// what stopped it. high is set when a byte of 0x80 or more is passed and is not cleared here, so
// it adds up over several calls and tells the caller whether UTF-8 needs checking.
void TextReader::scan_plain(bool& high) {
  const char* const data = text_.data();
  const std::size_t size = text_.size();
#if defined(__SSE2__)
  while (size - pos_ >= 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos_));
    // SSE2 has no unsigned less-than for bytes: the maximum with 0x1F equals 0x1F only for bytes
    // up to 0x1F.
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(w, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const auto stop = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('"')),
                                  _mm_cmpeq_epi8(w, _mm_set1_epi8('\\'))),
                     control)));
    const auto highs = static_cast<unsigned>(_mm_movemask_epi8(w));
    if (stop != 0) {
      const int n = std::countr_zero(stop);
      // Only bytes before the stop count: with n = 3 the mask is 111. What follows has not been
      // read yet.
      high |= (highs & ((1u << n) - 1)) != 0;
      pos_ += static_cast<std::size_t>(n);
      return;
    }
    high |= highs != 0;
    pos_ += 16;
  }
#endif
  while (size - pos_ >= 8) {
    const std::uint64_t w = load8(data + pos_);
    // Each of the three tests is exact at its first flag, so the lowest flag of them together is a
    // real stop.
    const std::uint64_t stop = zero_bytes(w ^ (kOnes * '"')) | zero_bytes(w ^ (kOnes * '\\')) |
                               ((w - kOnes * 0x20) & ~w & kHighs);  // a byte below 0x20
    if (stop != 0) {
      const std::size_t n = first_flagged(stop);
      // With n = 3 the shift is 40, which keeps the low 24 bits, the three bytes before the stop.
      // Zero is left out because a shift by 64 is undefined.
      if (n != 0) high |= (w & kHighs & (~std::uint64_t{0} >> (64 - 8 * n))) != 0;
      pos_ += n;
      return;
    }
    high |= (w & kHighs) != 0;
    pos_ += 8;
  }
  for (; pos_ < size; ++pos_) {
    const auto c = static_cast<unsigned char>(data[pos_]);
    if (c == '"' || c == '\\' || c < 0x20) return;
    high |= c >= 0x80;
  }
}

// Starts just after the opening quote and ends just after the closing one. Plain runs are copied
// whole between escapes, with start marking where the current run began. On failure out may hold
// part of the string.
bool TextReader::parse_string(std::string& out) {
  out.clear();
  std::size_t start = pos_;
  bool had_high = false;
  for (;;) {
    scan_plain(had_high);
    if (pos_ >= text_.size()) return syntax("EOF while parsing a string");
    const char c = text_[pos_];
    if (c == '"') {
      out.append(text_, start, pos_ - start);
      ++pos_;
      // Checked on the finished string, and only if a byte outside ASCII was seen in the text;
      // escapes are encoded as UTF-8 when they are appended.
      if (had_high && !core::utf8::is_valid(out)) return syntax("invalid unicode code point");
      return true;
    }
    if (c == '\\') {
      out.append(text_, start, pos_ - start);
      ++pos_;
      if (!parse_escape(out)) return false;
      start = pos_;
      continue;
    }
    // Stepped over first, so that the refusal is placed on the control character.
    ++pos_;
    return syntax("control character (\\u0000-\\u001F) found while parsing a string");
  }
}

// A string without escapes is returned as a view into the text, with no copy; otherwise the view
// is of scratch. It therefore holds only as long as the text does and until scratch is changed.
bool TextReader::parse_string(std::string& scratch, std::string_view& out) {
  const std::size_t start = pos_;
  bool had_high = false;
  scan_plain(had_high);
  if (pos_ < text_.size() && text_[pos_] == '"') {
    out = text_.substr(start, pos_ - start);
    ++pos_;
    if (had_high && !core::utf8::is_valid(out)) return syntax("invalid unicode code point");
    return true;
  }
  // An escape, a control byte or the end: read as a copy, with its refusals.
  pos_ = start;
  if (!parse_string(scratch)) return false;
  out = scratch;
  return true;
}

// Through parse_string and dropped: a skipped string is refused as a read one
// is (controls, escapes, surrogates, UTF-8).
bool TextReader::ignore_string() {
  std::string dropped;
  return parse_string(dropped);
}

// ---- numbers

bool TextReader::short_integer(std::int64_t min, std::uint64_t max, std::uint64_t& bits) {
  const char* const data = text_.data();
  const char* const end = data + text_.size();
  const char* p = data + pos_;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  if (p == end || !is_digit(*p)) return false;
  std::uint64_t m = static_cast<std::uint64_t>(*p - '0');
  ++p;
  if (m == 0) {
    if (negative) return false;  // -0 reads as a double
  } else {
    // One digit and up to seventeen more stay below 10^18, so neither m nor its negation can
    // overflow.
    const char* const last = p + std::min<std::ptrdiff_t>(17, end - p);
    for (; p < last && is_digit(*p); ++p) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  // More digits, a fraction or an exponent are left to parse_number; so is 01, whose second digit
  // is still unread here.
  if (p < end && (is_digit(*p) || *p == '.' || *p == 'e' || *p == 'E')) return false;
  if (negative) {
    // The size of min is found without negating the lowest int64_t: for -128, -(-127) + 1 = 128,
    // so 128 passes and 129 does not.
    if (min >= 0 || m > static_cast<std::uint64_t>(-(min + 1)) + 1) return false;
    bits = static_cast<std::uint64_t>(-static_cast<std::int64_t>(m));
  } else {
    if (m > max) return false;
    bits = m;
  }
  pos_ = static_cast<std::size_t>(p - data);
  return true;
}

// The cursor must stand on a character, as the first one is read without a bounds check. Integers
// that fit come out as Unsigned when not negative and Signed when negative; fractions, exponents
// and longer integers come out as Float.
bool TextReader::parse_number(Number& out) {
  const std::size_t start = pos_;
  const char* const data = text_.data();
  const char* const end = data + text_.size();
  const bool negative = data[pos_] == '-';
  if (negative) ++pos_;
  if (pos_ >= text_.size()) return syntax("EOF while parsing a value");
  const char first = data[pos_++];
  std::uint64_t significand = 0;
  bool overflow = false;
  if (first == '0') {
    // A leading zero stands alone: 01 is refused at the 1.
    if (pos_ < text_.size() && is_digit(data[pos_])) return syntax_peek("invalid number");
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    // Nineteen digits always fit 64 bits; past them each one is checked.
    const char* p = data + pos_;
    const char* const sure = p + std::min<std::size_t>(18, static_cast<std::size_t>(end - p));
    for (; p < sure && is_digit(*p); ++p)
      significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p == sure) {
      for (; p < end && is_digit(*p); ++p) {
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        // The remaining digits are still walked over, so that the cursor ends behind the token.
        if (overflow) continue;
        // Tests whether ten times the significand plus the digit still fits. After
        // 1844674407370955161 a final 5 gives the largest 64-bit value and passes, while a 6
        // overflows.
        if (significand > (UINT64_MAX - digit) / 10)
          overflow = true;
        else
          significand = significand * 10 + digit;
      }
    }
    pos_ = static_cast<std::size_t>(p - data);
  } else {
    return syntax("invalid number");
  }
  // An integer too long for 64 bits is not refused but read as a double.
  bool is_float = overflow;
  // A decimal of at most nineteen digits and no exponent is its digits over
  // a power of ten, gathered here (exact_double's reading, in this pass).
  std::uint64_t decimal = significand;
  std::size_t fraction = 0;
  bool gathered = false;
  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    const std::size_t digits = pos_;
    // Counts the digits before the point, with a lone zero as none. In -12.5 at offset 0 the
    // fraction starts at 4, so 4 - 1 - 1 = 2.
    const std::size_t whole = first == '0' ? 0 : digits - 1 - (start + (negative ? 1 : 0));
    gathered = !overflow && whole <= 19;
    for (; pos_ < text_.size() && is_digit(text_[pos_]); ++pos_) {
      // This would be the twentieth digit, which might not fit; from here on decimal is abandoned.
      if (whole + (pos_ - digits) >= 19) gathered = false;
      if (gathered) decimal = decimal * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
    }
    // A point needs a digit after it, so 1. is refused.
    if (pos_ == digits) {
      if (pos_ < text_.size()) return syntax_peek("invalid number");
      return syntax_peek("EOF while parsing a value");
    }
    fraction = pos_ - digits;
    is_float = true;
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    gathered = false;
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= text_.size()) return syntax("EOF while parsing a value");
    if (!is_digit(text_[pos_++])) return syntax("invalid number");
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    is_float = true;
  }
  if (!is_float) {
    if (!negative) {
      out = {Number::Kind::Unsigned, significand, 0, 0};
      return true;
    }
    // 2^63 is let through because its negation is the lowest int64_t. Anything further below falls
    // on to the double reading.
    if (significand != 0 && significand <= (std::uint64_t{1} << 63)) {
      out = {Number::Kind::Signed, 0, static_cast<std::int64_t>(0 - significand), 0};
      return true;
    }
    // Integers have no negative zero, so -0 becomes a double to keep its sign.
    if (significand == 0) {
      out = {Number::Kind::Float, 0, 0, -0.0};
      return true;
    }
  }
  // A double, correctly rounded.
  if (gathered && decimal <= (std::uint64_t{1} << 53) && fraction <= 22) {
    // For 0.25 this is 25 / 100: two exact doubles and one rounding.
    const double value = static_cast<double>(decimal) / kPowers[fraction];
    out = {Number::Kind::Float, 0, 0, negative ? -value : value};
    return true;
  }
  // The sign is left off the token and put back on the result, so both readings below see a bare
  // magnitude.
  const char* b = text_.data() + start + (negative ? 1 : 0);
  const char* e = text_.data() + pos_;
  double value = 0;
  if (exact_double(b, e, value)) {
    out = {Number::Kind::Float, 0, 0, negative ? -value : value};
    return true;
  }
  auto r = std::from_chars(b, e, value);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: tell them apart by the decimal exponent. The
    // written exponent is capped beyond any count of digits the text can
    // hold, so that the digits never outweigh a capped exponent.
    const long long cap = static_cast<long long>(e - b) + 1000;
    long long exp10 = 0;
    const char* p = b;
    long long int_digits = 0;
    bool seen_nonzero = false;
    long long lead_zeros_after_point = 0;
    for (; p < e && is_digit(*p); ++p) {
      if (*p != '0') seen_nonzero = true;
      if (seen_nonzero) ++int_digits;
    }
    if (p < e && *p == '.') {
      for (++p; p < e && is_digit(*p); ++p) {
        // After a non-zero digit before the point, the fraction no longer affects the magnitude.
        if (seen_nonzero) break;
        if (*p != '0') {
          seen_nonzero = true;
          break;
        }
        ++lead_zeros_after_point;
      }
    }
    while (p < e && *p != 'e' && *p != 'E') ++p;
    if (p < e) {
      ++p;
      bool neg_exp = false;
      if (*p == '+' || *p == '-') neg_exp = *p++ == '-';
      for (; p < e; ++p) exp10 = std::min(exp10 * 10 + (*p - '0'), cap);
      if (neg_exp) exp10 = -exp10;
    }
    // For 1e400 this is 400 + 1 = 401, too large and refused. For 0.001e-400 it is -400 - 2 =
    // -402, too small and read as zero.
    const long long magnitude = int_digits > 0 ? exp10 + int_digits : exp10 - lead_zeros_after_point;
    if (magnitude > 0) return syntax("number out of range");
    value = 0;
  }
  out = {Number::Kind::Float, 0, 0, negative ? -value : value};
  return true;
}

// ---- containers

bool TextReader::enter() {
  if (--depth_left_ == 0) {
    ++depth_left_;
    return syntax_peek("recursion limit exceeded");
  }
  return true;
}

// Returns 1 when an element follows, 0 at the closing bracket, which is left for the caller to
// eat, and -1 with an error stored. first must be true before the first element and is cleared
// here. A comma in first place, as in [,1], also returns 1 and is refused when the element is
// read.
int TextReader::next_element(bool& first) {
  int c = peek();
  if (c == ']') return 0;
  if (c == ',' && !first) {
    eat();
    c = peek();
  } else if (c < 0) {
    syntax_peek("EOF while parsing a list");
    return -1;
  } else if (first) {
    first = false;
  } else {
    syntax_peek("expected `,` or `]`");
    return -1;
  }
  if (c == ']') {
    syntax_peek("trailing comma");
    return -1;
  }
  if (c < 0) {
    syntax_peek("EOF while parsing a value");
    return -1;
  }
  return 1;
}

// Same answers as next_element, but 1 also means that the key's opening quote has been eaten and
// its characters come next.
int TextReader::key_start(bool& first) {
  int c = peek();
  if (c == '}') return 0;
  if (c == ',' && !first) {
    eat();
    c = peek();
  } else if (c < 0) {
    syntax_peek("EOF while parsing an object");
    return -1;
  } else if (first) {
    first = false;
  } else {
    syntax_peek("expected `,` or `}`");
    return -1;
  }
  if (c == '"') {
    eat();
    return 1;
  }
  if (c == '}')
    syntax_peek("trailing comma");
  else if (c < 0)
    syntax_peek("EOF while parsing a value");
  else
    syntax_peek("key must be a string");
  return -1;
}

int TextReader::next_key(bool& first, std::string& key) {
  const int k = key_start(first);
  if (k != 1) return k;
  return parse_string(key) ? 1 : -1;
}

int TextReader::next_key(bool& first, std::string& scratch, std::string_view& key) {
  const int k = key_start(first);
  if (k != 1) return k;
  return parse_string(scratch, key) ? 1 : -1;
}

// Tries the key the caller expects before scanning the string. 2 means it matched and key is
// expected itself; 1 means some key was read. A key spelled with escapes does not match here even
// if it decodes to the same name, so after 1 the caller still has to look it up.
int TextReader::next_key(bool& first, std::string& scratch, std::string_view& key,
                         std::string_view expected, const KeyWords& words) {
  const int k = key_start(first);
  if (k != 1) return k;
  const std::size_t n = expected.size();
  const char* const here = text_.data() + pos_;
  const std::size_t left = text_.size() - pos_;
  // The word comparison loads sixteen bytes, so that many must be left. The other branch checks
  // the quote after the name as well, or "id" would match the start of "idx".
  const bool same =
      words.fits && left >= 16
          ? (((load8(here) ^ words.word[0]) & words.mask[0]) |
             ((load8(here + 8) ^ words.word[1]) & words.mask[1])) == 0
          : left > n && here[n] == '"' && std::memcmp(here, expected.data(), n) == 0;
  if (same) {
    // Past the name and its closing quote, where parse_string would have ended too.
    pos_ += n + 1;
    key = expected;
    return 2;
  }
  return parse_string(scratch, key) ? 1 : -1;
}

bool TextReader::colon_after_space() {
  const int c = peek();
  if (c == ':') {
    eat();
    return true;
  }
  if (c < 0) return syntax_peek("EOF while parsing an object");
  return syntax_peek("expected `:`");
}

bool TextReader::end_array_here() {
  const int c = peek();
  if (c == ']') {
    eat();
    return true;
  }
  // The comma is an error either way; what follows it only decides the sentence.
  if (c == ',') {
    eat();
    if (peek() == ']') return syntax_peek("trailing comma");
    return syntax_peek("trailing characters");
  }
  if (c < 0) return syntax_peek("EOF while parsing a list");
  return syntax_peek("trailing characters");
}

bool TextReader::end_object_here() {
  const int c = peek();
  if (c == '}') {
    eat();
    return true;
  }
  if (c == ',') return syntax_peek("trailing comma");
  if (c < 0) return syntax_peek("EOF while parsing an object");
  return syntax_peek("trailing characters");
}

// A probe that stores no error: {} is consumed, and for anything else the cursor goes back to
// where it was before the first peek.
bool TextReader::empty_object_here() {
  const std::size_t start = pos_;
  if (peek() != '{') return false;
  eat();
  if (peek() == '}') {
    eat();
    return true;
  }
  pos_ = start;
  return false;
}

// After a failure it still tries to get past the closing bracket, so that an error without an
// offset is placed behind the container if it ends here. The result stays false.
bool TextReader::finish_array(bool ok) {
  if (ok) return end_array_here();
  // Set aside because end_array_here may store an error of its own, which would hide the first
  // one.
  auto saved = std::move(error_);
  auto saved_at = error_at_;
  end_array_here();
  error_ = std::move(saved);
  error_at_ = saved_at;
  place();
  return false;
}

bool TextReader::finish_object(bool ok) {
  if (ok) return end_object_here();
  auto saved = std::move(error_);
  auto saved_at = error_at_;
  end_object_here();
  error_ = std::move(saved);
  error_at_ = saved_at;
  place();
  return false;
}

bool TextReader::end_document() {
  if (peek() >= 0) return syntax_peek("trailing characters");
  return true;
}

// ---- refusals naming what was found

bool TextReader::invalid_type(std::string_view expected) {
  const int c = pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0;
  std::string found;
  switch (c) {
    case 'n':
      eat();
      if (!parse_ident("ull")) return false;
      found = "null";
      break;
    case 't':
      eat();
      if (!parse_ident("rue")) return false;
      found = "boolean `true`";
      break;
    case 'f':
      eat();
      if (!parse_ident("alse")) return false;
      found = "boolean `false`";
      break;
    case '"': {
      eat();
      std::string s;
      if (!parse_string(s)) return false;
      found = found_string(s);
      break;
    }
    case '[':
      found = "sequence";
      break;
    case '{':
      found = "map";
      break;
    default:
      if (c == '-' || is_digit(c)) {
        Number n;
        if (!parse_number(n)) return false;
        found = found_of(n);
        break;
      }
      return syntax_peek("expected value");
  }
  return fail(Error::Kind::InvalidType,
              "invalid type: " + found + ", expected " + std::string(expected));
}

// ---- skipping and parsing whole values

namespace {

// A literal or a number, read through and dropped with the checks of
// parse_value.
bool skip_scalar(TextReader& in) {
  const int c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  switch (c) {
    case 'n':
      in.eat();
      return in.parse_ident("ull");
    case 't':
      in.eat();
      return in.parse_ident("rue");
    case 'f':
      in.eat();
      return in.parse_ident("alse");
    default:
      if (c == '-' || is_digit(c)) {
        Number ignored;
        return in.parse_number(ignored);
      }
      return in.syntax_peek("expected value");
  }
}

}  // namespace

bool TextReader::skip_value() {
  // The same tokens and checks as parse_value, so a skipped value is refused
  // with the same sentence at the same place. Iterative: the open arrays and
  // objects are kept on skip_stack_, so any depth is skipped without
  // recursion and without counting against the nesting budget.
  skip_stack_.clear();
  // One buffer is reused for the keys at all depths; their text is not looked at.
  std::string key;
  bool first = false;  // the innermost open value has no element yet
  for (;;) {
    const int c = peek();
    if (c == '[' || c == '{') {
      eat();
      skip_stack_.push_back(static_cast<char>(c));
      first = true;
    } else if (c == '"') {
      eat();
      if (!ignore_string()) return false;
    } else if (!skip_scalar(*this)) {
      return false;
    }
    // On to the next value, closing every array and object that ends here.
    for (;;) {
      // The value just read was the outermost one. For [[],1], the inner array is popped at its
      // bracket, the outer one goes on to the 1, and its own bracket then empties the stack.
      if (skip_stack_.empty()) return true;
      const bool array = skip_stack_.back() == '[';
      const int k = array ? next_element(first) : next_key(first, key);
      if (k < 0) return false;
      if (k == 1) {
        if (!array && !object_colon()) return false;
        first = false;
        break;
      }
      if (!(array ? end_array_here() : end_object_here())) return false;
      skip_stack_.pop_back();
      // The container around the closed one now has an element, so a comma or its end must come
      // next.
      first = false;
    }
  }
}

// Recurses once per nested container, which enter keeps within the nesting budget. On failure out
// may hold the part read so far, so its content counts only when true is returned.
bool TextReader::parse_value(nlohmann::json& out) {
  const int c = peek();
  if (c < 0) return syntax_peek("EOF while parsing a value");
  switch (c) {
    case 'n':
      eat();
      out = nullptr;
      return parse_ident("ull");
    case 't':
      eat();
      out = true;
      return parse_ident("rue");
    case 'f':
      eat();
      out = false;
      return parse_ident("alse");
    case '"': {
      eat();
      std::string s;
      if (!parse_string(s)) return false;
      out = std::move(s);
      return true;
    }
    case '[': {
      if (!enter()) return false;
      eat();
      out = nlohmann::json::array();
      bool first = true, ok = true;
      for (;;) {
        const int k = next_element(first);
        // Zero and -1 both end the loop; ok tells finish_array which it was.
        if (k < 0) ok = false;
        if (k <= 0) break;
        nlohmann::json element;
        if (!parse_value(element)) {
          ok = false;
          break;
        }
        out.push_back(std::move(element));
      }
      // The level is given back on failure as well, so the budget is balanced whatever the
      // elements did.
      leave();
      return finish_array(ok);
    }
    case '{': {
      if (!enter()) return false;
      eat();
      out = nlohmann::json::object();
      bool first = true, ok = true;
      std::string key;
      for (;;) {
        const int k = next_key(first, key);
        if (k < 0) ok = false;
        if (k <= 0) break;
        if (!object_colon()) {
          ok = false;
          break;
        }
        if (unique_keys_) {
          // One look-up: the member is read in its place, which a key seen
          // before already holds.
          auto& members = out.get_ref<nlohmann::json::object_t&>();
          // A new key gets a null member at once, and the value is then read straight into it.
          const auto [at, fresh] = members.try_emplace(key);
          if (!fresh) {
            ok = fail(Error::Kind::DuplicateField, "duplicate field `" + key + "`");
            break;
          }
          if (!parse_value(at->second)) {
            // Drops the half-read member, so the object keeps complete ones only.
            members.erase(at);
            ok = false;
            break;
          }
          continue;
        }
        nlohmann::json member;
        if (!parse_value(member)) {
          ok = false;
          break;
        }
        // Where repeated keys are allowed, the last one wins.
        out[key] = std::move(member);
      }
      leave();
      return finish_object(ok);
    }
    default:
      if (c == '-' || is_digit(c)) {
        Number n;
        if (!parse_number(n)) return false;
        // The kind carries over into the tree: 5 is stored as unsigned, -5 as signed and 5.0 as a
        // double.
        switch (n.kind) {
          case Number::Kind::Unsigned:
            out = n.u;
            break;
          case Number::Kind::Signed:
            out = n.i;
            break;
          case Number::Kind::Float:
            out = n.f;
            break;
        }
        return true;
      }
      return syntax_peek("expected value");
  }
}

}  // namespace veltrix::json
