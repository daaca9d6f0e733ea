#pragma once
// json::Sink: where a writer puts a JSON value, event by event.
//
// Two sinks exist: JSON text (compact, or pretty with a two-space indent) and
// an in-memory nlohmann::json. Codecs write to either through this interface,
// so every output has the same members, values and omissions. Writing never
// fails: a non-finite number is written as null, and invalid UTF-8 in a
// string as U+FFFD replacement characters.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace veltrix::json {

enum class Layout : std::uint8_t {
  Compact,  // no white space at all
  Pretty,   // two spaces per level, "key": value, empty [] and {} in place
};

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void begin_object() = 0;
  // The next member's name; its value follows.
  virtual void key(std::string_view name) = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void null() = 0;
  virtual void boolean(bool b) = 0;
  virtual void integer(std::int64_t n) = 0;
  virtual void unsigned_integer(std::uint64_t n) = 0;
  // A 128-bit integer: text sinks write every digit; the in-memory sink
  // keeps it when it fits 64 bits and otherwise writes null and notes that a
  // number was out of range (see json::to_value_checked).
  virtual void integer128(__int128 n) = 0;
  // A 64-bit float: shortest form that reads back, "12.0", "1e+16", "1e-6".
  virtual void number(double x) = 0;
  // A 32-bit float, its shortest digits as a float.
  virtual void number(float x) = 0;
  virtual void string(std::string_view text) = 0;
  // A whole parsed value (objects in their key order).
  void value(const nlohmann::json& v);
};

}  // namespace veltrix::json
