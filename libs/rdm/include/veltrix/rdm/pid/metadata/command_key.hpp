#pragma once
// CommandKey: which of a description's four commands.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::rdm::pid::metadata {

enum class CommandKey : std::uint8_t { GetRequest, GetResponse, SetRequest, SetResponse };

inline constexpr std::array<CommandKey, 4> kCommandKeys = {
    CommandKey::GetRequest, CommandKey::GetResponse, CommandKey::SetRequest,
    CommandKey::SetResponse};

// The key's JSON name: "get_request", "get_response", "set_request", "set_response".
std::string_view name(CommandKey key);
// The key named exactly by `text`, if any.
std::optional<CommandKey> command_key_from_name(std::string_view text);

}  // namespace veltrix::rdm::pid::metadata
