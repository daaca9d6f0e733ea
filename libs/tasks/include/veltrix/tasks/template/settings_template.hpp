#pragma once
// SettingsTemplate: the writable configuration of one unit, read from a
// reference unit so that other units of the same model and firmware can be
// checked against it and made to match it. A plain value owning its texts.
//
//   if (auto why = t.fits(uid, info)) leave_alone(text::Sentence(*why, locale));
//
// JSON (the template file): the eleven members in order, absent texts as
// null, lists always written. Read back with members in any order, unknown
// ones skipped; the four texts may be absent; `manufacturer` is cleaned as
// stored prose, `model`, `software_version` and `source_label` as device
// labels of 32 bytes; a setting naming a PID no template carries fails the
// whole read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/template/setting_value.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::template_ {

// One setting of a template.
struct TemplateSetting {
  std::uint16_t pid = 0;  // one of kTemplatePids
  std::string name;       // name(pid)
  SettingValue value;
  text::Sentence reading;  // the value in words, as the reference unit described it

  friend bool operator==(const TemplateSetting&, const TemplateSetting&) = default;
};

struct SettingsTemplate {
  std::uint16_t manufacturer_id = 0;      // of the reference unit's UID
  std::uint16_t model_id = 0;             // DEVICE_INFO
  std::uint32_t software_version_id = 0;  // DEVICE_INFO
  std::optional<std::string> manufacturer;      // the brand, as a snapshot resolves it
  std::optional<std::string> model;             // DEVICE_MODEL_DESCRIPTION
  std::optional<std::string> software_version;  // SOFTWARE_VERSION_LABEL
  rdm::Uid source;                               // the reference unit
  std::optional<std::string> source_label;       // its DEVICE_LABEL when read
  std::uint64_t read_at_unix_ms = 0;
  std::vector<TemplateSetting> settings;  // in kTemplatePids order when read from a unit
  std::vector<text::Sentence> problems;   // listed settings that could not be read

  // Nothing when the template may be applied to the unit `uid` whose
  // DEVICE_INFO is `info`; otherwise why not: "template-model-differs" (another
  // manufacturer or model, said first) or "template-firmware-differs".
  std::optional<text::Message> fits(const rdm::Uid& uid, const rdm::pid::DeviceInfo& info) const;

  friend bool operator==(const SettingsTemplate&, const SettingsTemplate&) = default;
};

const json::Codec& json_codec(const TemplateSetting*);
const json::Codec& json_codec(const SettingsTemplate*);

}  // namespace veltrix::tasks::template_
