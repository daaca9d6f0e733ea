// The behaviour rules a unit's model is on file as failing, beside its page.

#include "veltrix/knowledge/quirks/known.hpp"

#include <algorithm>

#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/json/open_enumeration.hpp"

namespace veltrix::knowledge::quirks {

using findings::behaviour::BehaviourCheck;
using findings::behaviour::BehaviourReport;
using findings::behaviour::Outcome;


namespace {

using profile::KnownQuirkKind;

// `note` holds a message id, not finished text. It points at a string literal, so it stays valid
// after match() returns.
struct Match {
  Agreement agreement;
  const char* note;
};

// What one quirk says of one check, or nothing when it does not concern it.
std::optional<Match> match(const profile::Quirk& quirk, const BehaviourCheck& check) {
  if (quirk.kind == KnownQuirkKind::FailsCheck) {
    if (!quirk.check || *quirk.check != check.id) return std::nullopt;
    switch (check.outcome) {
      case Outcome::Passed:
        return Match{Agreement::Disagrees, "behaviour-known-fails-passed"};
      case Outcome::Failed:
        return Match{Agreement::Agrees, "behaviour-known-fails"};
      case Outcome::Skipped:
        return Match{Agreement::Untested, "behaviour-known-fails-skipped"};
    }
  }
  // An inverted identify still stores the flag it was sent, so a pass of `identify-stored` is what
  // the file's claim predicts and counts as agreement. A failed or skipped one gets no note from
  // this quirk.
  if (quirk.kind == KnownQuirkKind::IdentifyInverted && check.id == "identify-stored" &&
      check.outcome == Outcome::Passed) {
    return Match{Agreement::Agrees, "behaviour-known-identify-inverted"};
  }
  return std::nullopt;
}

}  // namespace

// Leaves the result empty when the page has no model ID or the library has no entry for it.
KnownBehaviour known(const BehaviourReport& page, const ProfileLibrary& models,
                     const text::Locale& locale) {
  KnownBehaviour out;
  if (!page.model_id) return out;
  const quirks::Entry* entry = models.entry(page.uid.manufacturer_id, *page.model_id);
  if (entry == nullptr) return out;
  const std::string model = quirks::model_name(entry->profile, *page.model_id);
  out.model = model;
  out.file = entry->file;

  // Checks form the outer loop, which keeps the notes in page order. A check matched by two quirks
  // gets two entries.
  for (const auto& check : page.checks) {
    for (const auto& quirk : entry->profile.quirks) {
      const auto m = match(quirk, check);
      if (!m) continue;
      out.checks.push_back(KnownCheck{
          .id = check.id,
          .kind = std::string(json::text_of(quirk.kind)),
          .agreement = m->agreement,
          .note = text::Sentence(text::Message(m->note).arg("model", model), locale),
          .source = quirk.source});
    }
  }

  if (page.failed == 0) return out;
  // Counts failures that no agreeing entry covers, so a failure matched by two quirks is still
  // counted once.
  const auto fresh = static_cast<std::size_t>(
      std::count_if(page.checks.begin(), page.checks.end(), [&](const BehaviourCheck& check) {
        return check.outcome == Outcome::Failed &&
               std::none_of(out.checks.begin(), out.checks.end(), [&](const KnownCheck& k) {
                 return k.id == check.id && k.agreement == Agreement::Agrees;
               });
      }));
  // With 3 failures of which 1 is new, 2 are on file and `which` is "some". The comparison keeps
  // the unsigned subtraction from wrapping round if the page's total is below the count made here.
  const std::size_t on_file = page.failed > fresh ? page.failed - fresh : 0;
  // `failed` is above zero here, so "none" and "all" cannot both hold.
  const char* which = on_file == 0 ? "none" : fresh == 0 ? "all" : "some";
  out.summary = text::Sentence(text::Message("behaviour-known-summary")
                                   .arg("model", model)
                                   .arg("which", which)
                                   .arg("failed", static_cast<double>(page.failed))
                                   .arg("known", static_cast<double>(on_file))
                                   .arg("new", static_cast<double>(fresh)),
                               locale);
  return out;
}

}  // namespace veltrix::knowledge::quirks
