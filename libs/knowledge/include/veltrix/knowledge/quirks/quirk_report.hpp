#pragma once
// QuirkReport: what is known to be wrong with the model of one unit and what
// the surfaces should say instead of the raw reading, from its model file and
// the ESTA registry. Made beside a snapshot, never folded into it; empty for
// every model the bench has no model file for.
//
//   auto models = ProfileLibrary::load(quirks::default_user_dir(), simulated);
//   auto report = quirks::known_quirks(snapshot, models, locale);

#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::quirks {

// One quirk entry of the model file, rendered.
struct KnownQuirk {
  std::string kind{};                     // as the file spells it
  text::Sentence note{};                  // what it means
  std::string source{};                   // the curator's evidence, verbatim
  std::vector<std::string> contradicts{};  // message ids of findings it contradicts

  friend bool operator==(const KnownQuirk&, const KnownQuirk&) = default;
};

// IDENTIFY_DEVICE on a model that inverts it: the flag and what it means.
struct IdentifyQuirk {
  bool reported = false;
  bool actual = false;  // the inverse of `reported`
  text::Sentence reading{};  // "quirk-identify-reading"

  friend bool operator==(const IdentifyQuirk&, const IdentifyQuirk&) = default;
};

// What the header says beside the unit's own name, never in place of it.
struct IdentityNote {
  std::optional<std::string> model_file{};  // the file's manufacturer and model, when they differ
  bool placeholder_model = false;            // matched on model ID 0x0000
  bool unregistered = false;                 // the manufacturer ID is in no registration
  std::vector<text::Sentence> notes{};       // in the order a header reads them

  friend bool operator==(const IdentityNote&, const IdentityNote&) = default;
};

struct QuirkReport {
  std::optional<rdm::Uid> uid{};
  std::optional<std::string> model{};  // only when a model file matched
  std::optional<std::string> file{};   // the entry's file, only when one matched
  std::vector<KnownQuirk> quirks{};    // every entry but "fails-check", in file order
  std::optional<IdentifyQuirk> identify{};
  std::optional<IdentityNote> identity{};
  std::optional<lifetime::Lifetime> lifetime{};

  // No quirk and no identify reading; the identity note and the lifetime
  // counters are not quirks.
  bool is_empty() const { return quirks.empty() && !identify; }

  friend bool operator==(const QuirkReport&, const QuirkReport&) = default;
};

// JSON forms, keys in field order. QuirkReport writes `uid` (null when
// absent) and `quirks` always and leaves the other fields out when absent;
// KnownQuirk and IdentifyQuirk write every key; IdentityNote leaves
// `model_file` out when absent. `contradicts`, `quirks` and `notes` read as
// empty when left out.
const json::Codec& json_codec(const KnownQuirk*);
const json::Codec& json_codec(const IdentifyQuirk*);
const json::Codec& json_codec(const IdentityNote*);
const json::Codec& json_codec(const QuirkReport*);

// The model as a model file names it, or "model 0x" and the model ID in four
// upper-case hexadecimal digits when it names none.
std::string model_name(const profile::FixtureProfile& profile, std::uint16_t model_id);

// The report of the unit a snapshot was taken from. Never fails.
QuirkReport known_quirks(const findings::snapshot::DiagnosticSnapshot& snapshot, const ProfileLibrary& models,
                         const text::Locale& locale);

// What to say beside the unit's own name: the matched model file's name where
// it is not the unit's (with the placeholder note for model ID 0x0000), and a
// manufacturer ID registered to no one. `label` is the unit's own
// MANUFACTURER_LABEL. None when there is nothing to add.
std::optional<IdentityNote> identity_note(const rdm::DeviceIdentity& identity,
                                          const std::optional<std::string>& label,
                                          const profile::FixtureProfile* profile,
                                          const text::Locale& locale);

}  // namespace veltrix::knowledge::quirks
