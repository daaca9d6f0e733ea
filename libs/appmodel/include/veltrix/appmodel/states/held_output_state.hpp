#pragma once
// HeldOutputState: what became of the DMX output an interrupted task held,
// as its row in the interrupted-work sheet says: its line was opened again
// in this run (which ended the output), is being opened now, has not been
// opened (the unit may still be lit), or, for output held through an Art-Net
// node, ending it has not answered yet or has answered with `node`.

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::appmodel {

// What ending a node's output answered: the engine's sentence with `sent`,
// else the failure's message.
struct NodeOutputResult {
  std::string said;
  bool sent = false;
  friend bool operator==(const NodeOutputResult&, const NodeOutputResult&) = default;
};

struct HeldOutputState {
  enum class Kind : std::uint8_t { Reopened, Reopening, NotReopened, EndingAtNode, NodeResult };
  Kind kind = Kind::NotReopened;
  std::optional<NodeOutputResult> node;  // NodeResult only
  friend bool operator==(const HeldOutputState&, const HeldOutputState&) = default;
};

}  // namespace veltrix::appmodel
