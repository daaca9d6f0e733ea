#pragma once
// The `veltrix-mcp` program: reads its command line, runs a subcommand or
// serves the assistant tools over standard input and output, and gives the
// process's exit status (0, 1 on an error printed as "Error: ...", 2 for a
// refused command line).

namespace veltrix::mcp::standalone {

int run_program(int argc, const char* const* argv);

}  // namespace veltrix::mcp::standalone
