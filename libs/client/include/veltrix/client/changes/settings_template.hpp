#pragma once
// What the template sheets read off a settings template: the key of the
// model and firmware it was read from, whether a unit is of that model and
// firmware, whether the template may be applied to a unit (never to the unit
// it was read from), when it was read, and the list identities of its
// settings and of stored templates and notes.
//
//   if (fits(t, identity)) offer_apply(identity.uid);
//   model_key(t);   // "2:66:3": manufacturer, model and software version ids in decimal

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/tasks/template/settings_template.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/pid/device_info.hpp"

namespace veltrix::client {

// The three ids in decimal, joined by ":": equal keys, same manufacturer,
// model and software version.
std::string model_key(const tasks::template_::SettingsTemplate& t);

// The unit `uid_text` (a UID as text, "MMMM:DDDDDDDD") with DEVICE_INFO `info`
// is of the template's manufacturer (its first four characters read as
// hexadecimal, either case), model and software version. False when those
// characters are not hexadecimal or the text is empty; the names are never
// compared.
bool matches_model(const tasks::template_::SettingsTemplate& t, std::string_view uid_text,
                   const rdm::pid::DeviceInfo& info);
bool matches_model(const tasks::template_::SettingsTemplate& t,
                   const rdm::DeviceIdentity& identity);

// The template may be applied: the unit matches the model and is not the
// unit the template was read from (its UID text is not the source's).
bool fits(const tasks::template_::SettingsTemplate& t, std::string_view uid_text,
          const rdm::pid::DeviceInfo& info);
bool fits(const tasks::template_::SettingsTemplate& t, const rdm::DeviceIdentity& identity);

// When the template was read, to the millisecond.
std::chrono::system_clock::time_point read_at(const tasks::template_::SettingsTemplate& t);

// Whether two setting values are of one kind. The sheets treat two values of
// one kind as the same value and show the readings beside them for what they
// are; the engine's own equality, which compares every member, decides
// whether a unit matches and is not for the sheets.
bool same_kind(const tasks::template_::SettingValue& a,
               const tasks::template_::SettingValue& b);

// Two template settings as the sheets compare them: equal parameter, name and
// reading, and values of one kind.
bool same_for_sheets(const tasks::template_::TemplateSetting& a,
                     const tasks::template_::TemplateSetting& b);

// List identities: a setting by its parameter ID, a stored template or note
// by its path.
std::uint16_t id(const tasks::template_::TemplateSetting& setting);
const std::filesystem::path& id(const tasks::template_::SavedTemplate& saved);
const std::filesystem::path& id(const stores::captures::SavedNote& saved);

}  // namespace veltrix::client
