/*
 * Turns a command key into its name and back through one table indexed by the enumerator's value,
 * so the table must keep the enum's order; an unknown name gives nullopt.
 */
#include "veltrix/rdm/pid/metadata/command_key.hpp"

namespace veltrix::rdm::pid::metadata {

namespace {
constexpr std::array<std::string_view, 4> kNames = {"get_request", "get_response", "set_request",
                                                    "set_response"};
}

std::string_view name(CommandKey key) {
  return kNames[static_cast<std::size_t>(key)];
}

std::optional<CommandKey> command_key_from_name(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == text) return static_cast<CommandKey>(i);
  }
  return std::nullopt;
}

}  // namespace veltrix::rdm::pid::metadata
