#pragma once
// TemplateCandidate: another unit of the line as the match-other-units sheet
// offers it: its sidebar texts, why the template cannot be applied to it
// (none when it fits), and whether the technician wants it brought to the
// template (at first, exactly when it fits).

#include <optional>
#include <string>

namespace veltrix::appmodel {

struct TemplateCandidate {
  std::string uid;
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> unfit;  // "On universe 2", "No report yet", "Other firmware (1.2)", "Other model"
  bool chosen = false;

  friend bool operator==(const TemplateCandidate&, const TemplateCandidate&) = default;
};

}  // namespace veltrix::appmodel
