/*
 * Keeps the error state and nesting budget of a reader of parsed JSON, and words what was found
 * for its refusals. A refusal is stored by fail and handed over by take_error, while the false
 * that fail returns travels up through the callers. The found_of overloads turn a value into the
 * phrase after "invalid type:", and strings among them go through debug_quoted, so that invisible
 * characters show up in messages.
 */
#include "veltrix/json/value_reader.hpp"

#include <nlohmann/json.hpp>

#include <unicode/uchar.h>

#include <cstdint>

#include "veltrix/core/utf8.hpp"

namespace veltrix::json {

// A budget of 3 admits two levels: 3 to 2, 2 to 1, and the third call reaches 0 and is refused.
// The refusal gives its step back, so a failed enter has nothing to undo.
bool ValueReader::enter() {
  if (--depth_left_ == 0) {
    ++depth_left_;
    return fail(Error::Kind::Syntax, "recursion limit exceeded");
  }
  return true;
}

// Returns false in every case so that callers can write "return fail(...)". A later refusal
// replaces an earlier one.
bool ValueReader::fail(Error::Kind kind, std::string sentence) {
  error_.emplace(kind, std::move(sentence));
  return false;
}

bool ValueReader::invalid_type(const nlohmann::json& v, std::string_view expected) {
  const std::string found =
      mode_ == ValueMode::Arguments && v.is_null() ? "unit value" : found_of(v);
  return fail(Error::Kind::InvalidType,
              "invalid type: " + found + ", expected " + std::string(expected));
}

// Moving out of the optional leaves it engaged, so the reset is what clears the reader. A generic
// error stands in when none was recorded.
Error ValueReader::take_error() {
  Error e = error_ ? std::move(*error_) : Error(Error::Kind::Custom, "invalid value");
  error_.reset();
  return e;
}

std::string found_of(const Number& n) {
  switch (n.kind) {
    case Number::Kind::Unsigned:
      return "integer `" + std::to_string(n.u) + "`";
    case Number::Kind::Signed:
      return "integer `" + std::to_string(n.i) + "`";
    case Number::Kind::Float:
      break;
  }
  return "floating point `" + float_words(n.f) + "`";
}

std::string found_of(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_unsigned:
      return found_of(Number{Number::Kind::Unsigned, v.get<std::uint64_t>(), 0, 0});
    case nlohmann::json::value_t::number_integer:
      return found_of(Number{Number::Kind::Signed, 0, v.get<std::int64_t>(), 0});
    case nlohmann::json::value_t::number_float:
      return found_of(Number{Number::Kind::Float, 0, 0, v.get<double>()});
    case nlohmann::json::value_t::string:
      return found_string(v.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      return "sequence";
    // Objects land here, as does any other type without a case above.
    default:
      return "map";
  }
}

std::string found_string(std::string_view raw) {
  return "string " + debug_quoted(raw);
}

namespace {

// Whether a character is written as \u{hex} in a quoted text: a combining
// (grapheme-extending) character, or one that is not printable: control,
// format, surrogate, private-use and unassigned characters, line and
// paragraph separators, and every space separator but the space itself.
bool escaped_as_code(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return true;
  // Printable ASCII must leave before the category switch, since the plain space is itself a space
  // separator and would otherwise be escaped.
  if (cp < 0x7F) return false;
  const auto c = static_cast<UChar32>(cp);
  if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) return true;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string debug_quoted(std::string_view raw) {
  // Invalid bytes are replaced before the loop, so the decoding below runs over repaired text.
  const std::string s = core::utf8::to_valid(raw);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const auto [cp, len] = core::utf8::decode(s, i);
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case 0:
        out += "\\0";
        break;
      default:
        if (escaped_as_code(cp)) {
          out += "\\u{";
          bool digits = false;
          for (int shift = 20; shift >= 0; shift -= 4) {
            const auto nibble = (static_cast<std::uint32_t>(cp) >> shift) & 15;
            if (nibble != 0 || digits || shift == 0) {
              out += kHex[nibble];
              digits = true;
            }
          }
          out += '}';
        } else {
          out.append(s, i, len);
        }
    }
    i += len;
  }
  out += '"';
  return out;
}

}  // namespace veltrix::json
