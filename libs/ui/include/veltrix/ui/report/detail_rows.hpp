#pragma once
// The rows of the report's device details: the optional facts of a unit
// laid out as a four-column grid of label-and-value cells, each row shown
// only when its facts were read (the first two always), then one link row
// per web address the unit reported, a link only where `fixture_link`
// accepts the text. Also the presets' two texts. Pure.
//
//   preset_info_text(info)     // "8 scenes, fade 0.0–25.5 s, sequences"
//   preset_use_name("fail")    // "DMX fail mode"

#include <QtCore/QString>
#include <optional>
#include <string_view>
#include <vector>

#include "veltrix/findings/snapshot/device_extras.hpp"
#include "veltrix/ui/report/cell_text.hpp"

namespace veltrix::ui {

struct DetailCell {
  QString label;
  CellText value;                  // the dash, read "Not reported", when missing
  std::optional<QString> tooltip;  // only the serial's
  friend bool operator==(const DetailCell&, const DetailCell&) = default;
};

// How a row's cells take the four columns: one column each, one cell over
// all four, or two cells over two columns each. A spanning cell never
// widens the grid.
enum class DetailSpan { Columns, FullWidth, Halves };

struct DetailRow {
  DetailSpan span = DetailSpan::Columns;
  std::vector<DetailCell> cells;
  friend bool operator==(const DetailRow&, const DetailRow&) = default;
};

std::vector<DetailRow> detail_rows(const findings::snapshot::DeviceExtras& extras);

// One reported address: its label, the text as the unit wrote it, and the
// address to open when the text is a safe link (none: plain text).
struct LinkRow {
  QString label;
  QString text;
  std::optional<QString> link;
  friend bool operator==(const LinkRow&, const LinkRow&) = default;
};

// "Manufacturer", "Product", "Firmware", "Metadata", each when reported.
std::vector<LinkRow> link_rows(const findings::snapshot::DeviceExtras& extras);

// The scene count, the fade and wait ranges, "split up/down" and
// "sequences", as a list.
QString preset_info_text(const rdm::pid::e1_37_1::PresetInfo& info);

// "preset playback", "DMX fail mode", "start-up mode"; any other key unchanged.
QString preset_use_name(std::string_view key);

// Items as a list in the user's language, narrow ("A, B, C" in English).
QString narrow_list(const QStringList& items);

}  // namespace veltrix::ui
