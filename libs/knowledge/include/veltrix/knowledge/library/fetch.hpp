#pragma once
// Fetch: how the parameter library downloads a file. `Http` is the bench's;
// tests serve a library from memory.

#include <string>

#include "veltrix/core/result.hpp"

namespace veltrix::knowledge::library {

class Fetch {
 public:
  virtual ~Fetch() = default;
  // The body at `url`, or the fetcher's error text.
  virtual Result<std::string, std::string> get(const std::string& url) = 0;
};

}  // namespace veltrix::knowledge::library
