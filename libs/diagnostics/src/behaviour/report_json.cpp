// The JSON forms of the behaviour page's records and of what a model file
// says beside it.

#include "veltrix/diagnostics/behaviour/known.hpp"
#include "veltrix/diagnostics/behaviour/report.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::diagnostics::behaviour {

// The pointer parameter has no name and is never read: its type alone selects the overload, so a
// null pointer of the right type is enough. The same holds for the other codec functions here.
const json::Codec& json_codec(const Outcome*) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The lower-case words are the stored spelling and stand apart from the enumerator names:
  // renaming an enumerator leaves filed pages readable, while changing a word does not.
  static const json::Enumeration<Outcome> codec(
      "Outcome", "What a check found.",
      {
          {Outcome::Passed, "passed", "The responder did what the clause requires."},
          {Outcome::Failed, "failed", "It did not."},
          {Outcome::Skipped, "skipped",
           "The check could not be made — most often because the fixture never\n"
           "did the thing being judged. Never a mark against the unit: the\n"
           "detail says what was missing."},
      });
  return codec;
}

// Describes one row of the page. A skipped check uses the same shape as a passed or failed one,
// with its reason in the detail text, so a reader must look at the outcome before taking the
// detail as a symptom.
const json::Codec& json_codec(const BehaviourCheck*) {
  // Each field ties a JSON key to a member pointer, so renaming the member in C++ need not change
  // the key. No field is marked defaulted, unlike the later additions to the page below.
  static const auto record =
      json::Record<BehaviourCheck>("BehaviourCheck", "One clause, tested.")
          .field("id", &BehaviourCheck::id,
                 "Stable id — one of [`CHECKS`]. Compare on this, never on the text.")
          .field("section", &BehaviourCheck::section,
                 "The clause, as it is cited in the standard: `§6.2.11`.")
          .field("name", &BehaviourCheck::name, "What the clause requires, as one line.")
          .field("outcome", &BehaviourCheck::outcome)
          .field("detail", &BehaviourCheck::detail,
                 "What the responder actually did, and — for a failure — the symptom\n"
                 "a bench would see from it.");
  return record;
}

// Describes the whole page, with its rows under "checks". The three counts are stored beside the
// rows and are not worked out from them here, so code that changes a row's outcome must also bring
// the counts and the summary into line.
const json::Codec& json_codec(const BehaviourReport*) {
  // The model ID is both defaulted and omitted when none, so that pages without the key still load
  // and a page lacking the value is written without it. A field added later needs the same
  // treatment if older pages are to stay readable. The counts name their codec explicitly because
  // they are size values.
  static const auto record =
      json::Record<BehaviourReport>("BehaviourReport", "The page.")
          .field("uid", &BehaviourReport::uid)
          .field("manufacturer", &BehaviourReport::manufacturer,
                 "The brand ESTA registered for this UID's manufacturer ID, where the\n"
                 "registry has one. Not read from the fixture: this report asks no\n"
                 "identity questions, and the UID names the maker on its own.")
          .field("model_id", &BehaviourReport::model_id,
                 "The device model ID from the DEVICE_INFO the unit answered the\n"
                 "transaction check with — what [`known`] finds the model's file\n"
                 "by. `None` when that answer never came, and on a page filed before\n"
                 "it was kept.")
          .defaulted()
          .omit_when_none()
          .field("taken_at_unix_ms", &BehaviourReport::taken_at_unix_ms)
          .field("checks", &BehaviourReport::checks)
          .field("passed", &BehaviourReport::passed, json::usize_codec())
          .field("failed", &BehaviourReport::failed, json::usize_codec())
          .field("skipped", &BehaviourReport::skipped, json::usize_codec())
          .field("summary", &BehaviourReport::summary,
                 "The headline: how many clauses this unit follows, and whether the\n"
                 "ones it does not are worth doing anything about.");
  return record;
}

// Compares two sources, the model file and this unit's outcome, and is not itself a pass or a
// fail. For a `fails-check` claim, a unit that fails the rule agrees, one that passes disagrees,
// and one whose check was skipped is untested.
const json::Codec& json_codec(const Agreement*) {
  static const json::Enumeration<Agreement> codec(
      "Agreement", "How the unit's outcome stands to what its model file says the model does.",
      {
          {Agreement::Agrees, "agrees", "The unit does what the file says the model does."},
          {Agreement::Disagrees, "disagrees",
           "The file says the model breaks the rule, and this unit follows it."},
          {Agreement::Untested, "untested", "This unit could not be tested on the rule here."},
      });
  return codec;
}

// Links a claim in the model file to a row of the page through the shared rule id. The kind and
// the source keep the file's own wording, whereas the note is the line written about this unit.
const json::Codec& json_codec(const KnownCheck*) {
  static const auto record =
      json::Record<KnownCheck>("KnownCheck",
                               "A check of the page that the model file has something to say about.")
          .field("id", &KnownCheck::id, "The rule id of the check it concerns — one of [`CHECKS`].")
          .field("kind", &KnownCheck::kind,
                 "The quirk kind as the file spells it: `fails-check` or\n"
                 "`identify-inverted`.")
          .field("agreement", &KnownCheck::agreement)
          .field("note", &KnownCheck::note,
                 "What the file's claim means for this unit's outcome, as one line.")
          .field("source", &KnownCheck::source,
                 "The curator's evidence, verbatim from the file — never translated.");
  return record;
}

// Holds the model file's side apart from the page, so the two can be shown together without the
// file altering a result. No model and no file means that nothing matched, which differs from a
// matched file with an empty list of checks.
const json::Codec& json_codec(const KnownBehaviour*) {
  // All four fields are defaulted. The optional ones also vanish from the output when they hold
  // nothing; the list of checks has no such mark, since an empty list is a value of its own.
  static const auto record =
      json::Record<KnownBehaviour>(
          "KnownBehaviour",
          "What the model file says the model is known to fail, beside the page.\n"
          "Read off the file, never off the wire: it never changes an outcome.")
          .field("model", &KnownBehaviour::model,
                 "The model as its model file names it, or `model 0x` and the model\n"
                 "ID when the file names none. `None` when no file matched.")
          .defaulted()
          .omit_when_none()
          .field("file", &KnownBehaviour::file,
                 "The model file inside the library directory, so that a claim that a\n"
                 "fixture breaks a rule is traceable to a file. `None` when no file\n"
                 "matched.")
          .defaulted()
          .omit_when_none()
          .field("checks", &KnownBehaviour::checks,
                 "The checks the file has something to say about, in page order, and\n"
                 "within one check in the file's quirk order.")
          .defaulted()
          .field("summary", &KnownBehaviour::summary,
                 "How the page's failures stand to the file: all, some or none of them\n"
                 "on file for the model. `None` when the page has no failure or no\n"
                 "file matched.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::diagnostics::behaviour
