// Reading a description document: the JSON text, the cleaning of its texts,
// the fifteen keys of the description, its sub-device lists and commands.

#include <array>
#include <map>

#include "clean_strings.hpp"
#include "readers.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::rdm::pid::metadata {

using detail::Json;
using detail::Msg;
using detail::Need;
using detail::Read;

// Keys are handled before values, so the walk into the children runs on the rebuilt object.
// Numbers, booleans and null hold no text and fall to default.
void clean_strings(nlohmann::json& value) {
  switch (value.type()) {
    case Json::value_t::string: {
      auto& s = value.get_ref<std::string&>();
      auto cleaned = text::without_layout_controls(s);
      if (cleaned.changed()) s = std::move(cleaned).into_string();
      return;
    }
    case Json::value_t::array:
      for (auto& e : value) clean_strings(e);
      return;
    case Json::value_t::object: {
      auto& object = value.get_ref<Json::object_t&>();
      bool dirty = false;
      for (const auto& [k, v] : object) {
        if (text::without_layout_controls(k).changed()) {
          dirty = true;
          break;
        }
      }
      if (dirty) {
        // Entries come in byte order of their raw keys, so when two keys
        // clean to the same text the one whose raw key sorts last wins.
        Json::object_t rebuilt;
        // Map keys are const and can't be changed in place, hence the second map. With raw keys
        // "pid" and "pid" plus a control, the longer one sorts last, so its value overwrites the
        // first.
        for (auto& [k, v] : object) {
          rebuilt[std::move(text::without_layout_controls(k)).into_string()] = std::move(v);
        }
        object = std::move(rebuilt);
      }
      for (auto& [k, v] : object) clean_strings(v);
      return;
    }
    default:
      return;
  }
}

namespace {

// The lambda keeps its own copy of the reader, so it can be stored in the key table after opt has
// returned.
template <class T>
auto opt(T reader) {
  return [reader](const Json& v) { return detail::read_opt(v, reader); };
}

// The error is empty because read_subdevice drops it and reports a message of its own.
Read<SubDeviceWord> read_word(std::string_view w) {
  if (w == "root") return SubDeviceWord::Root;
  if (w == "subdevices") return SubDeviceWord::Subdevices;
  if (w == "broadcast") return SubDeviceWord::Broadcast;
  if (w == "match") return SubDeviceWord::Match;
  return err(Msg{});
}

// The range is tested on 64 bits before narrowing, or 65536 would turn into 0. The second test
// takes numbers stored as signed; a float such as 1.0 is refused.
std::optional<std::uint16_t> as_u16(const Json& v) {
  if (v.is_number_unsigned() && v.get<std::uint64_t>() <= 65535) {
    return static_cast<std::uint16_t>(v.get<std::uint64_t>());
  }
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 65535) {
    return static_cast<std::uint16_t>(v.get<std::int64_t>());
  }
  return std::nullopt;
}

// Takes four forms, tried in turn: "root", {"root": null}, a number from 0 to 65535, and an object
// with minimum and maximum. A value that doesn't fit one form falls through to the next, and one
// message covers all failures.
Read<SubDeviceSel> read_subdevice(const Json& v) {
  if (v.is_string()) {
    if (auto w = read_word(v.get_ref<const std::string&>())) return SubDeviceSel{*w};
  } else if (v.is_object() && v.size() == 1 && v.begin().value().is_null()) {
    if (auto w = read_word(v.begin().key())) return SubDeviceSel{*w};
  }
  if (auto n = as_u16(v)) return SubDeviceSel{*n};
  if (v.is_object()) {
    auto mn = v.find("minimum");
    auto mx = v.find("maximum");
    if (mn != v.end() && mx != v.end()) {
      auto a = as_u16(*mn);
      auto b = as_u16(*mx);
      if (a && b) return SubDeviceSel{SubDeviceRange{*a, *b}};
    }
  }
  return err(Msg{"data did not match any variant of untagged enum SubDeviceSel"});
}

Read<SubDeviceList> read_subdevices(const Json& v) {
  if (!v.is_array()) return err(detail::invalid_type(v, "a sequence"));
  SubDeviceList out;
  out.reserve(v.size());
  for (const auto& e : v) {
    auto r = read_subdevice(e);
    if (!r) return err(std::move(r).error());
    out.push_back(*r);
  }
  return out;
}

// Used only to list the choices in the error for an unknown name. The lookup has its own table in
// command_key.cpp, so a change to a name belongs in both.
constexpr std::array<std::string_view, 4> kCommandNames = {"get_request", "get_response",
                                                           "set_request", "set_response"};

// The JSON type picks the form. A name is stored in duplicate_of and not followed here. One object
// and an array holding just that object give the same fields and differ only in kind, Single or
// Fields.
Read<Command> read_command(const Json& v) {
  Command c;
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    auto key = command_key_from_name(s);
    if (!key) return err(detail::unknown_variant(s, kCommandNames));
    c.kind = Command::Kind::Duplicate;
    c.duplicate_of = *key;
    return c;
  }
  if (v.is_array()) {
    c.kind = Command::Kind::Fields;
    c.fields.reserve(v.size());
    for (const auto& e : v) {
      auto f = detail::read_field(e);
      if (!f) return err(std::move(f).error());
      c.fields.push_back(std::move(*f));
    }
    return c;
  }
  if (v.is_object()) {
    auto f = detail::read_field(v);
    if (!f) return err(std::move(f).error());
    c.kind = Command::Kind::Single;
    c.fields.push_back(std::move(*f));
    return c;
  }
  return err(
      Msg{"a command is a list of fields, one field, or the name of a command it duplicates"});
}

// Each row ties a JSON key to the member it fills, so a new key needs a row and a larger array.
// After an error d may be partly filled; parse then drops it.
Read<Unit> read_description(const Json& v, Description& d) {
  const std::array<detail::KeySpec, 15> keys = {{
      {"manufacturer_id", Need::Required, detail::into(d.manufacturer_id, detail::read_u16)},
      {"pid", Need::Required, detail::into(d.pid, detail::read_u16)},
      {"version", Need::Required, detail::into(d.version, detail::read_u16)},
      {"name", Need::Optional, detail::into(d.name, opt(detail::read_string))},
      {"displayName", Need::Optional, detail::into(d.display_name, opt(detail::read_string))},
      {"notes", Need::Optional, detail::into(d.notes, opt(detail::read_string))},
      {"resources", Need::List, detail::into(d.resources, detail::read_strings)},
      {"get_request_subdevice_range", Need::Optional,
       detail::into(d.get_request_subdevice_range, opt(read_subdevices))},
      {"get_request", Need::Optional, detail::into(d.get_request, opt(read_command))},
      {"get_response_subdevice_range", Need::Optional,
       detail::into(d.get_response_subdevice_range, opt(read_subdevices))},
      {"get_response", Need::Optional, detail::into(d.get_response, opt(read_command))},
      {"set_request_subdevice_range", Need::Optional,
       detail::into(d.set_request_subdevice_range, opt(read_subdevices))},
      {"set_request", Need::Optional, detail::into(d.set_request, opt(read_command))},
      {"set_response_subdevice_range", Need::Optional,
       detail::into(d.set_response_subdevice_range, opt(read_subdevices))},
      {"set_response", Need::Optional, detail::into(d.set_response, opt(read_command))},
  }};
  return detail::read_record(v, keys, "struct Description");
}

}  // namespace

// document_ is set from the start, to a JSON null, because document() and the copy constructor
// read through it without a check.
Description::Description() : document_(std::make_unique<nlohmann::json>()) {}
// Copies the JSON document too, so each object owns its own. A new member has to be added here and
// in the move assignment, or it is left behind without a compile error.
Description::Description(const Description& o)
    : manufacturer_id(o.manufacturer_id),
      pid(o.pid),
      version(o.version),
      name(o.name),
      display_name(o.display_name),
      notes(o.notes),
      resources(o.resources),
      get_request_subdevice_range(o.get_request_subdevice_range),
      get_request(o.get_request),
      get_response_subdevice_range(o.get_response_subdevice_range),
      get_response(o.get_response),
      set_request_subdevice_range(o.set_request_subdevice_range),
      set_request(o.set_request),
      set_response_subdevice_range(o.set_response_subdevice_range),
      set_response(o.set_response),
      document_(std::make_unique<nlohmann::json>(*o.document_)) {}
// Starting from a default object gives document_ something to swap: the source is left with a JSON
// null document, not a null pointer.
Description::Description(Description&& o) noexcept : Description() {
  *this = std::move(o);
}
Description& Description::operator=(const Description& o) {
  // The copy is made in full before anything is moved in, so a copy that throws leaves this object
  // as it was.
  if (this != &o) *this = Description(o);
  return *this;
}
Description& Description::operator=(Description&& o) noexcept {
  manufacturer_id = o.manufacturer_id;
  pid = o.pid;
  version = o.version;
  name = std::move(o.name);
  display_name = std::move(o.display_name);
  notes = std::move(o.notes);
  resources = std::move(o.resources);
  get_request_subdevice_range = std::move(o.get_request_subdevice_range);
  get_request = std::move(o.get_request);
  get_response_subdevice_range = std::move(o.get_response_subdevice_range);
  get_response = std::move(o.get_response);
  set_request_subdevice_range = std::move(o.set_request_subdevice_range);
  set_request = std::move(o.set_request);
  set_response_subdevice_range = std::move(o.set_response_subdevice_range);
  set_response = std::move(o.set_response);
  // A swap, where a move would leave the source with a null pointer that its document() would
  // follow.
  std::swap(document_, o.document_);
  return *this;
}
// Defined here, where nlohmann::json is a complete type, as deleting it through the unique_ptr
// requires.
Description::~Description() = default;

const nlohmann::json& Description::document() const {
  return *document_;
}

// Gives the command as it was read, so a Duplicate comes back as one, not as the command it names.
const std::optional<Command>& Description::command_at(CommandKey key) const {
  switch (key) {
    case CommandKey::GetRequest:
      return get_request;
    case CommandKey::GetResponse:
      return get_response;
    case CommandKey::SetRequest:
      return set_request;
    case CommandKey::SetResponse:
      return set_response;
  }
  // Reached only by a value outside the four enumerators.
  return get_request;
}

const std::optional<SubDeviceList>& Description::subdevice_range(CommandKey key) const {
  switch (key) {
    case CommandKey::GetRequest:
      return get_request_subdevice_range;
    case CommandKey::GetResponse:
      return get_response_subdevice_range;
    case CommandKey::SetRequest:
      return set_request_subdevice_range;
    case CommandKey::SetResponse:
      return set_response_subdevice_range;
  }
  return get_request_subdevice_range;
}

Result<Description, MetadataError> Description::parse(std::string_view text) {
  auto parsed = detail::parse_json(text);
  if (!parsed) return MetadataError::unreadable(std::move(parsed).error().text);
  Json document = std::move(*parsed);
  // Cleaning comes before reading, so a key that holds a layout control is still matched by its
  // cleaned name, and the members and the kept document have the same texts. The document is moved
  // into d last, because read_description still reads it.
  clean_strings(document);
  Description d;
  auto r = read_description(document, d);
  if (!r) return MetadataError::unreadable(std::move(r).error().text);
  *d.document_ = std::move(document);
  return d;
}

}  // namespace veltrix::rdm::pid::metadata
