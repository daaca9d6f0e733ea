/*
 * Works out whom a rendering speaks to: a platform view reads as its one system and processor, the
 * all view as each name in the tables.
 */
#include "veltrix/help/shortcode/view.hpp"

#include <algorithm>

namespace veltrix::help::shortcode {

std::span<const std::string_view> known_names(Kind kind) {
  if (kind == Kind::Os) return kOsNames;
  return kArchNames;
}

std::string_view kind_word(Kind kind) {
  return kind == Kind::Os ? "os" : "arch";
}

std::string_view label(std::string_view name) {
  if (name == "macos") return "macOS";
  if (name == "windows") return "Windows";
  if (name == "linux") return "Linux";
  if (name == "arm64") return "ARM";
  if (name == "x86_64") return "Intel/AMD";
  return name;
}

// For a platform view the result points into this View's own strings, so the View has to outlive
// it.
std::vector<std::string_view> View::readers(Kind kind) const {
  if (all_) {
    auto names = known_names(kind);
    return {names.begin(), names.end()};
  }
  return {kind == Kind::Os ? std::string_view(os_) : std::string_view(arch_)};
}

// Keeps the order of names, not of the table, and the result points into names: {"linux", "macos"}
// under the all view gives linux first.
std::vector<std::string_view> View::shared(Kind kind, std::span<const std::string> names) const {
  const auto reads = readers(kind);
  std::vector<std::string_view> out;
  for (const auto& n : names) {
    if (std::find(reads.begin(), reads.end(), n) != reads.end()) out.push_back(n);
  }
  return out;
}

}  // namespace veltrix::help::shortcode
