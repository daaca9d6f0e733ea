#pragma once
// A JSON string written into text one already holds.

#include <string>
#include <string_view>

namespace veltrix::json {

// Appends `text` to `out` as a JSON string, quoted and escaped as the
// writers write a string: what write() gives of it, without a copy of its
// own.
void append_quoted(std::string& out, std::string_view text);

}  // namespace veltrix::json
