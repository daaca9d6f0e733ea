#pragma once
// gdtf::GdtfProfile: what the bench takes from one GDTF file's
// description.xml: the fixture type's names and ids, its DMX modes with their
// footprints, and the RDM block that ties the file to what a unit reports
// (manufacturer and model ids, firmware versions, personality to mode).
//
// JSON: keys in field order; optional fields left out when absent, lists
// always written; the RDM ids as "0x" and four upper-case hex digits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::gdtf {

// One DMX personality of a firmware and the DMXMode it selects.
struct GdtfPersonality {
  std::uint8_t value = 0;
  std::string mode;  // empty when the file does not say
  friend bool operator==(const GdtfPersonality&, const GdtfPersonality&) = default;
};

// One firmware a file describes, as DEVICE_INFO reports it.
struct GdtfSoftwareVersion {
  std::uint32_t software_version_id = 0;
  std::vector<GdtfPersonality> personalities;  // ascending by value, one per value
  friend bool operator==(const GdtfSoftwareVersion&, const GdtfSoftwareVersion&) = default;
};

struct GdtfRdm {
  std::uint16_t manufacturer_id = 0;
  std::uint16_t model_id = 0;
  std::vector<GdtfSoftwareVersion> versions;  // ascending by id
  // One version whose id is 0 or 1: the maker did not say which firmware.
  bool placeholder_firmware = false;
  friend bool operator==(const GdtfRdm&, const GdtfRdm&) = default;
};

struct GdtfMode {
  std::string name;
  std::optional<std::uint16_t> footprint;  // 1..512; none when it cannot be told
  friend bool operator==(const GdtfMode&, const GdtfMode&) = default;
};

struct GdtfProfile {
  std::string file;  // the path the description was read from
  std::string name;
  std::optional<std::string> long_name;
  std::string manufacturer;
  std::optional<std::string> fixture_type_id;
  std::optional<std::string> revision;
  std::vector<GdtfMode> modes;
  std::optional<GdtfRdm> rdm;  // only with valid RDM ids
  friend bool operator==(const GdtfProfile&, const GdtfProfile&) = default;
};

const json::Codec& json_codec(const GdtfPersonality*);
const json::Codec& json_codec(const GdtfSoftwareVersion*);
const json::Codec& json_codec(const GdtfRdm*);
const json::Codec& json_codec(const GdtfMode*);
const json::Codec& json_codec(const GdtfProfile*);

}  // namespace veltrix::knowledge::gdtf
