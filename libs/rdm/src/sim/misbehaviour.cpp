#include "veltrix/rdm/sim/misbehaviour.hpp"

#include "veltrix/rdm/sim/quoted.hpp"

namespace veltrix::rdm::sim {

Result<Misbehaviour, std::string> Misbehaviour::break_rule(std::string_view name) const {
  for (std::size_t i = 0; i < kRuleCount; ++i) {
    if (kRuleNames[i] == name) return with(static_cast<Rule>(i));
  }
  std::string rules;
  for (std::size_t i = 0; i < kRuleCount; ++i) {
    if (i != 0) rules += ", ";
    rules += kRuleNames[i];
  }
  return err("unknown rule " + quoted(name) + " (expected one of: " + rules + ")");
}

}  // namespace veltrix::rdm::sim
