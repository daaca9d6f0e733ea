#pragma once
// render: a message id with its arguments to text in a locale, from the
// built-in translation resource. Never fails: an id the resource lacks renders
// as the id itself, a missing argument as "{$name}" in its place.
//
// Safe to call from any thread. The resource is parsed once per process on the
// first call; number formatters are kept per thread and locale.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "veltrix/text/args.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::text {

std::string render(std::string_view id, const Args& args, const Locale& locale);

// Parses the resource now, if no call has yet. A program that may first
// render a sentence during a stop (a tool call's answer once a signal came)
// calls this as it starts, so that the parse is not part of its end.
void load_resource();

// The renderer's number hook, for the calling thread's current number locale:
// a number as the locale writes it, or nothing for a non-number, a non-finite
// number, or a locale without number data (the resolver then writes it plain).
std::optional<std::string> format_number(const std::variant<double, std::string_view>& value);

}  // namespace veltrix::text
