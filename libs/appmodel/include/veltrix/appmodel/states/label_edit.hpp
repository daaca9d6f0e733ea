#pragma once
// LabelEdit: the device label sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <optional>
#include <string>

namespace veltrix::appmodel {

struct LabelEdit {
  std::string uid;
  std::string title;
  std::string label;
  std::optional<std::string> note;
  friend bool operator==(const LabelEdit&, const LabelEdit&) = default;
};

}  // namespace veltrix::appmodel
