/*
 * Decides which units a settings template suits and which of its settings compare alike. A unit
 * matches when manufacturer, model and software version all agree; fitting also rules out the unit
 * the template was read from. The overloads taking an identity turn its UID into text and pass it
 * on.
 */
#include "veltrix/client/changes/settings_template.hpp"

#include <optional>

namespace veltrix::client {
namespace {

// The first four characters (all of a shorter text) as a hexadecimal number.
std::optional<std::uint32_t> manufacturer_of(std::string_view uid_text) {
  // A colon within these four characters is no digit, so such a text gives none.
  const std::string_view digits = uid_text.substr(0, 4);
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    // "7a70" runs 7, 122, 1959, 31344; four digits reach 65535 at most, so the value cannot
    // overflow.
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

std::string model_key(const tasks::template_::SettingsTemplate& t) {
  return std::to_string(t.manufacturer_id) + ":" + std::to_string(t.model_id) + ":" +
         std::to_string(t.software_version_id);
}

bool matches_model(const tasks::template_::SettingsTemplate& t, std::string_view uid_text,
                   const rdm::pid::DeviceInfo& info) {
  const auto manufacturer = manufacturer_of(uid_text);
  // The manufacturer is tested before it is read, so an unreadable UID matches no template.
  return manufacturer && *manufacturer == t.manufacturer_id && info.model_id == t.model_id &&
         info.software_version_id == t.software_version_id;
}

bool matches_model(const tasks::template_::SettingsTemplate& t,
                   const rdm::DeviceIdentity& identity) {
  return matches_model(t, identity.uid.to_string(), identity.info);
}

bool fits(const tasks::template_::SettingsTemplate& t, std::string_view uid_text,
          const rdm::pid::DeviceInfo& info) {
  // This compares exact text, so `uid_text` must be spelled as to_string() writes it, letter case
  // included.
  return uid_text != t.source.to_string() && matches_model(t, uid_text, info);
}

bool fits(const tasks::template_::SettingsTemplate& t, const rdm::DeviceIdentity& identity) {
  return fits(t, identity.uid.to_string(), identity.info);
}

std::chrono::system_clock::time_point read_at(const tasks::template_::SettingsTemplate& t) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(t.read_at_unix_ms));
}

bool same_kind(const tasks::template_::SettingValue& a,
               const tasks::template_::SettingValue& b) {
  // Compares which alternative the two values hold, not what they contain.
  return a.index() == b.index();
}

bool same_for_sheets(const tasks::template_::TemplateSetting& a,
                     const tasks::template_::TemplateSetting& b) {
  // The values may differ here: two sheets can hold the same setting at different levels.
  return a.pid == b.pid && a.name == b.name && same_kind(a.value, b.value) &&
         a.reading == b.reading;
}

std::uint16_t id(const tasks::template_::TemplateSetting& setting) {
  return setting.pid;
}

const std::filesystem::path& id(const tasks::template_::SavedTemplate& saved) {
  return saved.path;
}

const std::filesystem::path& id(const stores::captures::SavedNote& saved) {
  return saved.path;
}

}  // namespace veltrix::client
