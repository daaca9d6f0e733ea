// Where a test build finds the source tree, the built-in data and the data
// shared beside the project. The paths are defined in one source generated per
// test program, so that every other test source compiles to the same object in
// any clone and the compiler cache serves a second clone.
#pragma once

namespace veltrix::test_paths {

const char* source_dir();
const char* data_dir();
const char* shared_data_dir();

}  // namespace veltrix::test_paths
