#pragma once
// DetailMode: what the unit pane shows, the report or the monitor; and
// SettingsTab: the settings window's selected tab.

#include <cstdint>
#include <string_view>

namespace veltrix::appmodel {

enum class DetailMode : std::uint8_t { Report, Monitor };
// "Report", "Monitor".
std::string_view raw_value(DetailMode mode);

enum class SettingsTab : std::uint8_t { General, Backups, Assistant };

}  // namespace veltrix::appmodel
