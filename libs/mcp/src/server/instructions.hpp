#pragma once
// The instructions of the initialize answer: eight paragraphs, one empty line
// between them, no line feed after the last.

#include <string_view>

namespace veltrix::mcp::server {

std::string_view instructions();

}  // namespace veltrix::mcp::server
