#pragma once
// Connect rules: what the connect dialog decides without drawing anything:
// the two kinds of connection and how a stored kind reads, the numbers typed
// under "Other universes", when "Connect" may be pressed, the universes a
// rig connect asks for, and the address as the poll and the connect use it.
//
//   other_universes("5, 6 x 7")                    // {5, 6, 7}
//   rig_universes({1, 2}, {1, 2}, {})              // {}: every universe found with RDM on

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QString>

namespace veltrix::ui {

enum class ConnectKind { Widget, Artnet };

// The kinds in picker order.
inline constexpr ConnectKind kConnectKinds[] = {ConnectKind::Widget, ConnectKind::Artnet};
// "widget" or "artnet".
std::string_view raw_value(ConnectKind kind);
// The kind stored as `raw`; none for any other text.
std::optional<ConnectKind> connect_kind(std::string_view raw);
// "USB Widget" or "Art-Net Rig", translated.
QString picker_label(ConnectKind kind);

// The integers typed under "Other universes": the text split at commas and
// spaces (empty pieces dropped; a tab, semicolon or line break stays inside
// its piece), each piece read as an optionally signed decimal integer within
// 64 bits; a piece that is not one is dropped. Typed order, repeats kept,
// no bounds.
std::vector<std::int64_t> other_universes(std::string_view typed);

// Art-Net: something ticked or typed; widget: a port selected.
bool can_connect(ConnectKind kind, const std::set<std::int64_t>& chosen, const std::vector<std::int64_t>& others,
                 bool port_selected);

// The universes a rig connect asks for: empty (every universe found with
// RDM on) when the ticked set is exactly the offered one and nothing is
// typed; otherwise the ticked and typed numbers, each once, ascending.
std::vector<std::int64_t> rig_universes(const std::set<std::int64_t>& chosen, const std::set<std::int64_t>& offered,
                                        const std::vector<std::int64_t>& others);

// The address with spaces and tabs trimmed at both ends (line breaks kept);
// none when nothing is left, which stands for every network.
std::optional<std::string> node_address(std::string_view typed);

}  // namespace veltrix::ui
