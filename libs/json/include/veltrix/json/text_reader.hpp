#pragma once
// json::TextReader: the pull tokenizer over JSON text that every text-path
// codec reads from. It tracks the byte offset; an error's line and column are
// worked out from it when the read ends.
//
// Codecs of their own kinds normally need none of this (json::Converted does
// the work); it is public for the few that read tokens themselves. Every
// function that can refuse returns false and keeps the error; the caller then
// returns false too.
//
// Positions: fail() places an error after the bytes consumed so far,
// fail_peek() counts the byte looked at as well, and fail_unplaced() leaves
// the error to be placed when the enclosing object or array has looked for
// its end (after the value and any white space, and a closing bracket there).

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/json/error.hpp"
#include "veltrix/json/key_words.hpp"

namespace veltrix::json {

// A number token as the reader classifies it: a non-negative integer that
// fits 64 bits, a negative one that fits, or anything else as a double.
struct Number {
  enum class Kind : std::uint8_t { Unsigned, Signed, Float } kind = Kind::Unsigned;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};

class TextReader {
 public:
  // The nesting budget: a 128th array or object open at once is refused.
  static constexpr int kDepthLimit = 128;

  explicit TextReader(std::string_view text) : text_(text) {}

  // Buffered mode re-reads a value that was buffered inside another one (a
  // change event's body): an enumeration's one-member object may hold {} for
  // null, and a positional form longer than its record is "invalid length
  // {n}, expected {m} elements in sequence". Its errors have no position of
  // their own; the enclosing reader places them.
  void set_buffered(bool on) { buffered_ = on; }
  bool buffered() const { return buffered_; }

  // Skips white space and returns the next byte, or -1 at the end. Inlined
  // wherever it is called: the next byte and the one space after a colon are
  // the common cases, each a compare or two.
  [[gnu::always_inline]] int peek() {
    const std::size_t size = text_.size();
    if (pos_ < size) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c > ' ') return c;  // white space is all at or below the space
      if (c == ' ' && pos_ + 1 < size) {
        const auto d = static_cast<unsigned char>(text_[pos_ + 1]);
        if (d > ' ') {
          ++pos_;
          return d;
        }
      }
    }
    return skip_space();
  }
  void eat() { ++pos_; }
  std::size_t offset() const { return pos_; }
  std::string_view text() const { return text_; }

  // The rest of null / true / false after its first letter was eaten.
  bool parse_ident(std::string_view rest);
  // A string's content; the opening quote has been eaten. Escapes are decoded
  // and the bytes must be UTF-8.
  bool parse_string(std::string& out);
  // The same string as a view: of the text itself when it holds no escape,
  // else of `scratch`, where it was decoded. Valid until the next read.
  bool parse_string(std::string& scratch, std::string_view& out);
  // A number at '-' or a digit.
  bool parse_number(Number& out);
  // The common integer, taken in one pass: when the text here holds an
  // integer of at most eighteen digits, with no fraction or exponent, whose
  // value lies in [min, max], eats it, sets `bits` to its 64-bit two's
  // complement form and returns true. Anything else is left where it is for
  // parse_number (which names what it finds).
  bool short_integer(std::int64_t min, std::uint64_t max, std::uint64_t& bits);
  // Reads through one value of any kind and depth without keeping it.
  bool skip_value();
  // Reads one value into a parsed value (objects: last duplicate wins,
  // unless repeated keys are refused).
  bool parse_value(nlohmann::json& out);
  // Whether parse_value refuses an object that names a key twice
  // ("duplicate field `{key}`").
  void set_unique_keys(bool on) { unique_keys_ = on; }

  // Opening an object or array: takes one level of the nesting budget.
  bool enter();
  void leave() { ++depth_left_; }
  // Before each element of an array: 1 an element follows, 0 the array ends
  // here (the bracket is not eaten), false/-1 on error.
  int next_element(bool& first);
  // Before each member: 1 a key was read into `key`, 0 the object ends.
  int next_key(bool& first, std::string& key);
  // The same, the key given as a view (see parse_string).
  int next_key(bool& first, std::string& scratch, std::string_view& key);
  // The same for a record that expects `expected` next, a key written with
  // no escape, control byte or byte outside valid UTF-8: 2 when the text
  // holds exactly that key (taken off the text in one compare, `key` set to
  // `expected`), else as above.
  int next_key(bool& first, std::string& scratch, std::string_view& key,
               std::string_view expected, const KeyWords& words);
  // The colon after a key, most often right after its quote.
  bool object_colon() {
    if (pos_ < text_.size() && text_[pos_] == ':') {
      ++pos_;
      return true;
    }
    return colon_after_space();
  }
  // After an array's or object's content was read (ok or not): looks for the
  // closing bracket; on an earlier failure keeps that error and places it.
  bool finish_array(bool ok);
  bool finish_object(bool ok);
  // Only white space may follow the document.
  bool end_document();
  // At `{`: an object with no member is eaten and true returned; anything
  // else is left where it is.
  bool empty_object_here();

  // ---- refusals
  bool fail(Error::Kind kind, std::string sentence);
  bool fail_peek(Error::Kind kind, std::string sentence);
  bool fail_unplaced(Error::Kind kind, std::string sentence);
  bool syntax(std::string sentence) { return fail(Error::Kind::Syntax, std::move(sentence)); }
  bool syntax_peek(std::string sentence) {
    return fail_peek(Error::Kind::Syntax, std::move(sentence));
  }
  // The value here (after peek() has skipped the white space) is not of the
  // kind expected: reads it (scalars) to name it in
  // "invalid type: {found}, expected {expected}"; a byte that starts no value
  // is "expected value".
  bool invalid_type(std::string_view expected);
  // Places an unplaced error at the current offset.
  void place();
  bool has_error() const { return error_.has_value(); }
  // The error with its line and column.
  Error take_error();

 private:
  int skip_space();
  // From pos_ to the first quote, backslash or control byte (or the end);
  // `high` is set when a byte above 0x7F may lie before it.
  void scan_plain(bool& high);
  int key_start(bool& first);
  bool colon_after_space();
  bool parse_escape(std::string& out);
  bool parse_unicode_escape(std::string& out);
  bool decode_hex(std::uint16_t& out);
  bool ignore_string();
  bool end_array_here();
  bool end_object_here();
  bool store(Error::Kind kind, std::string sentence, std::optional<std::size_t> at);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_left_ = kDepthLimit;
  bool buffered_ = false;
  bool unique_keys_ = false;
  std::optional<Error> error_;
  std::optional<std::size_t> error_at_;
  std::vector<char> skip_stack_;
};

}  // namespace veltrix::json
