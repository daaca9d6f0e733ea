#pragma once
// What the parameter dump learns of a manufacturer parameter beyond its bare
// number: its E1.37-5 description (METADATA_PARAMETER_VERSION and
// METADATA_JSON), checked against the parameter, version and manufacturer
// asked and read into a ParamMetadata; the labels of an enumerated parameter
// (ENUM_LABEL, or the description's own); and which standard parameters
// cannot be asked with an empty GET. Every fault is a problem note; only a
// transport failure or a cancellation stops the read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/manufacturer_pids/enum_value.hpp"
#include "veltrix/findings/snapshot/param_metadata.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"

namespace veltrix::findings::snapshot {



// Labels read from a unit, at most.
inline constexpr std::size_t kEnumLabelsRead = 64;

struct Metadata {
  std::optional<std::string> json;          // the document as stored (read_back_json)
  std::optional<std::uint16_t> version;     // METADATA_PARAMETER_VERSION's
  std::optional<rdm::pid::metadata::Description> description;  // when it parsed
};

// Asks the root of `uid` the version (when `ask_version`) and the document
// (when `ask_json`) of the manufacturer parameter `pid`. A document that is
// not JSON, or breaks the description schema, keeps its text without a
// description; one that names another PID, version or manufacturer is noted
// and still used.
Result<Metadata, rdm::RdmError> read_metadata(rdm::Controller& controller, const rdm::Uid& uid,
                                              std::uint16_t pid, bool ask_version, bool ask_json,
                                              Problems& problems);

// The description's reading of `value` (the parameter's raw GET reply when
// one was read), with the rules it breaks, leftover bytes and decoding
// faults noted under `what`.
ParamMetadata interpret_metadata(const rdm::pid::metadata::Description& description,
                                 const std::optional<std::span<const std::uint8_t>>& value,
                                 std::string_view what, Problems& problems);

// ENUM_LABEL of `pid` from value 0 up to the highest value the unit
// declares, at most 64 labels; the first value without an answer ends the
// list.
Result<std::vector<manufacturer_pids::EnumValue>, rdm::RdmError> read_enum_labels(rdm::Controller& controller,
                                                               const rdm::Uid& uid,
                                                               std::uint16_t pid,
                                                               Problems& problems);

// The labels of a one-field GET response whose field is labelled and either
// enumerated or `declared_enum`; none when any label is outside 32 bits.
std::optional<std::vector<manufacturer_pids::EnumValue>> described_labels(
    const rdm::pid::metadata::Description& description, bool declared_enum);

// Whether a GET of the standard `pid` needs parameter data (an index, an id)
// the bench cannot know in general.
bool takes_argument(std::uint16_t pid);

}  // namespace veltrix::findings::snapshot
