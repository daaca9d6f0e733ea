#pragma once
// TemplateSource: where the match-other-units sheet's template comes from:
// the reference unit's own settings, read when the sheet opened, or a
// standard filed earlier, named by its file's path.
//
//   TemplateSource::unit() == TemplateSource{}
//   TemplateSource::saved(path).path   // the standard's file

#include <optional>
#include <string>

namespace veltrix::appmodel {

struct TemplateSource {
  std::optional<std::string> path;  // none: the unit's own settings

  static TemplateSource unit() { return {}; }
  static TemplateSource saved(std::string file) { return {std::move(file)}; }
  bool is_saved() const { return path.has_value(); }

  friend bool operator==(const TemplateSource&, const TemplateSource&) = default;
};

}  // namespace veltrix::appmodel
