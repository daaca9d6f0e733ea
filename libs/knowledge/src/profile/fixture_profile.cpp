// The model file: its record's JSON form, reading and the document text.

#include "veltrix/knowledge/profile/fixture_profile.hpp"

#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/knowledge/profile/hex_u32.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::profile {

using findings::manufacturer_pids::hex_u16;
using findings::manufacturer_pids::hex_u16_list;

namespace {

// The sentence refusing a file of a form this build does not know.
std::string unknown_form(std::uint8_t form) {
  return "model file form " + std::to_string(form) + " is not one this build knows: it reads forms 1 to " +
         std::to_string(kModelFileFormat);
}

// Settles the file's form: a file of form 1 says in each sensor's two flags
// what bits 0 and 1 of the support byte were, under each other's names. A
// form this build does not know (0, or one of a later build) is refused: its
// flags' meaning is not known, and a file written back would still claim it.
bool settle_form(FixtureProfile& profile) {
  if (profile.format == 0 || profile.format > kModelFileFormat) return false;
  if (profile.format < kModelFileFormat) {
    for (SensorProfile& sensor : profile.sensors)
      std::swap(sensor.records_lowest_highest, sensor.records_value);
    profile.format = kModelFileFormat;
  }
  return true;
}

// The record, with every reading (text or parsed value, whole file or inside
// an export) settling the file's form.
class ModelFileRecord final : public json::Record<FixtureProfile> {
 public:
  using Record::Record;
  bool read_text(json::TextReader& in, void* value) const override {
    if (!Record::read_text(in, value)) return false;
    auto& profile = *static_cast<FixtureProfile*>(value);
    return settle_form(profile) || in.fail(json::Error::Kind::Custom, unknown_form(profile.format));
  }
  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* value) const override {
    if (!Record::read_value(in, from, value)) return false;
    auto& profile = *static_cast<FixtureProfile*>(value);
    return settle_form(profile) || in.fail(json::Error::Kind::Custom, unknown_form(profile.format));
  }
  // Written in the form this build writes, whatever the record says: form 2
  // with sensors; without them, without the key, as every build writes it
  // (there are no flags to mistake, and it reads back the same).
  void write(json::Sink& out, const void* value) const override {
    const auto& profile = *static_cast<const FixtureProfile*>(value);
    const std::uint8_t form = profile.sensors.empty() ? 1 : kModelFileFormat;
    if (profile.format == form) return Record::write(out, value);
    FixtureProfile written = profile;
    written.format = form;
    Record::write(out, &written);
  }
};

}  // namespace

const json::Codec& json_codec(const FixtureProfile*) {
  using F = FixtureProfile;
  static const ModelFileRecord record = [] {
    ModelFileRecord r("FixtureProfile", "One model, as one of its units described it.");
    r.field("manufacturer_id", &F::manufacturer_id, hex_u16(),
            "ESTA manufacturer ID — the top 16 bits of the brand's UIDs.")
        .field("manufacturer", &F::manufacturer)
        .field("model_id", &F::model_id, hex_u16(),
               "DEVICE_INFO's model ID. Manufacturer-assigned; unique within the\n"
               "brand, and together with `manufacturer_id` the key of this file.")
        .field("model", &F::model, "DEVICE_MODEL_DESCRIPTION, when the fixture has one.")
        .defaulted()
        .omit_when_none()
        .field("product_category", &F::product_category,
               "Table A-5 name of the product category, with its code.")
        .field("product_category_id", &F::product_category_id, hex_u16())
        .field("product_details", &F::product_details,
               "Table A-6 names from PRODUCT_DETAIL_ID_LIST; an unlisted code as\n"
               "`0xNNNN`.")
        .defaulted()
        .omit_when_empty()
        .field("software_version_id", &F::software_version_id, hex_u32(),
               "The firmware this was read from. Personalities and sensors can\n"
               "change between versions — a model file is only ever true of the\n"
               "firmware that said it.")
        .field("software_version", &F::software_version)
        .defaulted()
        .omit_when_none()
        .field("protocol_version", &F::protocol_version,
               "RDM protocol version as `major.minor` (`1.0` for E1.20-2010).")
        .field("sub_device_count", &F::sub_device_count)
        .field("personalities", &F::personalities,
               "Every personality the fixture has, in number order. The current one\n"
               "is deliberately not recorded: that is the unit's state, not the\n"
               "model's.")
        .field("sensors", &F::sensors,
               "Every sensor's definition, in number order — no values, for the\n"
               "same reason.")
        .field("supported_parameters", &F::supported_parameters, hex_u16_list(),
               "What the fixture listed in SUPPORTED_PARAMETERS (or its enhanced\n"
               "form), so a reader can tell whether a model has a PID without a\n"
               "unit in front of them.")
        .defaulted()
        .omit_when_empty()
        .field("source", &F::source,
               "Where this came from: the unit, its firmware, the date. Required by\n"
               "the sourcing rule, like a PID table's.")
        .defaulted()
        .omit_when_none()
        .field("quirks", &F::quirks,
               "What this model is known to get **wrong** — see [`Quirk`]. Never\n"
               "written by [`capture_profile`]: the wire cannot show a fixture\n"
               "lying, so every entry is a curator's, added from a bench\n"
               "observation with a method.")
        .defaulted()
        .omit_when_empty()
        .field("format", &F::format,
               "The form of the file: 2 reads each sensor's flags as E1.20's\n"
               "support byte has them. A file with sensors and without it is of\n"
               "form 1, from a build that had the two flags the wrong way round,\n"
               "and is read with them swapped. Any other form is refused. Written\n"
               "when the file has sensors.")
        .defaults(std::uint8_t{1})
        .omit_when_default();
    return r;
  }();
  return record;
}

Result<FixtureProfile, json::Error> read_model_file(std::string_view text) {
  return json::read<FixtureProfile>(text);
}

std::string model_file_text(const FixtureProfile& profile) {
  return json::write_pretty(profile) + "\n";
}

}  // namespace veltrix::knowledge::profile
