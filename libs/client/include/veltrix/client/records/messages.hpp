#pragma once
// What the application adds to the engine's messages, sentences and
// findings: the severity's label and its text form, a text argument by name,
// and the plain reading of a structured error's arguments. Arguments read as
// an integer first, then as a floating number, then as text, so 3 and 3.0
// stay different values; messages are told apart by id, never by text.

#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/text/args.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::client {

// "OK", "WARNING", "ERROR".
std::string_view label(findings::assess::Severity severity);
// The severity whose JSON name is exactly `text` ("ok", "warning", "error");
// none for any other text, other letter cases included.
std::optional<findings::assess::Severity> severity_named(std::string_view text);

// The value of the text argument `name`; none when it is missing or a number.
std::optional<std::string> text_arg(const text::Args& args, std::string_view name);
inline std::optional<std::string> text_arg(const text::Sentence& sentence,
                                           std::string_view name) {
  return text_arg(sentence.args(), name);
}

// A JSON object of named arguments, each a number or a text, keys kept as
// written ("sub_device" stays so). Anything else fails with the reader's error.
Result<text::Args, json::Error> read_args(std::string_view args_json);
// The same, the empty map when the text does not read.
text::Args read_args_or_none(std::string_view args_json);

}  // namespace veltrix::client
