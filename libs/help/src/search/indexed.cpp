/*
 * Splits page sections into stemmed word lists for search, and keeps those of the compiled pages
 * in a map built on first use.
 */
#include "veltrix/help/search/indexed.hpp"

#include <unordered_map>

#include "veltrix/help/search/words.hpp"

namespace veltrix::help::search {

Indexed make_indexed(std::string_view page_title, const RawSection& section) {
  Indexed ix;
  ix.title = words(page_title);
  if (section.heading) ix.heading = words(*section.heading);
  ix.text = words(section.text);
  return ix;
}

const Indexed* index(const RawSection& section) {
  // Every section of every compiled page, split once.
  static const std::unordered_map<const RawSection*, Indexed> all = [] {
    std::unordered_map<const RawSection*, Indexed> map;
    for (const RawTopic& page : compiled_pages()) {
      // The key is the section's address, so a copy of a compiled section is not found and yields
      // null.
      for (const RawSection& s : page.sections) map.emplace(&s, make_indexed(page.title, s));
    }
    return map;
  }();
  const auto it = all.find(&section);
  return it == all.end() ? nullptr : &it->second;
}

}  // namespace veltrix::help::search
