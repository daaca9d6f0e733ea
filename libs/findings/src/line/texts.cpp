/*
 * Words units, models, modes and slot spans as the short texts that findings are built from. Where
 * a unit lacks a name, each text falls back to something the reading does hold.
 */
#include "veltrix/findings/line/texts.hpp"

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

namespace veltrix::findings::line {

std::string model_name(const snapshot::DiagnosticSnapshot& unit) {
  if (unit.identity.model_description) return unit.identity.model_description->shown;
  return "model " + manufacturer_pids::hex_id_text(unit.identity.info.model_id, 16);
}

// Slots 1 and 6 give "1–6", while 9 and 9 give just "9".
std::string span(std::uint16_t first, std::uint16_t last) {
  if (first == last) return std::to_string(first);
  return std::to_string(first) + "\u2013" + std::to_string(last);
}

std::string list(std::span<const std::string> texts) {
  switch (texts.size()) {
    case 0:
      return {};
    case 1:
      return texts[0];
    case 2:
      return texts[0] + " and " + texts[1];
    default:
      break;
  }
  // Three or more texts arrive here: "a", "b", "c" become "a, b, and c", the last added after the
  // loop.
  std::string out;
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    if (i != 0) out += ", ";
    out += texts[i];
  }
  return out + ", and " + texts.back();
}

std::string unit_text(const snapshot::DiagnosticSnapshot& unit) {
  const auto& id = unit.identity;
  std::string name = "fixture";
  // A label of nothing but white space counts as missing, yet a usable one is shown untrimmed. The
  // UID is added in every case, so units with equal names stay distinguishable.
  if (id.device_label && !core::utf8::trim_white_space(id.device_label->shown).empty()) {
    name = id.device_label->shown;
  } else if (id.model_description) {
    name = id.model_description->shown;
  }
  return name + " (" + unit.uid.to_string() + ")";
}

std::string mode_text(const snapshot::DiagnosticSnapshot& unit) {
  std::string out = std::to_string(unit.config.personality);
  if (unit.config.personality_name) out += " (" + *unit.config.personality_name + ")";
  return out;
}

}  // namespace veltrix::findings::line
