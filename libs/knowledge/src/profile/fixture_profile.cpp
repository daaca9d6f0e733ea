// The model file: its record's JSON form, reading and the document text.

#include "veltrix/knowledge/profile/fixture_profile.hpp"

#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/knowledge/profile/hex_u32.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::profile {

using findings::manufacturer_pids::hex_u16;
using findings::manufacturer_pids::hex_u16_list;

const json::Codec& json_codec(const FixtureProfile*) {
  using F = FixtureProfile;
  static const auto record =
      json::Record<F>("FixtureProfile", "One model, as one of its units described it.")
          .field("manufacturer_id", &F::manufacturer_id, hex_u16(),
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
          .omit_when_empty();
  return record;
}

Result<FixtureProfile, json::Error> read_model_file(std::string_view text) {
  return json::read<FixtureProfile>(text);
}

std::string model_file_text(const FixtureProfile& profile) {
  return json::write_pretty(profile) + "\n";
}

}  // namespace veltrix::knowledge::profile
