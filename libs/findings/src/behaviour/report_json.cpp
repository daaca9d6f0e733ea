// The JSON forms of the behaviour page's records.

#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::findings::behaviour {

// The pointer only selects the overload by type and is never read, so a null of the right type is
// enough. The codec is a function-local static: it is built on the first call, and the returned
// reference stays valid after the function ends.
const json::Codec& json_codec(const Outcome*) {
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

// Each key is paired with a member pointer, so renaming a member in C++ leaves the JSON alone,
// while changing the string changes the format. Outcome has no codec named here; its own type
// leads to the enumeration above.
const json::Codec& json_codec(const BehaviourCheck*) {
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

// The defaulted and omit_when_none calls belong to model_id, the field just before them in the
// chain, so moving them would change another field. They let a page without that key be read and
// keep an empty value from being written. The three counts name their codec explicitly, unlike the
// other fields, and are stored values: nothing here recomputes them from checks, so whoever fills
// the report must keep them in step.
const json::Codec& json_codec(const BehaviourReport*) {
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

}  // namespace veltrix::findings::behaviour
