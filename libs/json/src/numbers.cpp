/*
 * Turns floating-point numbers and strings into JSON text. A number goes through std::to_chars for
 * its shortest digits, is split into digits and exponent, and is then laid out either plainly or
 * with an exponent. float_words shares these steps but has words for the non-finite values and
 * never uses an exponent.
 */
#include "numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json::detail {
namespace {

// Splits to_chars' shortest scientific output into digits and exponent.
struct Shortest {
  // The decimal point belongs after the first digit: "1.25e+02" is kept as digits "125" with
  // exponent 2.
  std::string digits;
  int exponent = 0;
  bool negative = false;
};

Shortest split(std::string_view sci) {
  Shortest s;
  std::size_t i = 0;
  if (sci[i] == '-') {
    s.negative = true;
    ++i;
  }
  for (; i < sci.size() && sci[i] != 'e'; ++i)
    if (sci[i] != '.') s.digits += sci[i];
  if (i < sci.size()) s.exponent = std::atoi(std::string(sci.substr(i + 1)).c_str());
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  return s;
}

template <class F>
Shortest shortest(F x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  return split(std::string_view(buf, r.ptr - buf));
}

// Plain positional notation of digits × 10^exponent.
void append_plain(std::string& out, const Shortest& s, bool point_zero) {
  if (s.negative) out += '-';
  const int r = s.exponent;
  const std::string& d = s.digits;
  if (r < 0) {
    out += "0.";
    // Exponent -4 with digits "12" needs three zeros after the point: 0.00012.
    out.append(static_cast<std::size_t>(-r - 1), '0');
    out += d;
    return;
  }
  // Digits before the point. With exponent 3 that is 4, so "12345" becomes 1234.5, while "12" is
  // padded to 1200 and gets ".0" if asked.
  const std::size_t whole = static_cast<std::size_t>(r) + 1;
  if (d.size() <= whole) {
    out += d;
    out.append(whole - d.size(), '0');
    if (point_zero) out += ".0";
  } else {
    out.append(d, 0, whole);
    out += '.';
    out.append(d, whole, std::string::npos);
  }
}

template <class F>
void append_float(std::string& out, F x) {
  // JSON has no NaN or infinity, and to_chars would give words that split cannot take apart.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  if (x == 0) {
    out += std::signbit(x) ? "-0.0" : "0.0";
    return;
  }
  const Shortest s = shortest(x);
  // Both ends are included: 1e15 is written as 1000000000000000.0 and 1e16 as 1e+16.
  if (s.exponent >= -5 && s.exponent <= 15) {
    append_plain(out, s, true);
    return;
  }
  if (s.negative) out += '-';
  out += s.digits[0];
  if (s.digits.size() > 1) {
    out += '.';
    out.append(s.digits, 1, std::string::npos);
  }
  out += 'e';
  out += s.exponent < 0 ? '-' : '+';
  out += std::to_string(std::abs(s.exponent));
}

}  // namespace

void append_f64(std::string& out, double x) {
  append_float(out, x);
}
void append_f32(std::string& out, float x) {
  append_float(out, x);
}

void append_escaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // A malformed sequence becomes the replacement character, so the output stays valid UTF-8.
      // Decoding then goes on after the bytes that decode reported as its size.
      const auto ch = core::utf8::decode(s, i);
      if (ch.well_formed())
        out.append(s.substr(i, ch.size));
      else
        out += core::utf8::kReplacement;
      i += ch.size;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace veltrix::json::detail

namespace veltrix::json {

std::string float_words(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  std::string out;
  if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
  // Large values are spelled out in full here: 1e20 gives 100000000000000000000.0.
  detail::append_plain(out, detail::shortest(x), true);
  return out;
}

}  // namespace veltrix::json
