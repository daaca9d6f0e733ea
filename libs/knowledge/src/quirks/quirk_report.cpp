// The quirks report: a unit's model-file quirks in words, IDENTIFY_DEVICE
// read the right way round, the identity note and the lifetime counters.

#include "veltrix/knowledge/quirks/quirk_report.hpp"

#include "gdtf/ascii_case.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/json/open_enumeration.hpp"
#include "veltrix/rdm/manufacturers.hpp"

namespace veltrix::knowledge::quirks {

namespace {

using profile::KnownQuirkKind;

// Equal once trimmed of White_Space, ignoring ASCII case only.
bool same_name(std::string_view a, std::string_view b) {
  // Case folding stops at ASCII: " ACME" equals "acme", but "É" and "é" stay different.
  return gdtf::equal_ignoring_ascii_case(core::utf8::trim_white_space(a),
                                         core::utf8::trim_white_space(b));
}

// The KnownQuirk of one entry; none for "fails-check", which the behaviour
// page reads.
std::optional<KnownQuirk> rendered(const profile::Quirk& quirk, const text::Locale& locale) {
  KnownQuirk out{.kind = std::string(json::text_of(quirk.kind)), .source = quirk.source};
  // This has to come before the switch, which dereferences known(). An unknown kind keeps the
  // file's spelling in both `kind` and the sentence, and contradicts nothing.
  if (!quirk.kind.is_known()) {
    out.note = text::Sentence(text::Message("quirk-unknown").arg("quirk", out.kind), locale);
    return out;
  }
  switch (*quirk.kind.known()) {
    case KnownQuirkKind::FailsCheck:
      return std::nullopt;
    case KnownQuirkKind::IdentifyInverted:
      out.note = text::Sentence(text::Message("quirk-identify-inverted"), locale);
      // Message ids of findings, not display text; they must keep matching the ids those findings
      // use, or the contradiction points at nothing.
      out.contradicts = {"identifying-now"};
      break;
    case KnownQuirkKind::FootprintStuck:
      out.note = text::Sentence(text::Message("quirk-footprint-stuck"), locale);
      out.contradicts = {"config-footprint-disagrees", "config-footprint-stuck"};
      break;
    case KnownQuirkKind::LabelIgnored:
      out.note = text::Sentence(text::Message("quirk-label-ignored"), locale);
      break;
  }
  return out;
}

}  // namespace

std::string model_name(const profile::FixtureProfile& profile, std::uint16_t model_id) {
  return profile.model ? *profile.model : "model " + findings::snapshot::hex4(model_id);
}

// Compares the model file's name for the unit with what the unit says of itself, and separately
// checks that its manufacturer ID is registered. A null profile skips the first part only.
std::optional<IdentityNote> identity_note(const rdm::DeviceIdentity& identity,
                                          const std::optional<std::string>& label,
                                          const profile::FixtureProfile* profile,
                                          const text::Locale& locale) {
  const std::uint16_t manufacturer_id = identity.uid.manufacturer_id;
  const auto registered = rdm::manufacturers::name(manufacturer_id);
  IdentityNote note{.unregistered = !registered.has_value()};
  if (profile != nullptr) {
    // A unit that gives no description counts as an empty name, so it disagrees with a file that
    // names a model.
    const std::string_view described =
        identity.model_description ? std::string_view(identity.model_description->shown) : "";
    // A file without a model name makes no claim about it and can't disagree on that half.
    const bool model_agrees = !profile->model || same_name(*profile->model, described);
    // The unit's own label is preferred to the registered name. With neither, the maker is empty
    // and a file that names one disagrees.
    const std::string_view maker = label ? std::string_view(*label) : registered.value_or("");
    const bool maker_agrees = same_name(profile->manufacturer, maker);
    // One differing half is enough, and the note then gives the file's full name. If the maker
    // matches but the file says "Spot 300" and the unit "Spot 200", the name becomes "Acme Spot
    // 300".
    if (!model_agrees || !maker_agrees) {
      std::string name(core::utf8::trim_white_space(profile->manufacturer));
      if (profile->model) name += " " + *profile->model;
      // The message needs `name` intact, so it is built before the move below.
      note.notes.emplace_back(text::Message("identity-model-file").arg("name", name), locale);
      note.model_file = std::move(name);
      // Reached only on a disagreement: a file matched on model ID 0 that agrees with the unit
      // doesn't set the flag.
      if (identity.info.model_id == 0) {
        note.placeholder_model = true;
        note.notes.emplace_back(text::Message("identity-placeholder-model"), locale);
      }
    }
  }
  if (note.unregistered) {
    note.notes.emplace_back(text::Message("identity-unregistered")
                                .arg("id", findings::snapshot::hex4(manufacturer_id))
                                .arg("labelled", label.has_value())
                                .arg("label", label.value_or("")),
                            locale);
  }
  // No information is lost here, because each path that sets a field of the note also adds a
  // sentence.
  if (note.notes.empty()) return std::nullopt;
  return note;
}

QuirkReport known_quirks(const findings::snapshot::DiagnosticSnapshot& snapshot, const ProfileLibrary& models,
                         const text::Locale& locale) {
  const std::uint16_t model_id = snapshot.identity.info.model_id;
  const Entry* entry = models.entry(snapshot.uid.manufacturer_id, model_id);
  const profile::FixtureProfile* profile = entry ? &entry->profile : nullptr;
  // A manufacturer name that came from anywhere but the fixture is not the unit's label; passing
  // none makes identity_note() fall back to the registered name.
  const std::optional<std::string> label =
      snapshot.manufacturer_source == findings::snapshot::ManufacturerSource::Fixture
          ? snapshot.manufacturer
          : std::nullopt;

  QuirkReport report{.uid = snapshot.uid};
  // Identity and lifetime are worked out before the null check, because both can have something to
  // say about a unit without a model file.
  report.identity = identity_note(snapshot.identity, label, profile, locale);
  report.lifetime = lifetime::lifetime(snapshot, profile, locale);
  if (profile == nullptr) return report;
  report.model = model_name(*profile, model_id);
  report.file = entry->file;
  for (const auto& quirk : profile->quirks) {
    auto known = rendered(quirk, locale);
    // An entry for "fails-check" renders to nothing and is skipped; the others keep the file's
    // order.
    if (!known) continue;
    report.quirks.push_back(std::move(*known));
    // The quirk itself is listed whether or not the unit answered, but the corrected reading needs
    // a flag to invert: reported true gives actual false.
    if (quirk.kind == KnownQuirkKind::IdentifyInverted && snapshot.extras.identifying) {
      const bool reported = *snapshot.extras.identifying;
      report.identify = IdentifyQuirk{
          .reported = reported,
          .actual = !reported,
          .reading = text::Sentence(text::Message("quirk-identify-reading").arg("reported", reported),
                                    locale)};
    }
  }
  return report;
}

}  // namespace veltrix::knowledge::quirks
