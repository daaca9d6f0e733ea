#pragma once
// ProgramError: why `veltrix-mcp` ends with status 1: a message and the chain
// of causes under it, printed as
//
//   Error: <message>
//
//   Caused by:
//       <cause>                      (one cause)
//       0: <cause>                   (several, numbered from 0, right-aligned in five columns)

#include <iosfwd>
#include <string>
#include <vector>

namespace veltrix::mcp::standalone {

struct ProgramError {
  std::string message;
  std::vector<std::string> causes;  // outermost first

  // This error as the cause of a new context message.
  ProgramError context(std::string outer) const;
};

void print_error(std::ostream& errors, const ProgramError& error);

}  // namespace veltrix::mcp::standalone
