#pragma once
// TemplateState: the match-other-units sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct TemplateState {
  std::string uid;
  std::string title;
  friend bool operator==(const TemplateState&, const TemplateState&) = default;
};

}  // namespace veltrix::appmodel
