#pragma once
// Parser of the engine's Fluent subset. Whatever does not parse (or uses a
// feature outside the subset: terms, attributes, function calls) is skipped up
// to the next entry and reported as a SyntaxError; the rest still parses.
//
// Patterns follow the Fluent 1.0 rules: a value may start on the line of its id
// or on the next, indented lines continue it, the common indentation of the
// continuation lines is removed, and trailing blanks of a value are dropped.

#include <string_view>

#include "veltrix/text/fluent/ast.hpp"

namespace veltrix::text::fluent {

Resource parse(std::string_view source);

}  // namespace veltrix::text::fluent
