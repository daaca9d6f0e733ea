/*
 * Reads JSON into a tree that can be edited and written back with little change to what the user
 * had. Members stay in file order, and numbers that the native types would alter are kept as their
 * source text. Json::parse runs the recursive read_value over a TextReader, member and remove work
 * on the resulting object, and pretty walks the tree again to produce two-space indented text.
 * Original spacing and escapes are not kept.
 */
#include "veltrix/assistants/json_document.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/text_reader.hpp"

namespace veltrix::assistants {

namespace {

// A number as the reader classifies it, or its own text where the reader's
// value would not write back as the same number.
bool read_number(json::TextReader& in, Json& out) {
  // The number is parsed on a copy of the reader, so the real one still stands at the start and
  // can either replay the error or step over the digits.
  const std::size_t start = in.offset();
  json::TextReader probe = in;
  json::Number n;
  const bool parsed = probe.parse_number(n);
  if (!parsed) {
    // Only an out-of-range number is rescued as text. For other faults the parse is repeated on
    // the real reader, so that the error is recorded there.
    if (probe.take_error().sentence() != "number out of range") return in.parse_number(n);
  }
  const std::size_t end = probe.offset();
  const std::string_view text = in.text().substr(start, end - start);
  while (in.offset() < end) in.eat();
  const bool integer_literal = text.find_first_of(".eE") == std::string_view::npos;
  // Text is kept when parsing failed on range, as for 1e400, or when a number written as an
  // integer came back as a float. 123456789012345678901234567890 would otherwise lose its last
  // digits, whereas 1e3 has an exponent and is stored as a float.
  if (!parsed || (n.kind == json::Number::Kind::Float && integer_literal)) {
    out.value = Json::Number{std::string(text)};
    return true;
  }
  switch (n.kind) {
    case json::Number::Kind::Unsigned:
      out.value = n.u;
      break;
    case json::Number::Kind::Signed:
      out.value = n.i;
      break;
    case json::Number::Kind::Float:
      out.value = n.f;
      break;
  }
  return true;
}

// The next character decides the kind of value. On failure `out` may hold a partial value, which
// is of no use to the caller.
bool read_value(json::TextReader& in, Json& out) {
  const int c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  switch (c) {
    case 'n':
      in.eat();
      out.value = nullptr;
      // The first letter is already consumed, so only the rest of the word is matched.
      return in.parse_ident("ull");
    case 't':
      in.eat();
      out.value = true;
      return in.parse_ident("rue");
    case 'f':
      in.eat();
      out.value = false;
      return in.parse_ident("alse");
    case '"': {
      in.eat();
      std::string s;
      if (!in.parse_string(s)) return false;
      out.value = std::move(s);
      return true;
    }
    case '[': {
      // enter counts the nesting depth and refuses input that is too deep, which bounds this
      // recursion; each successful enter is paired with a leave.
      if (!in.enter()) return false;
      in.eat();
      Json::Array array;
      bool first = true, ok = true;
      for (;;) {
        // A positive result means an element follows, zero means the array has ended, and a
        // negative one means an error.
        const int k = in.next_element(first);
        if (k < 0) ok = false;
        if (k <= 0) break;
        Json element;
        if (!read_value(in, element)) {
          ok = false;
          break;
        }
        array.push_back(std::move(element));
      }
      in.leave();
      out.value = std::move(array);
      // Called after a failed element too, with ok false, so the outcome of the whole array is
      // settled in one place.
      return in.finish_array(ok);
    }
    case '{': {
      if (!in.enter()) return false;
      in.eat();
      Json::Object object;
      bool first = true, ok = true;
      std::string key;
      for (;;) {
        const int k = in.next_key(first, key);
        if (k < 0) ok = false;
        if (k <= 0) break;
        Json member;
        if (!in.object_colon() || !read_value(in, member)) {
          ok = false;
          break;
        }
        // A repeated key keeps its first position and takes the last value: {"z":1,"a":0,"z":2}
        // becomes z 2, then a 0.
        auto same = std::find_if(object.begin(), object.end(),
                                 [&](const auto& m) { return m.first == key; });
        if (same != object.end())
          same->second = std::move(member);
        else
          object.emplace_back(key, std::move(member));
      }
      in.leave();
      out.value = std::move(object);
      return in.finish_object(ok);
    }
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return read_number(in, out);
      return in.syntax_peek("expected value");
  }
}

void indent(std::string& out, int level) {
  out += '\n';
  out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// An empty array or object stays on one line; otherwise each item gets its own line, one level
// deeper than the closing bracket.
void write(const Json& v, std::string& out, int level) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Json::Number>) {
          // The kept source text goes out unchanged, so 1e400 is written as 1e400.
          out += x.text;
        } else if constexpr (std::is_same_v<T, Json::Array>) {
          if (x.empty()) {
            out += "[]";
            return;
          }
          out += '[';
          for (std::size_t i = 0; i < x.size(); ++i) {
            if (i > 0) out += ',';
            indent(out, level + 1);
            write(x[i], out, level + 1);
          }
          indent(out, level);
          out += ']';
        } else if constexpr (std::is_same_v<T, Json::Object>) {
          if (x.empty()) {
            out += "{}";
            return;
          }
          out += '{';
          for (std::size_t i = 0; i < x.size(); ++i) {
            if (i > 0) out += ',';
            indent(out, level + 1);
            // Keys go through the JSON writer for their quotes and escapes.
            out += json::write(nlohmann::json(x[i].first));
            out += ": ";
            write(x[i].second, out, level + 1);
          }
          indent(out, level);
          out += '}';
        } else {
          out += json::write(nlohmann::json(x));
        }
      },
      v.value);
}

}  // namespace

Result<Json, json::Error> Json::parse(std::string_view text) {
  json::TextReader in(text);
  Json out;
  // end_document refuses anything but the end after the value, so "{} x" fails although its first
  // value is complete.
  if (read_value(in, out) && in.end_document()) return out;
  in.place();
  return err(in.take_error());
}

// There is no newline at the end; a caller that writes a file adds one.
std::string Json::pretty() const {
  std::string out;
  write(*this, out, 0);
  return out;
}

// The pointer leads into this object's own storage, so adding or removing members can invalidate
// it. A value that is not an object has no members and gives nullptr.
Json* Json::member(std::string_view key) {
  auto* o = object();
  if (o == nullptr) return nullptr;
  for (auto& [k, v] : *o)
    if (k == key) return &v;
  return nullptr;
}

bool Json::remove(std::string_view key) {
  auto* o = object();
  if (o == nullptr) return false;
  const auto it = std::find_if(o->begin(), o->end(), [&](const auto& m) { return m.first == key; });
  if (it == o->end()) return false;
  o->erase(it);
  return true;
}

}  // namespace veltrix::assistants
