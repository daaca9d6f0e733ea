#include "json_read.hpp"

#include <limits>

#include "veltrix/json/json.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::rdm::pid::metadata::detail {

namespace {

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
  return json::found_of(v);
}

Read<Json> parse_json(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return err(Msg{parsed.error().message()});
  return std::move(*parsed);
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
Msg missing_field(std::string_view key) {
  return {"missing field `" + std::string(key) + "`"};
}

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

Read<std::uint8_t> read_u8(const Json& v) {
  return read_integer<std::uint8_t>(v, "u8");
}
Read<std::uint16_t> read_u16(const Json& v) {
  return read_integer<std::uint16_t>(v, "u16");
}
Read<std::uint32_t> read_u32(const Json& v) {
  return read_integer<std::uint32_t>(v, "u32");
}
Read<std::int32_t> read_i32(const Json& v) {
  return read_integer<std::int32_t>(v, "i32");
}
Read<std::int64_t> read_i64(const Json& v) {
  return read_integer<std::int64_t>(v, "i64");
}
Read<std::uint64_t> read_usize(const Json& v) {
  return read_integer<std::uint64_t>(v, "usize");
}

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
