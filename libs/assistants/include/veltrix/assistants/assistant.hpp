#pragma once
// The assistant applications the bench registers with, a closed set always
// handled in this order.

#include <array>
#include <optional>
#include <string_view>

#include "veltrix/json/codec.hpp"

namespace veltrix::assistants {

enum class Assistant { ClaudeDesktop, Cursor, Vscode, ClaudeCode, Other };

inline constexpr std::array<Assistant, 5> kAssistants = {
    Assistant::ClaudeDesktop, Assistant::Cursor, Assistant::Vscode, Assistant::ClaudeCode,
    Assistant::Other};

// "claude-desktop", "cursor", "vscode", "claude-code", "other".
std::string_view id(Assistant a);
// "Claude Desktop", "Cursor", "Visual Studio Code", "Claude Code", "Other assistant".
std::string_view display_name(Assistant a);
// The assistant whose id is exactly `text` (case-sensitive).
std::optional<Assistant> from_id(std::string_view text);

// Written as its id.
const json::Codec& json_codec(const Assistant*);

}  // namespace veltrix::assistants
