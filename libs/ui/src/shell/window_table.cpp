// The application's windows with their sizes.

#include "veltrix/ui/shell/window_table.hpp"

#include <array>

namespace veltrix::ui {
namespace {

// The main row has an empty id, so find_window never returns it and it is reached only through
// window_table. A nullopt minimum makes WindowRegistry::open set no minimum size.
const std::array<WindowSpec, 7> kWindows{{
    {"", "Veltrix", {1100, 760}, QSize(900, 600), true},
    {"help", "Veltrix Help", {980, 700}, QSize(640, 420), true},
    {"line-plan", "Addresses and Modes", {1100, 900}, std::nullopt, false},
    {"wire-log", "Wire Log", {980, 760}, std::nullopt, false},
    {"compare", "Compare", {640, 440}, std::nullopt, false},
    {"rig-sheet", "Rig Sheet", {1040, 480}, std::nullopt, false},
    {"licenses", "Software Licenses", {760, 680}, QSize(560, 400), true},
}};

}  // namespace

std::span<const WindowSpec> window_table() { return kWindows; }

const WindowSpec* find_window(QString id) {
  // Without this check an empty id would match the first row; WindowRegistry's set_content and
  // open throw on the null.
  if (id.isEmpty()) return nullptr;
  for (const WindowSpec& spec : kWindows)
    if (id == QLatin1String(spec.id)) return &spec;
  return nullptr;
}

}  // namespace veltrix::ui
