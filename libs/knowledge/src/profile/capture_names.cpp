/*
 * Works out what to call a model and its brand, and turns a name into a slug. model_name and brand
 * go from the best source to the next and end with the numeric ID as hex text, so they always have
 * an answer. slug may refuse, and its caller must handle nullopt.
 */
#include "veltrix/knowledge/profile/capture_names.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/windows_device_name.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

namespace veltrix::knowledge::profile {
namespace {

bool in_word(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

}  // namespace

std::string model_name(const rdm::DeviceIdentity& identity) {
  if (identity.model_description) return identity.model_description->shown;
  return "model " + findings::manufacturer_pids::hex_id_text(identity.info.model_id, 16);
}

// The loaded tables outrank the unit's own label, which outranks the registered name. A label of
// nothing but white space is passed over.
std::string brand(const rdm::Uid& uid, const std::optional<std::string>& manufacturer_label,
                  const findings::manufacturer_pids::ManufacturerPids& tables) {
  const auto& brands = tables.brands();
  if (const auto it = brands.find(uid.manufacturer_id); it != brands.end()) return it->second;
  if (manufacturer_label) {
    const std::string_view trimmed = core::utf8::trim_white_space(*manufacturer_label);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  if (const auto registered = uid.manufacturer_name()) return std::string(*registered);
  return findings::manufacturer_pids::hex_id_text(uid.manufacturer_id, 16) + " (unregistered here)";
}

// `Par 64 (RGBW)!` becomes `par-64-rgbw`. A name without a letter or number gives nullopt.
std::optional<std::string> slug(std::string_view name) {
  if (name.starts_with("0x")) return std::nullopt;
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
  // The root locale gives the same slug on every machine; Turkish rules would turn `I` into a
  // dotless letter.
  text.toLower(icu::Locale::getRoot());
  icu::UnicodeString out;
  bool between = false;  // a separator since the last word character
  for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (!in_word(c)) {
      between = true;
      continue;
    }
    // The hyphen waits for the next word character, so a run of separators gives one and the end
    // gets none.
    if (between && !out.isEmpty()) out.append(u'-');
    between = false;
    out.append(c);
  }
  std::string result;
  out.toUTF8String(result);
  // Windows reserves device names such as `con`, which can't serve as ordinary file names there.
  if (result.empty() || state::files::windows_device_name(result)) return std::nullopt;
  return result;
}

}  // namespace veltrix::knowledge::profile
