/*
 * Turns JSON events into output in two ways: text appended to a caller's string, and a tree of
 * nlohmann values. Sink::value walks an existing tree and replays it as events, so either sink can
 * take it. The text side keeps a stack of open containers, from which before_value and key settle
 * commas and indentation. The tree side attaches a value to the innermost open container through
 * put, under the latest key when that is an object. Begin and end calls must balance, and an
 * object member needs its key first.
 */
#include "sinks.hpp"

#include <cmath>

#include "numbers.hpp"
#include "veltrix/core/utf8.hpp"

namespace veltrix::json {

void Sink::value(const nlohmann::json& v) {
  using T = nlohmann::json::value_t;
  switch (v.type()) {
    case T::null:
      null();
      break;
    case T::boolean:
      boolean(v.get<bool>());
      break;
    case T::number_integer:
      integer(v.get<std::int64_t>());
      break;
    case T::number_unsigned:
      unsigned_integer(v.get<std::uint64_t>());
      break;
    case T::number_float:
      number(v.get<double>());
      break;
    case T::string:
      string(v.get_ref<const std::string&>());
      break;
    case T::array:
      begin_array();
      for (const auto& e : v) value(e);
      end_array();
      break;
    case T::object:
      begin_object();
      for (const auto& [k, e] : v.items()) {
        key(k);
        value(e);
      }
      end_object();
      break;
    // Binary and discarded values have no JSON form, so they come out as null and the surrounding
    // container stays well formed.
    default:
      null();
      break;
  }
}

}  // namespace veltrix::json

namespace veltrix::json::detail {

// Two spaces for each level still open: close pops its level first, so a closing bracket lines up
// with the line that opened it.
void TextSink::newline_indent() {
  out_ += '\n';
  out_.append(levels_.size() * 2, ' ');
}

// Writes what separates this value from the one before. After a key there is nothing to add,
// because key has already counted the member and written its comma. In a compact array, 1 is
// written at count 0 without a comma and 2 at count 1 gives ",2".
void TextSink::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& l = levels_.back();
  if (l.count++ > 0) out_ += ',';
  if (pretty_) newline_indent();
}

void TextSink::key(std::string_view name) {
  // An object must be open here, since back() on an empty stack is undefined.
  Level& l = levels_.back();
  if (l.count++ > 0) out_ += ',';
  if (pretty_) newline_indent();
  append_escaped(out_, name);
  out_ += pretty_ ? ": " : ":";
  after_key_ = true;
}

void TextSink::open(char c) {
  before_value();
  out_ += c;
  levels_.push_back({c == '[', 0});
}

void TextSink::close(char c) {
  // Read before the pop discards the count. An empty container closes on its own line even in
  // pretty layout, as [] or {}.
  const bool had = levels_.back().count > 0;
  levels_.pop_back();
  if (pretty_ && had) newline_indent();
  out_ += c;
}

void TextSink::null() {
  before_value();
  out_ += "null";
}
void TextSink::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
}
void TextSink::integer(std::int64_t n) {
  before_value();
  out_ += std::to_string(n);
}
void TextSink::unsigned_integer(std::uint64_t n) {
  before_value();
  out_ += std::to_string(n);
}
std::string int128_text(__int128 n) {
  // Negated in unsigned arithmetic because the lowest value, -2^127, has no positive __int128
  // counterpart.
  unsigned __int128 u = n < 0
                            ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(n)
                            : static_cast<unsigned __int128>(n);
  // 2^127 has 39 digits, so 40 characters with the sign is the longest result. Digits are filled
  // from the back.
  char buf[48];
  char* p = buf + sizeof buf;
  // The body runs once even for zero, which gives "0" and not an empty string.
  do {
    *--p = static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
  } while (u != 0);
  if (n < 0) *--p = '-';
  return std::string(p, buf + sizeof buf);
}

void TextSink::integer128(__int128 n) {
  before_value();
  out_ += int128_text(n);
}

void ValueSink::integer128(__int128 n) {
  // The tree holds 64-bit integers only: non-negative values go in as unsigned, negative ones as
  // signed. Beyond both ranges a null keeps the slot filled while the refusal is recorded.
  if (n >= 0 && n <= static_cast<__int128>(UINT64_MAX)) {
    put(static_cast<std::uint64_t>(n));
  } else if (n < 0 && n >= static_cast<__int128>(INT64_MIN)) {
    put(static_cast<std::int64_t>(n));
  } else {
    refuse("number out of range");
    put(nullptr);
  }
}

void TextSink::number(double x) {
  before_value();
  append_f64(out_, x);
}
void TextSink::number(float x) {
  before_value();
  append_f32(out_, x);
}
void TextSink::string(std::string_view text) {
  before_value();
  append_escaped(out_, text);
}

// Returns where the value now sits, so that open can push that address. A parent array gets no new
// element while its child is open, so the addresses on the stack stay valid.
nlohmann::json* ValueSink::put(nlohmann::json v) {
  if (stack_.empty()) {
    root_ = std::move(v);
    return &root_;
  }
  nlohmann::json* top = stack_.back();
  if (top->is_array()) {
    top->push_back(std::move(v));
    return &top->back();
  }
  // A repeated key finds its old slot again and overwrites it: the last value wins.
  nlohmann::json& slot = (*top)[key_];
  slot = std::move(v);
  return &slot;
}

void ValueSink::key(std::string_view name) {
  key_ = core::utf8::is_valid(name) ? std::string(name) : core::utf8::to_valid(name);
}

void ValueSink::number(double x) {
  // NaN and the infinities have no JSON number, so they are stored as null.
  if (std::isfinite(x))
    put(x);
  else
    put(nullptr);
}
void ValueSink::number(float x) {
  if (std::isfinite(x))
    put(static_cast<double>(x));
  else
    put(nullptr);
}
void ValueSink::string(std::string_view text) {
  put(core::utf8::is_valid(text) ? std::string(text) : core::utf8::to_valid(text));
}

}  // namespace veltrix::json::detail
