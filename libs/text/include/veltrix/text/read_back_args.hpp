#pragma once
// read_back_args: the "args" member of a stored message, sentence or record
// read back. Numbers stay as they were written (Int or Float by their JSON
// form), every text argument is cleaned as stored prose (layout controls out,
// at most 7623 bytes), a name given twice keeps its later value.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/text/args.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::text {

// From JSON text (errors carry their line and column).
Result<Args, json::Error> read_back_args_text(std::string_view json_text);
// From a parsed value.
Result<Args, json::Error> read_back_args(const nlohmann::json& value);

// The cleaning every stored id, text and text argument gets.
std::string clean_stored_prose(std::string text);

}  // namespace veltrix::text
