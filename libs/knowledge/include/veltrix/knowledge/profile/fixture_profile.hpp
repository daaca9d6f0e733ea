#pragma once
// A model file: what one fixture model is (`FixtureProfile`), keyed by its
// ESTA manufacturer ID and DEVICE_INFO model ID. One UTF-8 JSON document per
// model, read and written only here:
//
//   auto profile = profile::read_model_file(text);   // Result<FixtureProfile, json::Error>
//   if (!profile) skip(profile.error().message());   // "... at line 3 column 7"
//   std::string doc = profile::model_file_text(*profile);
//
// Reading checks shape and types, fails as a whole at the first fault and
// keeps every text verbatim; keys it does not know are skipped (and not
// written back). Writing gives the declared key order, 16-bit ids as
// "0x" + 4 and the software version ID as "0x" + 8 upper-case hexadecimal
// digits, absent optional values left out, and `product_details`,
// `supported_parameters` and `quirks` left out when empty; `format` last,
// when there are sensors (see kModelFileFormat). The schema
// document of FixtureProfile (json::schema_document) is the one served as
// "model".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/profile/personality_profile.hpp"
#include "veltrix/knowledge/profile/quirk.hpp"
#include "veltrix/knowledge/profile/sensor_profile.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::knowledge::profile {

// The form of model file this build writes. Form 1 (files without a
// `format` key, from earlier builds) set each sensor's `records_lowest_highest`
// from bit 0 of the recorded-value support byte and `records_value` from bit
// 1, the wrong way round; form 2 reads the byte as E1.20 does. A form-1 file
// is read in the meaning it was written with: its two flags are swapped on
// reading, so that in memory they always mean what their names say, and it
// is written back in form 2. A file without sensors is written without the
// key, as before: there is nothing in it to read either way. A file of any
// other form (0, or a later build's) is refused, naming its form: what its
// flags mean is not known. Only the forms this build writes are written.
inline constexpr std::uint8_t kModelFileFormat = 2;

struct FixtureProfile {
  std::uint16_t manufacturer_id = 0;
  std::string manufacturer{};
  std::uint16_t model_id = 0;
  std::optional<std::string> model{};  // DEVICE_MODEL_DESCRIPTION
  std::string product_category{};      // Table A-5 name
  std::uint16_t product_category_id = 0;
  std::vector<std::string> product_details{};  // Table A-6 names, unlisted codes as 0xNNNN
  std::uint32_t software_version_id = 0;
  std::optional<std::string> software_version{};
  std::string protocol_version{};  // "major.minor"
  std::uint16_t sub_device_count = 0;
  std::vector<PersonalityProfile> personalities{};  // in number order
  std::vector<SensorProfile> sensors{};             // in number order
  std::vector<std::uint16_t> supported_parameters{};
  std::optional<std::string> source{};
  std::vector<Quirk> quirks{};  // only ever a curator's
  // The form the file was written in: kModelFileFormat when this build wrote
  // it. A file without the key is of form 1 (read as below).
  std::uint8_t format = kModelFileFormat;
  friend bool operator==(const FixtureProfile&, const FixtureProfile&) = default;
};

const json::Codec& json_codec(const FixtureProfile*);

// Reads one model file's text: one FixtureProfile and nothing but white
// space after it.
Result<FixtureProfile, json::Error> read_model_file(std::string_view text);
// The document text: pretty-printed with a two-space indent, ending with one
// line feed. (The compact form inside an export is json::write.)
std::string model_file_text(const FixtureProfile& profile);

}  // namespace veltrix::knowledge::profile
