#pragma once
// The texts of the report's DMX configuration: the footprint, the fields row
// (address, personality, its id, footprint) that the unit and each of its
// sub-devices show, the desk-mode line that says what a console probably
// calls the unit's mode, and the row of one channel of the personality.
// Pure.
//
//   footprint_text(config)   // "16 ch (DEVICE_INFO says 24)"

#include <QtCore/QString>
#include <optional>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::ui {

// "{n} ch" of the placing footprint, with " (DEVICE_INFO says {m})" when
// DEVICE_INFO's footprint differs from it.
QString footprint_text(const findings::snapshot::DmxConfig& config);

// One label-and-value cell of a fields row; an empty value shows the dash.
struct ConfigField {
  QString label;
  QString value;
  friend bool operator==(const ConfigField&, const ConfigField&) = default;
};

// "Address" ("n/a" for 65535), "Personality" ("3/5 16-bit", only with a
// personality count), "Personality ID" (only when read), "Footprint".
std::vector<ConfigField> config_fields(const findings::snapshot::DmxConfig& config);

// The desk-mode line: the dot of the match's first finding, the headline and
// the caption under it. A headline naming a mode (or the candidates) is rich
// text with the names escaped and in bold; otherwise it is the plain text of
// the first finding.
struct DeskModeLine {
  findings::assess::Severity severity = findings::assess::Severity::Ok;
  QString headline;
  bool rich = false;
  std::optional<QString> caption;
  friend bool operator==(const DeskModeLine&, const DeskModeLine&) = default;
};

// The line of a match; none when the match has no findings.
std::optional<DeskModeLine> desk_mode(const knowledge::gdtf::GdtfMatch& match);

// The caption under a named mode: for a mode found by width the text of the
// "gdtf-mode-by-width" finding; for an approximate file match the first
// finding's text; else none.
std::optional<QString> qualifier(const knowledge::gdtf::GdtfMatch& match);

// One channel of the personality as its row shows it.
struct SlotRowTexts {
  QString channel;
  bool channel_secondary = false;  // any kind but "primary"
  QString label;
  bool label_secondary = false;  // no label of its own
  std::optional<QString> kind;   // neither primary nor fine
  std::optional<QString> modifies;
  std::optional<QString> default_value;
  friend bool operator==(const SlotRowTexts&, const SlotRowTexts&) = default;
};

// `start_address` places the primary slot a secondary one modifies.
SlotRowTexts slot_row(const findings::snapshot::SlotReading& slot, std::uint16_t start_address);

// "Channels ({n})".
QString channels_title(std::size_t count);

}  // namespace veltrix::ui
