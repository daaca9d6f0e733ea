// JSON forms of a GDTF file as read and of a folder's library.

#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/gdtf/profile.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::gdtf {

// Form of the innermost level of the RDM block: a GdtfRdm holds versions, and each version holds
// these personalities.
const json::Codec& json_codec(const GdtfPersonality*) {
  // Unlike the optional fields elsewhere, mode has no omit_when_none(): a personality without a
  // mode name is shown by an empty string, so readers must test for empty text and not for a
  // missing key.
  static const auto record =
      json::Record<GdtfPersonality>("GdtfPersonality", "One DMX personality of a firmware.")
          .field("value", &GdtfPersonality::value, "The personality number.")
          .field("mode", &GdtfPersonality::mode,
                 "The DMX mode the personality selects; empty when the file does not say.");
  return record;
}

const json::Codec& json_codec(const GdtfSoftwareVersion*) {
  // The ascending order is a promise about the data, kept by whoever fills the vector. Nothing in
  // this codec sorts or checks it, so code that builds a GdtfSoftwareVersion by hand must order
  // the personalities itself.
  static const auto record =
      json::Record<GdtfSoftwareVersion>("GdtfSoftwareVersion", "One firmware a GDTF file describes.")
          .field("software_version_id", &GdtfSoftwareVersion::software_version_id,
                 "The software version id as DEVICE_INFO reports it.")
          .field("personalities", &GdtfSoftwareVersion::personalities,
                 "Its personalities, ascending by value.");
  return record;
}

const json::Codec& json_codec(const GdtfRdm*) {
  // Both ids use the hex_u16 codec, the same one GdtfMatch uses, so an id in a library listing can
  // be compared directly with one in a report. placeholder_firmware is true for a block whose
  // single version is 0x1, and false for the simulated MAC Aura, whose single version is
  // 0x00010800.
  static const auto record =
      json::Record<GdtfRdm>("GdtfRdm", "The RDM block of a GDTF file.")
          .field("manufacturer_id", &GdtfRdm::manufacturer_id, findings::manufacturer_pids::hex_u16(),
                 "The ESTA manufacturer id.")
          .field("model_id", &GdtfRdm::model_id, findings::manufacturer_pids::hex_u16(),
                 "The device model id.")
          .field("versions", &GdtfRdm::versions, "The firmware versions, ascending by id.")
          .field("placeholder_firmware", &GdtfRdm::placeholder_firmware,
                 "One version whose id is 0 or 1: the maker did not say which firmware.");
  return record;
}

const json::Codec& json_codec(const GdtfMode*) {
  // An absent footprint means unknown, which differs from a width of zero. The 1 to 512 range is
  // stated in the description but not enforced here. For the sample mode "Standard", whose last
  // channel has Offset "24,25", the value is 25.
  static const auto record =
      json::Record<GdtfMode>("GdtfMode", "One DMX mode of a GDTF file.")
          .field("name", &GdtfMode::name, "The mode's name.")
          .field("footprint", &GdtfMode::footprint,
                 "DMX slots the mode occupies, 1 to 512; absent when it cannot be told.")
          .omit_when_none();
  return record;
}

const json::Codec& json_codec(const GdtfProfile*) {
  // The modes list and the rdm block are linked by name only: a personality's mode text refers to
  // the name of an entry in modes. When rdm is absent, the file can still describe modes, but it
  // maps no personality number to them.
  static const auto record =
      json::Record<GdtfProfile>("GdtfProfile", "One GDTF file as read.")
          .field("file", &GdtfProfile::file, "The file's path.")
          .field("name", &GdtfProfile::name, "The fixture type's name.")
          .field("long_name", &GdtfProfile::long_name, "Its long name, when it differs.")
          .omit_when_none()
          .field("manufacturer", &GdtfProfile::manufacturer, "The manufacturer as the file names it.")
          .field("fixture_type_id", &GdtfProfile::fixture_type_id, "The FixtureTypeID.")
          .omit_when_none()
          .field("revision", &GdtfProfile::revision, "The revision text.")
          .omit_when_none()
          .field("modes", &GdtfProfile::modes, "The DMX modes, in document order.")
          .field("rdm", &GdtfProfile::rdm, "The RDM block, when it carries valid ids.")
          .omit_when_none();
  return record;
}

const json::Codec& json_codec(const GdtfLibrary*) {
  // Only dir is optional. The four lists are kept apart so that a file missing from profiles can
  // be looked up: problems tells what failed, not_for_this_bench names samples that were left out,
  // and ignored names files of other kinds.
  static const auto record =
      json::Record<GdtfLibrary>("GdtfLibrary", "The GDTF files of one folder as loaded.")
          .field("dir", &GdtfLibrary::dir, "The folder that was loaded.")
          .omit_when_none()
          .field("profiles", &GdtfLibrary::profiles, "The files read, in the folder's order.")
          .field("problems", &GdtfLibrary::problems, "What went wrong, in the order met.")
          .field("not_for_this_bench", &GdtfLibrary::not_for_this_bench,
                 "Simulator samples left out off the simulated line.")
          .field("ignored", &GdtfLibrary::ignored, "The folder's other visible files.");
  return record;
}

}  // namespace veltrix::knowledge::gdtf
