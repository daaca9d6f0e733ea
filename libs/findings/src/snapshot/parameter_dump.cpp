#include "veltrix/findings/snapshot/parameter_dump.hpp"

#include "veltrix/findings/snapshot/extras.hpp"
#include "veltrix/findings/snapshot/manufacturer_params.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {

using findings::manufacturer_pids::EnumValue;

namespace {

namespace ids = rdm::pid;
namespace meta = rdm::pid::metadata;

constexpr std::uint8_t kSetCommand = 0x02;  // PARAMETER_DESCRIPTION command class bit
constexpr std::uint8_t kEnumDataType = 0x12;

bool refused_for_format(const rdm::RdmError& e) {
  return e.kind() == rdm::RdmError::Kind::Nack && e.nack_reason() &&
         e.nack_reason()->code() == rdm::NackReason::Code::FormatError;
}

// The label of a value read as a 1, 2 or 4 byte big-endian number, else of
// the one decoded field the description lays the value out as.
std::optional<std::string> label_of(const std::vector<std::uint8_t>& value,
                                    const std::vector<EnumValue>& labels,
                                    const std::optional<ParamMetadata>& metadata) {
  if (value.size() == 1 || value.size() == 2 || value.size() == 4) {
    std::uint32_t n = 0;
    for (std::uint8_t b : value) n = (n << 8) | b;
    for (const auto& l : labels)
      if (l.value == n) return l.label;
  }
  if (metadata && metadata->fields.size() == 1 && metadata->fields[0].value) {
    const auto& v = *metadata->fields[0].value;
    if (const auto* i = std::get_if<meta::IntegerValue>(&v); i && i->label) return i->label;
    if (const auto* b = std::get_if<meta::BooleanValue>(&v); b && b->label) return b->label;
  }
  return std::nullopt;
}

}  // namespace

ParameterList parameter_list_of(const Supported& supported) {
  return supported.enhanced ? ParameterList::Enhanced : ParameterList::Standard;
}

Result<std::vector<ParamInfo>, rdm::RdmError> dump_parameters(
    rdm::Controller& controller, const rdm::Uid& uid, const Supported& supported,
    const manufacturer_pids::ManufacturerPids& tables, DeviceExtras& extras, Counters& counters,
    Problems& problems) {
  const rdm::SubDevice root(controller, uid);
  const bool has_enum_label = supported.has(ids::kEnumLabel);
  const bool has_version = supported.has(ids::kMetadataParameterVersion);
  const bool has_json = supported.has(ids::kMetadataJson);
  std::vector<ParamInfo> out;
  for (const std::uint16_t pid : supported.listed()) {
    ParamInfo info;
    info.pid = pid;
    info.manufacturer_specific = ids::is_manufacturer_specific(pid);
    info.support = supported.support(pid);

    std::optional<ids::config::ParameterDescription> description;
    const manufacturer_pids::PidEntry* entry = nullptr;
    std::vector<EnumValue> labels;
    if (!info.manufacturer_specific) {
      if (auto name = ids::name(pid)) {
        info.name = std::string(*name);
        info.name_source = ParamNameSource::Standard;
      }
    } else {
      auto read = optional(root.parameter_description(pid), "PARAMETER_DESCRIPTION " + hex4(pid),
                           problems);
      if (!read) return std::move(read).error();
      if (*read && !(*read)->description.shown.empty()) description = std::move(*read);
      entry = tables.lookup(uid, pid);
      if (description) {
        info.name = problems.shown(ids::kParameterDescription, description->description);
        info.name_source = ParamNameSource::Fixture;
        info.data_type = std::string(description->data_type.name());
      } else if (entry) {
        info.name = entry->name;
        info.name_source = ParamNameSource::Table;
        info.data_type = entry->data_type;
        labels = entry->labels;
      }
    }

    if (description)
      info.settable = (description->command_class & kSetCommand) != 0;
    else if (entry && entry->settable)
      info.settable = entry->settable;
    else if (info.support)
      info.settable = info.support->set;

    std::optional<std::vector<std::uint8_t>> value;
    if (!takes_argument(pid) && pid != ids::kLockPin && (!info.support || info.support->get)) {
      auto read = controller.get_sub(uid, 0, pid, {});
      if (read || !refused_for_format(read.error())) {
        auto kept = optional(std::move(read), "GET " + hex4(pid), problems);
        if (!kept) return std::move(kept).error();
        value = std::move(*kept);
      }
    }

    std::optional<meta::Description> parsed;
    if (info.manufacturer_specific) {
      auto metadata = read_metadata(controller, uid, pid, has_version, has_json, problems);
      if (!metadata) return std::move(metadata).error();
      info.metadata_version = metadata->version;
      info.metadata_json = std::move(metadata->json);
      parsed = std::move(metadata->description);
    }
    const bool declared_enum = description && description->data_type.value == kEnumDataType;
    std::optional<std::vector<EnumValue>> described;
    if (parsed) described = described_labels(*parsed, declared_enum);
    if (described) {
      labels = std::move(*described);
    } else if (declared_enum && has_enum_label) {
      auto read = read_enum_labels(controller, uid, pid, problems);
      if (!read) return std::move(read).error();
      labels = std::move(*read);
    }

    if (info.manufacturer_specific && value) {
      if (!extras.serial_number_pid && names_serial(tables, uid.manufacturer_id, pid))
        extras.set_serial(pid, rdm::pid::text::decode_unbounded_text(*value), problems);
      if (auto counter = names_total(tables, uid.manufacturer_id, pid)) {
        CounterTotal total{std::move(*counter), pid, std::nullopt};
        if (value->size() == 4)
          total.value = (std::uint32_t{(*value)[0]} << 24) | (std::uint32_t{(*value)[1]} << 16) |
                        (std::uint32_t{(*value)[2]} << 8) | std::uint32_t{(*value)[3]};
        counters.totals.push_back(std::move(total));
      }
    }

    std::optional<std::span<const std::uint8_t>> bytes;
    if (value) bytes = std::span<const std::uint8_t>(*value);
    info.value_text = text_value(info.data_type.value_or(std::string()), bytes);
    if (parsed) info.metadata = interpret_metadata(*parsed, bytes, "METADATA_JSON " + hex4(pid), problems);
    if (value) info.value_label = label_of(*value, labels, info.metadata);
    if (value) info.value_hex = hex(*value);
    info.enum_labels = std::move(labels);
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace veltrix::findings::snapshot
