#pragma once
// The slug a proposed file name is made of: a name lower-cased (full Unicode
// lower-casing), every character (extended grapheme cluster) whose first code
// point is a letter or a number in Unicode's sense (general category L or N:
// accented letters, other scripts, superscript digits, fractions) kept, every
// run of other characters made one "-", none at either end.
//
//   file_slug("Acme Lighting s.r.o.") == "acme-lighting-s-r-o"
//   file_slug("++")                   == ""

#include <string>
#include <string_view>

namespace veltrix::client {

std::string file_slug(std::string_view name);

}  // namespace veltrix::client
