#include "veltrix/findings/snapshot/manufacturer_params.hpp"

#include <algorithm>
#include <array>

#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/e1_37_5/metadata_json.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {

using findings::manufacturer_pids::EnumValue;

namespace {

namespace ids = rdm::pid;
namespace meta = rdm::pid::metadata;
using rdm::pid::e1_37_5::MetadataJson;
using rdm::pid::e1_37_5::MetadataVersion;
using text::Message;

Result<MetadataVersion, rdm::pid::ParamError> decode_version(std::span<const std::uint8_t> d) {
  if (d.size() != 4) return rdm::pid::ParamError::wrong_length(4, d.size());
  return MetadataVersion{static_cast<std::uint16_t>((d[0] << 8) | d[1]),
                         static_cast<std::uint16_t>((d[2] << 8) | d[3])};
}

// A reply describing another parameter than `pid` is a mismatch.
template <class T>
Result<T, rdm::RdmError> for_pid(Result<T, rdm::RdmError> read, const rdm::Uid& uid,
                                 std::uint16_t asked, std::uint16_t pid) {
  if (read && read->pid != pid)
    return rdm::RdmError::mismatch(uid, asked, "reply describes a different PID than requested");
  return read;
}

// The member `key` when it holds a non-negative integer.
std::optional<std::uint64_t> whole(const nlohmann::json& doc, const char* key) {
  if (!doc.is_object()) return std::nullopt;
  const auto it = doc.find(key);
  if (it == doc.end()) return std::nullopt;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(it->get<std::int64_t>());
  return std::nullopt;
}

}  // namespace

Result<Metadata, rdm::RdmError> read_metadata(rdm::Controller& controller, const rdm::Uid& uid,
                                              std::uint16_t pid, bool ask_version, bool ask_json,
                                              Problems& problems) {
  const rdm::SubDevice root(controller, uid);
  const rdm::Bytes request = {static_cast<std::uint8_t>(pid >> 8), static_cast<std::uint8_t>(pid)};
  Metadata out;
  if (ask_version) {
    auto read = optional(
        for_pid(root.get_decoded<MetadataVersion>(ids::kMetadataParameterVersion, request,
                                                  &decode_version),
                uid, ids::kMetadataParameterVersion, pid),
        "METADATA_PARAMETER_VERSION " + hex4(pid), problems);
    if (!read) return std::move(read).error();
    if (*read) out.version = (*read)->version;
  }
  if (!ask_json) return out;
  const std::string what = "METADATA_JSON " + hex4(pid);
  auto read = optional(for_pid(root.get_decoded<MetadataJson>(ids::kMetadataJson, request,
                                                              &MetadataJson::decode),
                               uid, ids::kMetadataJson, pid),
                       what, problems);
  if (!read) return std::move(read).error();
  if (!*read || (*read)->json.empty()) return out;
  const std::string& text = (*read)->json;

  if (auto doc = json::parse(text); !doc) {
    problems.push(Message("problem-metadata-not-json").arg("what", what).arg("error", doc.error().message()));
  } else {
    if (auto described = whole(*doc, "pid"); described && *described != pid)
      problems.push(Message("problem-metadata-wrong-pid").arg("what", what).arg("pid", *described));
    if (auto inner = whole(*doc, "version"); inner && out.version && *inner != *out.version)
      problems.push(Message("problem-metadata-wrong-version")
                        .arg("what", what)
                        .arg("inner", *inner)
                        .arg("wire", *out.version));
    if (auto m = whole(*doc, "manufacturer_id"); m && *m != uid.manufacturer_id)
      problems.push(Message("problem-metadata-wrong-manufacturer")
                        .arg("what", what)
                        .arg("described", hex4(*m))
                        .arg("device", hex4(uid.manufacturer_id)));
    if (auto parsed = meta::Description::parse(text); parsed)
      out.description = std::move(*parsed);
    else
      problems.push(Message("problem-metadata-schema").arg("what", what).arg("error", parsed.error().message()));
  }
  out.json = rdm::pid::text::read_back_json(std::string_view(text)).into_string();
  return out;
}

ParamMetadata interpret_metadata(const meta::Description& description,
                                 const std::optional<std::span<const std::uint8_t>>& value,
                                 std::string_view what, Problems& problems) {
  for (auto& rule : description.check())
    problems.push(Message("problem-metadata-rule").arg("what", what).arg("rule", std::move(rule)));
  ParamMetadata out;
  auto layout = [&](meta::CommandKey key) {
    auto fields = description.layout(key);
    return fields ? std::move(*fields) : std::vector<meta::DecodedField>{};
  };
  if (value) {
    auto decoded = description.decode(meta::CommandKey::GetResponse, *value);
    if (decoded) {
      out.fields = std::move(decoded->fields);
      out.leftover = static_cast<std::size_t>(decoded->left_over);
      if (out.leftover != 0)
        problems.push(Message("problem-metadata-leftover").arg("what", what).arg("bytes", out.leftover));
    } else if (decoded.error().kind() != meta::MetadataError::Kind::MissingCommand) {
      problems.push(Message("problem-metadata-decode").arg("what", what).arg("error", decoded.error().message()));
      out.fields = layout(meta::CommandKey::GetResponse);
    }
  } else {
    out.fields = layout(meta::CommandKey::GetResponse);
  }
  out.name = description.display_name ? description.display_name : description.name;
  out.notes = description.notes;
  out.resources = description.resources;
  out.set_fields = layout(meta::CommandKey::SetRequest);
  return out;
}

Result<std::vector<EnumValue>, rdm::RdmError> read_enum_labels(rdm::Controller& controller,
                                                               const rdm::Uid& uid,
                                                               std::uint16_t pid,
                                                               Problems& problems) {
  const std::string what = "ENUM_LABEL " + hex4(pid);
  std::vector<EnumValue> out;
  auto first = optional(controller.enum_label(uid, pid, 0), what, problems);
  if (!first) return std::move(first).error();
  if (!*first) return out;
  const std::uint32_t highest = (*first)->max_value;
  out.push_back({(*first)->value, problems.shown(ids::kEnumLabel, (*first)->label)});
  const std::uint32_t last = std::min<std::uint32_t>(highest, kEnumLabelsRead - 1);
  for (std::uint32_t v = 1; v <= last; ++v) {
    auto next = optional(controller.enum_label(uid, pid, v), what, problems);
    if (!next) return std::move(next).error();
    if (!*next) break;
    out.push_back({(*next)->value, problems.shown(ids::kEnumLabel, (*next)->label)});
  }
  if (highest > kEnumLabelsRead - 1)
    problems.push(Message("problem-enum-labels-truncated")
                      .arg("what", what)
                      .arg("declared", std::uint64_t{highest} + 1)
                      .arg("read", kEnumLabelsRead));
  return out;
}

std::optional<std::vector<EnumValue>> described_labels(const meta::Description& description,
                                                       bool declared_enum) {
  auto layout = description.layout(meta::CommandKey::GetResponse);
  if (!layout || layout->size() != 1) return std::nullopt;
  const meta::DecodedField& field = layout->front();
  if (field.labels.empty() || !(declared_enum || field.enumerated)) return std::nullopt;
  std::vector<EnumValue> out;
  for (const auto& l : field.labels) {
    if (l.value < 0 || l.value > meta::Int128{0xFFFFFFFFu}) return std::nullopt;
    out.push_back({static_cast<std::uint32_t>(l.value), l.label});
  }
  return out;
}

bool takes_argument(std::uint16_t pid) {
  static constexpr std::array<std::uint16_t, 39> kNeedData = {
      ids::kSensorDefinition,      ids::kSensorValue,
      ids::kDmxPersonalityDescription, ids::kParameterDescription,
      ids::kSelfTestDescription,   ids::kStatusMessages,
      ids::kStatusIdDescription,   ids::kSlotDescription,
      ids::kQueuedMessage,         ids::kEnumLabel,
      ids::kNackDescription,       ids::kPackedPidSub,
      ids::kPackedPidIndex,        ids::kSensorTypeCustom,
      ids::kSensorUnitCustom,      ids::kCheckTag,
      ids::kMetadataParameterVersion, ids::kMetadataJson,
      ids::kDmxPersonalityId,      ids::kTestData,
      ids::kDeviceInfoOffstage,    ids::kLockStateDescription,
      ids::kCurveDescription,      ids::kOutputResponseTimeDescription,
      ids::kModulationFrequencyDescription, ids::kPresetStatus,
      // E1.37-7
      ids::kIdentifyEndpoint,      ids::kEndpointToUniverse,
      ids::kEndpointMode,          ids::kEndpointLabel,
      ids::kRdmTrafficEnable,      ids::kDiscoveryState,
      ids::kBackgroundDiscovery,   ids::kEndpointTiming,
      ids::kEndpointTimingDescription, ids::kEndpointResponders,
      ids::kEndpointResponderListChange, ids::kBindingControlFields,
      ids::kBackgroundQueuedStatusPolicyDescription,
  };
  return std::find(kNeedData.begin(), kNeedData.end(), pid) != kNeedData.end();
}

}  // namespace veltrix::findings::snapshot
