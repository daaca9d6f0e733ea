/*
 * Declares one constant text for each tool, which tool_descriptor.cpp puts into that tool's
 * descriptor. The header holds declarations only, so its includers share one definition of each
 * text and a reworded description leaves them untouched.
 */
#pragma once
// The fourteen tool descriptions, constant texts of the program.

#include <string_view>

namespace veltrix::mcp::server::descriptions {

extern const std::string_view scan;
extern const std::string_view monitor;
extern const std::string_view monitor_line;
extern const std::string_view load;
extern const std::string_view sweep;
extern const std::string_view list_snapshots;
extern const std::string_view list_sessions;
extern const std::string_view interrupted;
extern const std::string_view templates;
extern const std::string_view read_snapshot;
extern const std::string_view session_summary;
extern const std::string_view compare;
extern const std::string_view history;
extern const std::string_view desk_mode;

}  // namespace veltrix::mcp::server::descriptions
