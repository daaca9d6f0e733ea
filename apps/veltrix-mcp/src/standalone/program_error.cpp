/*
 * Builds a chain of error messages, outermost first, and prints it: a lone cause without a number,
 * several numbered from 0.
 */
#include "veltrix/mcp/standalone/program_error.hpp"

#include <iomanip>
#include <ostream>

namespace veltrix::mcp::standalone {

ProgramError ProgramError::context(std::string outer) const {
  ProgramError e{std::move(outer), {message}};
  e.causes.insert(e.causes.end(), causes.begin(), causes.end());
  return e;
}

namespace {
// Writes `text` with every line after the first indented by `indent`.
void indented(std::ostream& out, const std::string& text, const std::string& indent) {
  for (const char c : text) {
    out << c;
    if (c == '\n') out << indent;
  }
}
}  // namespace

void print_error(std::ostream& errors, const ProgramError& error) {
  errors << "Error: " << error.message << "\n";
  if (error.causes.empty()) return;
  errors << "\nCaused by:\n";
  if (error.causes.size() == 1) {
    errors << "    ";
    indented(errors, error.causes.front(), "    ");
    errors << "\n";
    return;
  }
  for (std::size_t i = 0; i < error.causes.size(); ++i) {
    // Five columns for the number and two for the colon and space make seven, the width of the
    // indent below, so the later lines of a cause align under its first.
    errors << std::setw(5) << i << ": ";
    indented(errors, error.causes[i], "       ");
    errors << "\n";
  }
}

}  // namespace veltrix::mcp::standalone
