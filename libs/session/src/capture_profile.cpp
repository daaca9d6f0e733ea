// Session: a model file captured from what a live unit says about itself.
// Only GETs to the root device; nothing is set on the unit and nothing is
// stored. The controller is held for the whole conversation.
#include <cstdio>

#include "veltrix/state/applog/install.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/knowledge/profile/capture_names.hpp"
#include "veltrix/knowledge/profile/validate_profile.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/knowledge/validate/validate.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/product/product_detail.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace profile = knowledge::profile;
namespace snap = findings::snapshot;
namespace ids = rdm::pid;

namespace {

// With upper set the text has a 0x prefix and capitals, for reading; without it the digits are
// bare and small, for file paths. The value 0x1A at 4 digits gives 0x001A or 001a.
std::string hex(std::uint32_t value, int digits, bool upper) {
  char text[16];
  std::snprintf(text, sizeof text, upper ? "0x%0*X" : "%0*x", digits, value);
  return text;
}

std::optional<std::string> shown(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

// The identifier in words; none when exactly one half is FFFF.
std::optional<std::string> personality_words(const rdm::pid::e1_37_5::PersonalityId& id) {
  // FFFF with 0001 gives none, while FFFF with FFFF and 0001 with 0002 both go on to describe().
  if ((id.major == 0xFFFF) != (id.minor == 0xFFFF)) return std::nullopt;
  return id.describe();
}

// The capture's conversation with the unit, the controller held.
Result<profile::ProfileExport, rdm::RdmError> capture(rdm::Controller& controller, const rdm::Uid& uid,
                                                      const findings::manufacturer_pids::ManufacturerPids& tables,
                                                      const text::Locale& locale, bool share) {
  const rdm::SubDevice root(controller, uid);
  // Read first because the identity, the model number and the counts of personalities and sensors
  // all depend on it. Without it there is no capture.
  auto info = root.device_info();
  if (!info) return std::move(info).error();
  auto identity = controller.identity_with(uid, *info);
  if (!identity) return std::move(identity).error();

  snap::Problems problems;
  auto supported = snap::read_supported(root, problems);
  if (!supported) return std::move(supported).error();
  // A unit that gave no list of supported parameters is asked for everything; one that gave a list
  // is spared the GETs it does not name.
  const auto listed = [&](std::uint16_t pid) { return !*supported || (*supported)->has(pid); };

  profile::FixtureProfile file;
  file.manufacturer_id = uid.manufacturer_id;
  file.model_id = info->model_id;
  file.model = shown(identity->model_description);
  file.product_category = std::string(info->product_category.name());
  file.product_category_id = info->product_category.value;
  file.software_version_id = info->software_version_id;
  file.software_version = shown(identity->software_version_label);
  // The high byte is the major number and the low byte the minor: 0x0100 becomes 1.0.
  file.protocol_version = std::to_string(info->protocol_version >> 8) + "." + std::to_string(info->protocol_version & 0xFF);
  file.sub_device_count = info->sub_device_count;
  if (*supported) file.supported_parameters = (*supported)->pids;

  if (listed(ids::kProductDetailIdList)) {
    auto details = snap::optional(root.product_detail_ids(), "PRODUCT_DETAIL_ID_LIST", problems);
    if (!details) return std::move(details).error();
    if (*details)
      for (std::uint16_t code : **details) {
        const auto name = rdm::pid::product::ProductDetail{code}.name();
        // A code without a known name is kept as its number, such as 0x00AB, so no entry of the
        // unit's list is lost.
        file.product_details.push_back(name ? std::string(*name) : hex(code, 4, true));
      }
  }

  if (listed(ids::kDmxPersonalityDescription)) {
    // Personalities are numbered from 1 and the last one is included. The counter is wider than
    // the byte sent: with a count of 255, an 8-bit counter would wrap to 0 and the loop would not
    // end.
    for (unsigned n = 1; n <= info->personality_count; ++n) {
      const auto number = static_cast<std::uint8_t>(n);
      auto described = snap::optional(root.personality_description(number),
                                      "DMX_PERSONALITY_DESCRIPTION " + std::to_string(n), problems);
      if (!described) return std::move(described).error();
      // A personality without a description is left out and the rest are still read, so the list
      // can have gaps; each entry carries its own number.
      if (!*described) continue;
      profile::PersonalityProfile personality;
      personality.number = (*described)->number;
      personality.footprint = (*described)->footprint;
      personality.name = (*described)->description.shown;
      if (listed(ids::kDmxPersonalityId)) {
        auto id = snap::optional(root.personality_id(number), "DMX_PERSONALITY_ID " + std::to_string(n), problems);
        if (!id) return std::move(id).error();
        // A missing identifier leaves only this field empty; the personality itself still goes
        // into the file.
        if (*id) personality.personality_id = personality_words(**id);
      }
      file.personalities.push_back(std::move(personality));
    }
  }

  // Sensors are numbered from 0, unlike personalities: a count of 3 asks for 0, 1 and 2. The
  // device info's count alone decides here, not the list of supported parameters.
  for (unsigned n = 0; n < info->sensor_count; ++n) {
    auto definition = snap::optional(root.sensor_definition(static_cast<std::uint8_t>(n)),
                                     "SENSOR_DEFINITION " + std::to_string(n), problems);
    if (!definition) return std::move(definition).error();
    if (*definition) file.sensors.push_back(profile::SensorProfile::from_definition(**definition));
  }

  const auto label = shown(identity->manufacturer_label);
  file.manufacturer = profile::brand(uid, label, tables);
  const std::string model_name = profile::model_name(*identity);
  // The software is named by its label, or by its number in eight digits when there is none, such
  // as 0x00000102.
  const std::string model_line =
      model_name + ", software " +
      (file.software_version ? *file.software_version : hex(info->software_version_id, 8, true));
  // With share set, the unit's UID stays out of this text, which becomes part of the file; the uid
  // of the export around it is filled in either way.
  file.source = "Captured by Veltrix " + std::string(state::applog::program_version()) +
                " from the fixture's own DEVICE_INFO / DMX_PERSONALITY_DESCRIPTION / SENSOR_DEFINITION: " +
                model_line + (share ? "" : ", unit " + uid.to_string()) + ", " +
                knowledge::export_::date(snap::unix_ms(controller));

  const auto brand_slug = profile::slug(file.manufacturer);
  std::optional<std::string> model_slug;
  if (file.model) model_slug = profile::slug(*file.model);
  // Each half falls back to its number when no slug can be had: manufacturer 1234 and model 00AB
  // give 1234/model-00ab.json.
  const std::string path = (brand_slug ? *brand_slug : hex(uid.manufacturer_id, 4, false)) + "/" +
                           (model_slug ? *model_slug : "model-" + hex(info->model_id, 4, false)) + ".json";

  profile::ProfileExport out;
  out.uid = uid;
  out.model = model_line;
  // Findings here and in the brand check are handed back with the file and do not fail the
  // capture. The file must be checked before it is moved into the export below.
  out.problems = profile::validate_profile(file, path, locale);
  if (auto warning = knowledge::validate::brand_check(uid.manufacturer_id, label, locale))
    out.warnings.push_back(std::move(*warning));
  snap::NackDescriptions descriptions;
  // Takes the collected problems over, so it has to come after the last read that can add one. It
  // is given the controller too, and an error from it fails the capture.
  auto resolved = snap::resolve(descriptions, controller, uid, std::move(problems), locale);
  if (!resolved) return std::move(resolved).error();
  out.read_problems = std::move(resolved->problems);
  out.file = std::move(file);
  out.suggested_path = path;
  return out;
}

}  // namespace

// Settings are fetched before the controller is taken, and the hold lasts until capture has
// returned. An RDM error that ended the capture is thrown from here.
profile::ProfileExport Session::capture_profile(const rdm::Uid& uid, bool share) {
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  return value_or_throw(capture(*held, uid, *tables, *locale, share));
}

}  // namespace veltrix::session
