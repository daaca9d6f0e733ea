/*
 * Reads translation source into messages and errors in one forward pass over a single position,
 * i_. run looks at the first character of a line to choose between blank line, comment, message
 * and junk. A message reads its pattern, which reads placeables, whose selects read variants,
 * which hold patterns again. A function that finds something wrong throws Failure; run alone
 * catches it, records the error and skips to the next entry. Functions that merely look ahead put
 * i_ back when they find nothing, and their callers count on that.
 */
#include "veltrix/text/fluent/parser.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "veltrix/core/utf8.hpp"

namespace veltrix::text::fluent {
namespace {

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_ident_char(char c) {
  return is_alpha(c) || is_digit(c) || c == '_' || c == '-';
}
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Thrown inside the parser only: ends the entry being parsed as junk.
struct Failure {
  std::string what;
};

// Continuation of a pattern onto a new line: the line breaks and the
// indentation, of which the common indentation is later removed.
struct Indent {
  std::string value;
  // Spaces directly before the next character; a tab ends the count.
  std::size_t length;
};

// A pattern element while the pattern is being read.
struct Piece {
  enum class Kind { Text, Indent, Placeable } kind;
  std::string text;
  std::size_t indent = 0;
  std::unique_ptr<Expression> expression;
};

class Parser {
 public:
  explicit Parser(std::string_view source) : s_(source) {}

  // Each branch moves i_ forward, so the loop ends. A message leaves i_ on the line break after
  // its value, which the next round consumes as an empty line.
  Resource run() {
    while (i_ < s_.size()) {
      const std::size_t line_start = i_;
      const char c = s_[i_];
      if (c == '\n') {
        ++i_;
      } else if (blank_line()) {
        skip_line();
      } else if (c == '#') {
        comment();
      } else if (is_alpha(c)) {
        try {
          // placeable throws at the depth limit after raising the count but before Leave exists to
          // lower it, so a failed entry can leave the count one too high.
          depth_ = 0;
          res_.messages.push_back(message());
        } catch (const Failure& f) {
          res_.errors.push_back({line_of(line_start), f.what});
          // Junk is skipped from the entry's first line, wherever the failure came. Its indented
          // lines, and those beginning with '[' or '}', start no entry and go with it. No
          // half-read message is kept, as message() had not returned.
          i_ = line_start;
          skip_junk();
        }
      } else {
        res_.errors.push_back(
            {line_of(line_start), c == '-' ? "terms are not supported"
                                           : "expected a message, a comment or a blank line"});
        skip_junk();
      }
    }
    return std::move(res_);
  }

 private:
  // Gives '\0' past the end, so callers can compare the next character without a bounds check.
  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  bool at_end() const { return i_ >= s_.size(); }

  // Counted on from the place last asked about, which moves on with the
  // parse: the source's lines are counted once in all, not once a message
  // (a catalogue of thousands of messages took a program's first sentence
  // hundreds of milliseconds).
  std::size_t line_of(std::size_t pos) {
    if (pos < counted_to_) {
      counted_to_ = 0;
      counted_lines_ = 1;
    }
    counted_lines_ += static_cast<std::size_t>(std::count(s_.begin() + static_cast<std::ptrdiff_t>(counted_to_),
                                                          s_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    counted_to_ = pos;
    return counted_lines_;
  }

  bool blank_line() const {
    for (std::size_t j = i_; j < s_.size() && s_[j] != '\n'; ++j)
      if (s_[j] != ' ' && s_[j] != '\r' && s_[j] != '\t') return false;
    return true;
  }

  void skip_line() {
    while (!at_end() && s_[i_] != '\n') ++i_;
    if (!at_end()) ++i_;
  }

  // Junk runs to the next line that starts an entry.
  void skip_junk() {
    skip_line();
    while (!at_end()) {
      const char c = s_[i_];
      if (is_alpha(c) || c == '#' || c == '-') return;
      skip_line();
    }
  }

  void comment() {
    const std::size_t start = i_;
    std::size_t n = 0;
    while (peek() == '#') ++n, ++i_;
    // "# note", "### note" and a bare "#" pass; "#note" and "#### note" are reported.
    if (n > 3 || !(peek() == ' ' || peek() == '\n' || peek() == '\r' || at_end())) {
      res_.errors.push_back({line_of(start), "a comment starts with one to three '#' and a space"});
      i_ = start;
      skip_junk();
      return;
    }
    skip_line();
  }

  void skip_blank() {
    while (!at_end() && is_blank(s_[i_])) ++i_;
  }
  void skip_spaces() {
    while (peek() == ' ') ++i_;
  }

  std::string identifier() {
    if (!is_alpha(peek())) throw Failure{"expected an identifier"};
    const std::size_t start = i_;
    while (!at_end() && is_ident_char(s_[i_])) ++i_;
    return std::string(s_.substr(start, i_ - start));
  }

  Message message() {
    Message m;
    // Taken before identifier() moves i_, so that it is the line of the id.
    m.line = line_of(i_);
    m.id = identifier();
    skip_spaces();
    if (peek() != '=') throw Failure{"expected '=' after the message id " + m.id};
    ++i_;
    skip_spaces();
    auto value = pattern();
    if (!value) throw Failure{"message " + m.id + " has no value"};
    m.value = std::move(*value);
    // The entry ends here; anything that still belongs to it is outside the subset.
    const std::size_t save = i_;
    skip_blank();
    // Only a '.' with a space before it is taken for an attribute of this message. Whatever was
    // found, i_ then goes back to the end of the value, where the next check wants a line break or
    // the end of the source.
    if (peek() == '.' && i_ > save && s_[i_ - 1] == ' ')
      throw Failure{"attributes are not supported (message " + m.id + ")"};
    i_ = save;
    if (!at_end() && peek() != '\n' && peek() != '\r')
      throw Failure{"unexpected text after message " + m.id};
    return m;
  }

  std::optional<std::string> text_run() {
    const std::size_t start = i_;
    while (!at_end() && s_[i_] != '{' && s_[i_] != '}' && s_[i_] != '\n' && s_[i_] != '\r') ++i_;
    // Nothing rather than an empty string: pattern() can tell a value that starts on the next
    // line, and the loop in elements() never repeats without moving on.
    if (i_ == start) return std::nullopt;
    return std::string(s_.substr(start, i_ - start));
  }

  static void trim_trailing_spaces(std::string& t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
  }

  // A line break (or several) followed by indentation continues the pattern;
  // the position is left unchanged when it does not.
  std::optional<Indent> indent() {
    const std::size_t start = i_;
    skip_blank();
    const char c = peek();
    bool continues = false;
    // These characters at the start of a line end the pattern, as they begin an attribute, a
    // variant or a default variant, or close a select. To begin a line of text with one, a
    // translation writes it as a string literal, such as {"["}.
    if (at_end() || c == '.' || c == '[' || c == '*' || c == '}') {
      continues = false;
    } else if (c == '{') {
      continues = true;
    } else {
      // Text continues the pattern only with a space right before it; at the start of a line it
      // would be the next entry. A '{' needs no indentation.
      continues = i_ > start && s_[i_ - 1] == ' ';
    }
    if (!continues) {
      i_ = start;
      return std::nullopt;
    }
    const std::string_view blank = s_.substr(start, i_ - start);
    Indent out;
    // Spaces before a line break are dropped, and "\r\n" counts as "\n".
    for (char ch : blank) {
      // The blank "\n", two spaces, "\r\n", four spaces becomes "\n\n" and four spaces: the second
      // '\n' first removes the '\r' and then the two spaces. The length is 4.
      if (ch == '\n') {
        if (!out.value.empty() && out.value.back() == '\r') out.value.pop_back();
        while (!out.value.empty() && out.value.back() == ' ') out.value.pop_back();
      }
      out.value += ch;
    }
    out.length = 0;
    for (std::size_t k = blank.size(); k > 0 && blank[k - 1] == ' '; --k) ++out.length;
    return out;
  }

  std::optional<Pattern> pattern() {
    std::optional<std::string> first = text_run();
    std::vector<Piece> pieces;
    // No continuation line has been read yet, so the common indentation starts at the largest
    // value and the first indent replaces it. A '}' here makes elements() throw.
    if (peek() == '{' || peek() == '}') {
      if (first) pieces.push_back({Piece::Kind::Text, std::move(*first), 0, nullptr});
      return elements(std::move(pieces), std::numeric_limits<std::size_t>::max());
    }
    if (auto ind = indent()) {
      std::size_t common = ind->length;
      if (first) {
        pieces.push_back({Piece::Kind::Text, std::move(*first), 0, nullptr});
      } else {
        // The value starts on a later line, so the line breaks before it are no part of the text.
        // Only the indentation stays, to be cut with that of the other lines.
        std::size_t k = 0;
        while (k < ind->value.size() && ind->value[k] == '\n') ++k;
        ind->value.erase(0, k);
      }
      pieces.push_back({Piece::Kind::Indent, std::move(ind->value), ind->length, nullptr});
      return elements(std::move(pieces), common);
    }
    if (first) {
      trim_trailing_spaces(*first);
      Pattern p;
      if (!first->empty()) p.elements.push_back({std::move(*first), nullptr});
      return p;
    }
    return std::nullopt;
  }

  // Reads the rest of the pattern into pieces first and builds the elements afterwards, because
  // the last line may still lower the common indentation that is cut from the earlier ones.
  Pattern elements(std::vector<Piece> pieces, std::size_t common) {
    for (;;) {
      if (auto run = text_run()) {
        pieces.push_back({Piece::Kind::Text, std::move(*run), 0, nullptr});
        continue;
      }
      if (peek() == '{') {
        pieces.push_back({Piece::Kind::Placeable, {}, 0, placeable()});
        continue;
      }
      if (peek() == '}') throw Failure{"unbalanced closing brace"};
      if (auto ind = indent()) {
        common = std::min(common, ind->length);
        pieces.push_back({Piece::Kind::Indent, std::move(ind->value), ind->length, nullptr});
        continue;
      }
      break;
    }
    // Only literal text is trimmed. A value that must end in a space can end in the placeable {"
    // "}, which is left alone.
    if (!pieces.empty() && pieces.back().kind == Piece::Kind::Text)
      trim_trailing_spaces(pieces.back().text);
    Pattern p;
    for (auto& piece : pieces) {
      if (piece.kind == Piece::Kind::Placeable) {
        p.elements.push_back({{}, std::move(piece.expression)});
        continue;
      }
      std::string t = std::move(piece.text);
      // With lines indented by 4 and 6 spaces the common part is 4: "\n" plus 4 spaces becomes
      // "\n", and "\n" plus 6 keeps 2 of them. No indent is shorter than the common part, so the
      // cut never reaches a line break.
      if (piece.kind == Piece::Kind::Indent) t.resize(t.size() - std::min(common, t.size()));
      if (t.empty()) continue;
      // Adjacent text joins into one element.
      if (!p.elements.empty() && !p.elements.back().expression)
        p.elements.back().text += t;
      else
        p.elements.push_back({std::move(t), nullptr});
    }
    return p;
  }

  // Placeables and selects nest at most this deep; deeper input is junk
  // rather than a risk to the stack.
  static constexpr int kMaxDepth = 64;

  // Reads from '{' to its matching '}': one inline expression, or that expression as the selector
  // of a select. i_ must be on the '{'.
  std::unique_ptr<Expression> placeable() {
    if (++depth_ > kMaxDepth) throw Failure{"placeables nested too deeply"};
    // Lowers the depth on each way out, exceptions included.
    struct Leave {
      int& d;
      ~Leave() { --d; }
    } leave{depth_};
    ++i_;  // '{'
    skip_blank();
    auto expr = inline_expression();
    skip_blank();
    if (peek() == '}') {
      ++i_;
      return expr;
    }
    // '-' is also an identifier character, so a blank must separate a variable from the arrow: in
    // "$n->" the name read is "n-", and the placeable then fails as unclosed.
    if (peek() == '-' && peek(1) == '>') {
      i_ += 2;
      skip_blank();
      if (expr->kind != Expression::Kind::Variable &&
          expr->kind != Expression::Kind::StringLiteral &&
          expr->kind != Expression::Kind::NumberLiteral)
        throw Failure{"a select can only be made on a variable or a literal"};
      auto select = std::make_unique<Expression>();
      select->kind = Expression::Kind::Select;
      select->inner = std::move(expr);
      select->variants = variants();
      skip_blank();
      if (peek() != '}') throw Failure{"expected '}' to close the select"};
      ++i_;
      return select;
    }
    throw Failure{"unclosed placeable"};
  }

  std::unique_ptr<Expression> inline_expression() {
    auto e = std::make_unique<Expression>();
    const char c = peek();
    if (c == '{') {
      e->kind = Expression::Kind::Placeable;
      e->inner = placeable();
      return e;
    }
    if (c == '$') {
      ++i_;
      e->kind = Expression::Kind::Variable;
      e->name = identifier();
      return e;
    }
    if (c == '-' && is_alpha(peek(1))) throw Failure{"terms are not supported"};
    if (is_alpha(c)) {
      e->kind = Expression::Kind::MessageRef;
      e->name = identifier();
      if (peek() == '.') throw Failure{"attributes are not supported"};
      // Looks past blanks only to spot a call such as "NAME (", then returns to the end of the
      // name.
      const std::size_t save = i_;
      skip_blank();
      if (peek() == '(') throw Failure{"functions are not supported"};
      i_ = save;
      return e;
    }
    if (c == '"') return string_literal();
    if (is_digit(c) || (c == '-' && is_digit(peek(1)))) return number_literal();
    throw Failure{"expected an expression"};
  }

  std::unique_ptr<Expression> number_literal() {
    auto e = std::make_unique<Expression>();
    e->kind = Expression::Kind::NumberLiteral;
    const std::size_t start = i_;
    if (peek() == '-') ++i_;
    while (is_digit(peek())) ++i_;
    // A '.' belongs to the number only with a digit after it; in "3." the number is 3 and the '.'
    // is left for the caller to refuse.
    if (peek() == '.' && is_digit(peek(1))) {
      ++i_;
      while (is_digit(peek())) ++i_;
    }
    e->name = std::string(s_.substr(start, i_ - start));
    auto [p, ec] = std::from_chars(e->name.data(), e->name.data() + e->name.size(), e->number);
    // A value outside the range of a double also ends up here and makes the entry junk.
    if (ec != std::errc()) throw Failure{"bad number " + e->name};
    return e;
  }

  std::unique_ptr<Expression> string_literal() {
    auto e = std::make_unique<Expression>();
    e->kind = Expression::Kind::StringLiteral;
    ++i_;  // '"'
    for (;;) {
      // A literal has to close on its own line, so a forgotten quote cannot swallow the messages
      // that follow.
      if (at_end() || peek() == '\n' || peek() == '\r') throw Failure{"unclosed string literal"};
      const char c = s_[i_++];
      if (c == '"') return e;
      if (c != '\\') {
        e->name += c;
        continue;
      }
      const char x = peek();
      if (x == '\\' || x == '"') {
        e->name += x;
        ++i_;
      } else if (x == 'u' || x == 'U') {
        const std::size_t n = x == 'u' ? 4 : 6;
        ++i_;
        std::uint32_t cp = 0;
        for (std::size_t k = 0; k < n; ++k) {
          const char h = peek();
          int d = (h >= '0' && h <= '9')   ? h - '0'
                  : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                  : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                           : -1;
          if (d < 0) throw Failure{"bad unicode escape"};
          cp = cp * 16 + static_cast<std::uint32_t>(d);
          ++i_;
        }
        // Surrogates and values above 0x10FFFF are no characters and become U+FFFD instead of
        // failing the entry.
        core::utf8::append(e->name, (cp <= 0xD7FF || (cp >= 0xE000 && cp <= 0x10FFFF)) ? cp : 0xFFFD);
      } else {
        throw Failure{"unknown escape sequence"};
      }
    }
  }

  std::vector<Variant> variants() {
    std::vector<Variant> out;
    bool seen_default = false;
    for (;;) {
      skip_blank();
      bool is_default = false;
      if (peek() == '*' && peek(1) == '[') {
        is_default = true;
        ++i_;
      }
      // Anything but a variant ends the list without an error here; placeable() then insists on
      // the closing '}'.
      if (peek() != '[') break;
      ++i_;
      skip_blank();
      Variant v;
      v.is_default = is_default;
      if (is_digit(peek()) || (peek() == '-' && is_digit(peek(1)))) {
        auto n = number_literal();
        v.key.numeric = true;
        v.key.number = n->number;
        // The number as written, kept for the error message below; matching uses key.number.
        v.key.name = n->name;
      } else {
        v.key.name = identifier();
      }
      skip_blank();
      if (peek() != ']') throw Failure{"expected ']' after a variant key"};
      ++i_;
      skip_spaces();
      // The value runs on until a line begins with '[', '*' or '}'. The brace that closes the
      // select must therefore stand on a later line: on the value's own line pattern() throws for
      // an unbalanced brace.
      auto value = pattern();
      if (!value) throw Failure{"variant [" + v.key.name + "] has no value"};
      v.value = std::move(*value);
      if (is_default && seen_default) throw Failure{"a select has more than one default variant"};
      seen_default = seen_default || is_default;
      out.push_back(std::move(v));
    }
    // A select that parses thus has exactly one default, which gives the resolver a variant to
    // write when no key matches.
    if (out.empty()) throw Failure{"a select needs variants"};
    if (!seen_default) throw Failure{"a select needs a default variant"};
    return out;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::size_t counted_to_ = 0;     // the place line_of was last asked about
  std::size_t counted_lines_ = 1;  // and the line it is on
  int depth_ = 0;
  Resource res_;
};

}  // namespace

// The result holds copies of its strings, so `source` need only live until this returns.
Resource parse(std::string_view source) {
  return Parser(source).run();
}

}  // namespace veltrix::text::fluent
