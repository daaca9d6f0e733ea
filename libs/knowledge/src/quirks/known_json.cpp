// The JSON forms of what a model file says beside a behaviour page.

#include "veltrix/knowledge/quirks/known.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::quirks {

// A closed enumeration is enough, as match() in known.cpp sets these values itself and no model
// file spells them.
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

// No field has a default, since known() fills all five for each entry. `id` is not a unique key:
// when several quirks concern one check, each has its own entry under the same id, and a reader
// should group them instead of keeping the last.
const json::Codec& json_codec(const KnownCheck*) {
  // `kind` is plain text taken from json::text_of(), not the QuirkKind enumeration, so this form
  // does not check it against the known names.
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

// The shape tells three cases apart. With no matching file, only an empty `checks` list is
// written. With a file but no failure on the page, `model` and `file` join it. With at least one
// failure, `summary` is there too.
const json::Codec& json_codec(const KnownBehaviour*) {
  // `checks` may be missing on reading but has no omit rule, so it is written even when empty and
  // a reader can go through it without testing for the key. known() sets `model` and `file`
  // together, so one does not appear without the other.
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

}  // namespace veltrix::knowledge::quirks
