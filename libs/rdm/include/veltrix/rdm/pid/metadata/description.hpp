#pragma once
// Description: one manufacturer parameter described in the Parameter Metadata
// Language of ANSI E1.37-5, read from the JSON text a device returns through
// METADATA_JSON (or a downloaded file). Outside input: every failure is a
// MetadataError, never a crash.
//
//   auto d = Description::parse(text);
//   if (!d) report(d.error().message());
//   auto fields = d->command(CommandKey::GetResponse);
//
// A Description is not changed after parse(); its operations only read it,
// so one description may serve any number of threads at once.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/metadata/command_key.hpp"
#include "veltrix/rdm/pid/metadata/decoded.hpp"
#include "veltrix/rdm/pid/metadata/field.hpp"
#include "veltrix/rdm/pid/metadata/metadata_error.hpp"
#include "veltrix/rdm/pid/metadata/walk.hpp"

namespace veltrix::rdm::pid::metadata {

// What one of the four command keys holds.
struct Command {
  enum class Kind : std::uint8_t {
    Duplicate,  // the same as the command `duplicate_of`
    Fields,     // the fields in `fields`, in order (none: no parameter data)
    Single,     // the one field in `fields`
  };
  Kind kind = Kind::Fields;
  CommandKey duplicate_of = CommandKey::GetRequest;
  std::vector<Field> fields;

  friend bool operator==(const Command&, const Command&) = default;
};

enum class SubDeviceWord : std::uint8_t { Root, Subdevices, Broadcast, Match };

struct SubDeviceRange {
  std::uint16_t minimum = 0;
  std::uint16_t maximum = 0;
  friend bool operator==(const SubDeviceRange&, const SubDeviceRange&) = default;
};

// One entry of a sub-device range list: a word, a number or a range.
using SubDeviceSel = std::variant<SubDeviceWord, std::uint16_t, SubDeviceRange>;
using SubDeviceList = std::vector<SubDeviceSel>;

class Description {
 public:
  std::uint16_t manufacturer_id = 0;
  std::uint16_t pid = 0;
  std::uint16_t version = 0;
  std::optional<std::string> name;
  std::optional<std::string> display_name;
  std::optional<std::string> notes;
  std::vector<std::string> resources;
  std::optional<SubDeviceList> get_request_subdevice_range;
  std::optional<Command> get_request;
  std::optional<SubDeviceList> get_response_subdevice_range;
  std::optional<Command> get_response;
  std::optional<SubDeviceList> set_request_subdevice_range;
  std::optional<Command> set_request;
  std::optional<SubDeviceList> set_response_subdevice_range;
  std::optional<Command> set_response;

  Description();
  Description(const Description&);
  Description(Description&&) noexcept;
  Description& operator=(const Description&);
  Description& operator=(Description&&) noexcept;
  ~Description();

  // Reads one description from its JSON text (UTF-8), after taking layout
  // controls out of every text of the document. Fails with Unreadable and
  // the reader's sentence at the first fault; nothing is returned in part.
  static Result<Description, MetadataError> parse(std::string_view text);

  // The whole cleaned document, against which "$ref" texts are resolved.
  const nlohmann::json& document() const;

  // The command held under `key` (absent: none).
  const std::optional<Command>& command_at(CommandKey key) const;
  const std::optional<SubDeviceList>& subdevice_range(CommandKey key) const;

  // The command's fields, following duplicated commands (copies).
  // MissingCommand or CircularRef.
  Result<std::vector<Field>, MetadataError> command(CommandKey key) const;

  // The field a "$ref" field stands for, with the referring fields' names,
  // notes and resources laid over it; any other field comes back as a copy.
  // BadRef or CircularRef.
  Result<Field, MetadataError> resolve(const Field& field) const;

  // The number of bytes every value of `field` takes, when the description
  // fixes it. `fields` is the walk's field counter. TooDeep or TooManyFields.
  Result<std::optional<std::uint64_t>, MetadataError> fixed_size_in(const Field& field,
                                                                    std::uint32_t depth,
                                                                    std::uint64_t& fields) const;
  // Whether the field's extent is known from the data before its end.
  Result<bool, MetadataError> bounded_in(const Field& field, std::uint32_t depth,
                                         std::uint64_t& fields) const;

  // Decodes the command's parameter data (big-endian) into its fields, and
  // counts the bytes left over after the last one (not an error here).
  // Fails with the first MetadataError: Short when the data runs out.
  Result<Decoded, MetadataError> decode(CommandKey key, std::span<const std::uint8_t> data) const;
  // The command's fields, with their labels, but without value and text.
  Result<std::vector<DecodedField>, MetadataError> layout(CommandKey key) const;
  // One field without value and text; labels only when asked for. TooMuchText.
  Result<DecodedField, MetadataError> blank(const Field& field, bool with_labels, Walk& walk) const;
  // One resolved field decoded from `data` at `pos` (advanced past it).
  // `last`: nothing of the command follows the field.
  Result<DecodedField, MetadataError> decode_field(const Field& field,
                                                   std::span<const std::uint8_t> data,
                                                   std::size_t& pos, bool last, std::uint32_t depth,
                                                   Walk& walk) const;

  // Every rule of E1.37-5 the description breaks, and every field that could
  // not be decoded unambiguously, as one sentence each, in the order found.
  // Never fails.
  std::vector<std::string> check() const;
  // Checks one resolved field at `place` and `depth`, appending its
  // sentences through the walk's text budget. Fails when the walk must stop.
  Status<MetadataError> check_field(const std::string& place, const Field& field,
                                    std::uint32_t depth, Walk& walk,
                                    std::vector<std::string>& problems) const;

 private:
  std::unique_ptr<nlohmann::json> document_;  // never null
};

}  // namespace veltrix::rdm::pid::metadata
