// JSON forms of a supported parameter, where its name came from, the named
// values of an enumerated one, its E1.37-5 description as read, and which
// list of supported parameters a unit answered.

#include "veltrix/findings/snapshot/param_info.hpp"

#include "veltrix/findings/snapshot/parameter_list.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/metadata/decoded_json.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

const json::Codec& json_codec(const ParamNameSource*) {
  static const json::Enumeration<ParamNameSource> e(
      "ParamNameSource",
      "Where a parameter's name came from. Same idea as [`SlotLabelSource`]:\n"
      "the fixture's own text outranks anything we brought along.",
      {
          {ParamNameSource::Standard, "standard", "E1.20 / E1.37 standard PID table."},
          {ParamNameSource::Fixture, "fixture",
           "The fixture's own PARAMETER_DESCRIPTION text. Most trustworthy."},
          {ParamNameSource::Table, "table",
           "A loaded manufacturer PID file — see [`ManufacturerPids`]."},
          {ParamNameSource::Unknown, "unknown", "None of the above — show the raw PID."},
      });
  return e;
}

const json::Codec& json_codec(const ParameterList*) {
  static const json::Enumeration<ParameterList> e(
      "ParameterList",
      "Which SUPPORTED_PARAMETERS a fixture answered — see\n"
      "[`DiagnosticSnapshot::parameter_list`].",
      {
          {ParameterList::Enhanced, "enhanced",
           "SUPPORTED_PARAMETERS_ENHANCED (§10.4.4), with support bits."},
          {ParameterList::Standard, "standard", "SUPPORTED_PARAMETERS (§10.4.1), names only."},
      });
  return e;
}

const json::Codec& json_codec(const ParamMetadata*) {
  using T = ParamMetadata;
  static const auto record =
      json::Record<T>("ParamMetadata",
                      "A manufacturer PID's E1.37-5 §5 description, read. What the fixture\n"
                      "says the bytes of its own private PID mean — the one place a report\n"
                      "can get \"Load Type: LED driver\" for a PID nothing else knows.")
          .field("name", &T::name, stored::opt_prose(),
                 "The manufacturer's display name for the parameter, else its name.")
          .defaulted()
          .field("notes", &T::notes, stored::opt_prose(),
                 "The manufacturer's own words about the parameter — the closest\n"
                 "thing the standard has to the plain-language hint a tech wants.")
          .defaulted()
          .field("resources", &T::resources, stored::vec_prose(),
                 "Informative URLs the description points at. Recorded, not fetched.")
          .defaulted()
          .field("fields", &T::fields,
                 "The GET response, field by field. Each carries its value and\n"
                 "rendered `text` when the PID was read; the layout alone when not.")
          .field("leftover", &T::leftover, json::usize_codec(),
                 "Bytes of the value the description did not account for. Non-zero\n"
                 "is the fixture disagreeing with its own description, and a\n"
                 "`problems` entry.")
          .defaulted()
          .field("set_fields", &T::set_fields,
                 "What a SET request takes, names and types — for the bench actions\n"
                 "that will want to build one.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const ParamInfo*) {
  using T = ParamInfo;
  static const auto record =
      json::Record<T>("ParamInfo")
          .field("pid", &T::pid)
          .field("name", &T::name, stored::opt_prose(),
                 "Standard name, the PARAMETER_DESCRIPTION text, or the manufacturer\n"
                 "table's name, in that order of preference — see `name_source`.")
          .defaulted()
          .field("name_source", &T::name_source)
          .field("manufacturer_specific", &T::manufacturer_specific)
          .field("data_type", &T::data_type, stored::opt_prose())
          .defaulted()
          .field("settable", &T::settable,
                 "From the fixture's PARAMETER_DESCRIPTION or the table for a private\n"
                 "PID, or from the enhanced list's SET bit for any PID a 2025 fixture\n"
                 "lists; `None` when neither said.")
          .field("support", &T::support,
                 "What the fixture says it can do with this PID (Table 10-1a), when\n"
                 "it answered SUPPORTED_PARAMETERS_ENHANCED. Absent on a fixture\n"
                 "that only has the 2010 list. A listed PID whose bits are all clear\n"
                 "is one the current personality doesn't use.")
          .defaulted()
          .field("value_hex", &T::value_hex, stored::opt_hex(),
                 "Raw GET result as hex, for PIDs that take no argument.")
          .defaulted()
          .field("value_text", &T::value_text, stored::opt(231),
                 "`value_hex` read as text, for a PID described as a string — its\n"
                 "printable characters, padding dropped, as every label is shown.\n"
                 "`None` for any other type, and for a string with nothing\n"
                 "printable in it; the hex beside it is the record.")
          .defaulted()
          .omit_when_none()
          .field("enum_labels", &T::enum_labels,
                 "The fixture's own name for each value, for a manufacturer PID it\n"
                 "describes as an enumeration and labels through ENUM_LABEL. Empty\n"
                 "for everything else — including a pre-2025 fixture, which can\n"
                 "only give min/max/default.")
          .defaulted()
          .field("value_label", &T::value_label, stored::opt_prose(),
                 "`value_hex` read as an index into `enum_labels`: what the current\n"
                 "setting is called, in the fixture's words. Read back as prose, as\n"
                 "`enum_labels` is.")
          .defaulted()
          .field("metadata_version", &T::metadata_version,
                 "Version of the fixture's E1.37-5 §5 metadata description of this\n"
                 "PID, for a manufacturer PID it describes that way. Equal versions\n"
                 "from two units of one brand mean identical descriptions (§5.1.3),\n"
                 "which is what makes the text below cacheable.")
          .defaulted()
          .field("metadata_json", &T::metadata_json, stored::opt_json(),
                 "The description itself: Parameter Metadata Language JSON as the\n"
                 "fixture served it through METADATA_JSON, less any layout control\n"
                 "but JSON's own whitespace (`pid::read_back_json`) — the same text a\n"
                 "saved copy reads back as. Kept whatever it says; `metadata` is the\n"
                 "same text read.")
          .defaulted()
          .field("metadata", &T::metadata,
                 "`metadata_json` read (E1.37-5 §5, Appendix B): the manufacturer's\n"
                 "name and notes for the PID, and the GET response laid out field\n"
                 "by field with the current value decoded against it. Absent when\n"
                 "there is no text or the text does not follow the schema — that is\n"
                 "a `problems` entry, and the raw JSON is still above.")
          .defaulted();
  return record;
}

}  // namespace veltrix::findings::snapshot
