#pragma once
// The words of one section of a help page, split once per process for the
// compiled pages.

#include <string>
#include <string_view>
#include <vector>

#include "veltrix/help/raw_topic.hpp"

namespace veltrix::help::search {

struct Indexed {
  std::vector<std::string> title;    // words of the page title
  std::vector<std::string> heading;  // words of the section heading (none without one)
  std::vector<std::string> text;     // words of the section text
};

Indexed make_indexed(std::string_view page_title, const RawSection& section);

// The words of a compiled section, from the process-wide table built on the
// first call (one caller builds it while concurrent first callers wait);
// nullptr for a section that is not compiled into the program.
const Indexed* index(const RawSection& section);

}  // namespace veltrix::help::search
