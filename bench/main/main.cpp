// The main of a benchmark program that has no main of its own.
#include "run_benchmarks.hpp"

int main(int argc, char** argv) { return veltrix::bench::run_benchmarks(argc, argv); }
