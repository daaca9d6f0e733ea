// The template record, whether it fits a unit, and its JSON form.

#include "veltrix/tasks/template/settings_template.hpp"

#include <cstdio>

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::template_ {

namespace stored = rdm::pid::text::stored;

namespace {

// `value` as `digits` upper-case hexadecimal digits with leading zeros.
std::string hex(std::uint32_t value, int digits) {
  char text[12];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::optional<text::Message> SettingsTemplate::fits(const rdm::Uid& uid,
                                                    const rdm::pid::DeviceInfo& info) const {
  if (uid.manufacturer_id != manufacturer_id || info.model_id != model_id) {
    return text::Message("template-model-differs")
        .arg("uid", uid.to_string())
        .arg("model", model.value_or(""))
        .arg("model_id", hex(model_id, 4))
        .arg("found_model_id", hex(info.model_id, 4));
  }
  if (info.software_version_id == software_version_id) return std::nullopt;
  return text::Message("template-firmware-differs")
      .arg("uid", uid.to_string())
      .arg("version", software_version.value_or(""))
      .arg("version_id", hex(software_version_id, 8))
      .arg("found_version_id", hex(info.software_version_id, 8));
}

const json::Codec& json_codec(const TemplateSetting*) {
  static const auto record =
      json::Record<TemplateSetting>(
          "TemplateSetting",
          "One setting of a template: the PID, its value, and the value in words\n"
          "as the reference unit described it (its own personality or curve name\n"
          "where it has one).")
          .field("pid", &TemplateSetting::pid, template_pid(),
                 "One of [`TEMPLATE_PIDS`]; a template naming any other is refused\n"
                 "when it is read back, since nothing here can read or set it.")
          .field("name", &TemplateSetting::name, stored::prose())
          .field("value", &TemplateSetting::value)
          .field("reading", &TemplateSetting::reading);
  return record;
}

const json::Codec& json_codec(const SettingsTemplate*) {
  using T = SettingsTemplate;
  const std::size_t label = rdm::pid::text::kLabelMax;
  static const auto record =
      json::Record<T>("SettingsTemplate",
                      "The writable configuration of one unit, with enough identity to refuse\n"
                      "a unit it does not fit.")
          .field("manufacturer_id", &T::manufacturer_id,
                 "ESTA manufacturer ID, from the reference unit's UID.")
          .field("model_id", &T::model_id,
                 "DEVICE_INFO's model ID and software version ID \u2014 the pair that\n"
                 "gates applying it.")
          .field("software_version_id", &T::software_version_id)
          .field("manufacturer", &T::manufacturer, stored::opt_prose(),
                 "The brand, resolved as a snapshot resolves it.")
          .defaulted()
          .field("model", &T::model, stored::opt(label),
                 "DEVICE_MODEL_DESCRIPTION and SOFTWARE_VERSION_LABEL, for a person.")
          .defaulted()
          .field("software_version", &T::software_version, stored::opt(label))
          .defaulted()
          .field("source", &T::source, "The unit it was read from, and its label at the time.")
          .field("source_label", &T::source_label, stored::opt(label))
          .defaulted()
          .field("read_at_unix_ms", &T::read_at_unix_ms)
          .field("settings", &T::settings,
                 "Personality first, since it is the setting the rest sit under.")
          .field("problems", &T::problems,
                 "Settings the reference unit listed and would not read \u2014 the\n"
                 "template is whole without them, and says so.");
  return record;
}

}  // namespace veltrix::tasks::template_
