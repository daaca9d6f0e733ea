#pragma once
// ConfigEdit: the address and mode sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct ConfigEdit {
  std::string uid;
  std::string title;
  friend bool operator==(const ConfigEdit&, const ConfigEdit&) = default;
};

}  // namespace veltrix::appmodel
