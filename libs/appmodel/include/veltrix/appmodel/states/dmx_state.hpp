#pragma once
// DmxState: the DMX output sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct DmxState {
  std::string uid;
  std::string title;
  friend bool operator==(const DmxState&, const DmxState&) = default;
};

}  // namespace veltrix::appmodel
