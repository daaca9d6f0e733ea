#pragma once
// The syntax tree of the Fluent subset the engine's translation resources use:
// messages with a value (no terms, attributes or functions); patterns of text
// and placeables; variable and message references, string and number
// literals, and select expressions whose variants are keyed by an identifier
// or a number, nested to any depth.

#include <memory>
#include <string>
#include <vector>

namespace veltrix::text::fluent {

struct Expression;

// One element of a pattern: literal text, or a placeable.
struct PatternElement {
  std::string text;                        // when `expression` is null
  std::unique_ptr<Expression> expression;  // a placeable
};

struct Pattern {
  std::vector<PatternElement> elements;
  // The whole pattern is one text element (rendered without resolving).
  bool is_plain_text() const { return elements.size() == 1 && !elements[0].expression; }
};

struct VariantKey {
  bool numeric = false;
  std::string name;     // identifier keys ("one", "yes", "lamp_hours")
  double number = 0.0;  // numeric keys ([0], [3])
};

struct Variant {
  VariantKey key;
  Pattern value;
  bool is_default = false;
};

struct Expression {
  enum class Kind { StringLiteral, NumberLiteral, Variable, MessageRef, Select, Placeable };
  Kind kind = Kind::StringLiteral;
  std::string name;                   // literal text, variable name (without "$") or message id
  double number = 0.0;                // NumberLiteral
  std::unique_ptr<Expression> inner;  // Select: the selector; Placeable: the nested expression
  std::vector<Variant> variants;      // Select
};

struct Message {
  std::string id;
  Pattern value;
  std::size_t line = 0;  // 1-based line of the id, for error reports
};

// A piece of the source that did not parse, kept as an error.
struct SyntaxError {
  std::size_t line = 0;  // 1-based
  std::string what;
  std::string to_string() const { return "line " + std::to_string(line) + ": " + what; }
};

struct Resource {
  std::vector<Message> messages;
  std::vector<SyntaxError> errors;  // empty for a resource without junk
};

}  // namespace veltrix::text::fluent
