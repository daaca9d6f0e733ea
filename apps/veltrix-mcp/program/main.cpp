/*
 * Passes the command line to run_program and returns its exit status.
 */
#include "veltrix/mcp/standalone/program.hpp"

int main(int argc, char** argv) { return veltrix::mcp::standalone::run_program(argc, argv); }
