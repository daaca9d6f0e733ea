#pragma once
// ChannelWalkState: the channel walk sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct ChannelWalkState {
  std::string uid;
  std::string title;
  friend bool operator==(const ChannelWalkState&, const ChannelWalkState&) = default;
};

}  // namespace veltrix::appmodel
