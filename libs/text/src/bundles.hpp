#pragma once
// The table of bundles, one per translation: built once per process on first
// use, then only read.

#include <string>
#include <utility>
#include <vector>

#include "veltrix/text/fluent/bundle.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::text::bundles {

struct Entry {
  LanguageId language;
  fluent::Bundle bundle;
};

// The bundles in order; the first is the fallback. Stops the program when a
// built-in resource is faulty (syntax errors, duplicate ids).
const std::vector<Entry>& all();

}  // namespace veltrix::text::bundles
