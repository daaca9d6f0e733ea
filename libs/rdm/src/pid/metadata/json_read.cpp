#include "json_read.hpp"

#include <charconv>
#include <limits>

namespace veltrix::rdm::pid::metadata::detail {

namespace {

std::string float_text(double d) {
  char buf[512];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (ec != std::errc{}) return "NaN";
  std::string s(buf, end);
  if (s.find_first_of(".eEnN") == std::string::npos) s += ".0";
  return s;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          static const char* digits = "0123456789abcdef";
          out += "\\u{";
          if (c >= 0x10) out += digits[c >> 4];
          out += digits[c & 15];
          out += "}";
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

template <class T>
Read<T> read_integer(const Json& v, std::string_view width) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      return invalid_value(v, width);
    }
    return static_cast<T>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (i < 0) return invalid_value(v, width);
      if (static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) {
        return invalid_value(v, width);
      }
    } else {
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) {
        return invalid_value(v, width);
      }
    }
    return static_cast<T>(i);
  }
  return invalid_type(v, width);
}

}  // namespace

std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + float_text(v.get<double>()) + "`";
    case Json::value_t::string: return "string " + quoted(v.get_ref<const std::string&>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

Read<Json> parse_json(std::string_view text) {
  // Interim reader until the JSON toolkit's parser is in place. Nesting is
  // limited to 128 levels before anything is built.
  std::size_t depth = 0, line = 1, column = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > 128) {
        return err(Msg{"recursion limit exceeded at line " + std::to_string(line) + " column " +
                       std::to_string(column)});
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    return err(Msg{std::string(e.what()) + " at line 1 column " + std::to_string(e.byte)});
  }
}

Msg invalid_type(const Json& found, std::string_view expected) {
  return {"invalid type: " + describe(found) + ", expected " + std::string(expected)};
}
Msg invalid_value(const Json& found, std::string_view expected) {
  return {"invalid value: " + describe(found) + ", expected " + std::string(expected)};
}
Msg invalid_length(std::uint64_t length, std::string_view expected) {
  return {"invalid length " + std::to_string(length) + ", expected " + std::string(expected)};
}
Msg missing_field(std::string_view key) { return {"missing field `" + std::string(key) + "`"}; }

std::string expected_keys(std::span<const std::string_view> keys) {
  std::string out;
  if (keys.size() == 0) return "nothing";
  if (keys.size() == 1) return "`" + std::string(*keys.begin()) + "`";
  if (keys.size() == 2) {
    return "`" + std::string(*keys.begin()) + "` or `" + std::string(keys[1]) + "`";
  }
  out = "one of ";
  bool first = true;
  for (auto k : keys) {
    if (!first) out += ", ";
    first = false;
    out += "`" + std::string(k) + "`";
  }
  return out;
}

Msg unknown_field(std::string_view key, std::span<const std::string_view> keys) {
  return {"unknown field `" + std::string(key) + "`, expected " + expected_keys(keys)};
}
Msg unknown_variant(std::string_view word, std::span<const std::string_view> words) {
  return {"unknown variant `" + std::string(word) + "`, expected " + expected_keys(words)};
}

Read<std::uint8_t> read_u8(const Json& v) { return read_integer<std::uint8_t>(v, "u8"); }
Read<std::uint16_t> read_u16(const Json& v) { return read_integer<std::uint16_t>(v, "u16"); }
Read<std::uint32_t> read_u32(const Json& v) { return read_integer<std::uint32_t>(v, "u32"); }
Read<std::int32_t> read_i32(const Json& v) { return read_integer<std::int32_t>(v, "i32"); }
Read<std::int64_t> read_i64(const Json& v) { return read_integer<std::int64_t>(v, "i64"); }
Read<std::uint64_t> read_usize(const Json& v) { return read_integer<std::uint64_t>(v, "usize"); }

Read<Int128> read_i128(const Json& v) {
  if (v.is_number_unsigned()) return static_cast<Int128>(v.get<std::uint64_t>());
  if (v.is_number_integer()) return static_cast<Int128>(v.get<std::int64_t>());
  return invalid_type(v, "i128");
}

Read<bool> read_bool(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  return invalid_type(v, "a boolean");
}

Read<std::string> read_string(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return err(invalid_type(v, "a string"));
}

Read<std::vector<std::string>> read_strings(const Json& v) {
  if (!v.is_array()) return invalid_type(v, "a sequence");
  std::vector<std::string> out;
  out.reserve(v.size());
  for (const auto& e : v) {
    if (!e.is_string()) return invalid_type(e, "a string");
    out.push_back(e.get<std::string>());
  }
  return out;
}

}  // namespace veltrix::rdm::pid::metadata::detail
