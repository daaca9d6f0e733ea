// Quirks: labels, the kind test, and their JSON forms.

#include "veltrix/knowledge/profile/quirk.hpp"

#include <algorithm>

#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::profile {

// Joins the kind's JSON name and, where one is set, the check's id: `fails-check` on
// `identify-stored` becomes "fails-check identify-stored". Check::quirks uses this text as its key
// for duplicates, so leaving the check out would make two `fails-check` entries for different
// rules look like the same quirk.
std::string Quirk::label() const {
  std::string out(json::text_of(kind));
  // Tests only that a check is set, not which kind the quirk has, so a check left on another kind
  // shows in the label too.
  if (check) {
    out += ' ';
    out += *check;
  }
  return out;
}

// Stops at the first entry of the kind and gives false for an empty list. It ignores `check`, so
// for FailsCheck a true says that some rule is on file as failing, not which one; match() in
// known.cpp compares the id for that.
bool has_kind(const std::vector<Quirk>& quirks, KnownQuirkKind kind) {
  return std::any_of(quirks.begin(), quirks.end(), [&](const Quirk& q) { return q.kind == kind; });
}

// The spellings given here are what a model file contains and what json::text_of() returns, so
// changing one breaks existing files as well as labels and messages. A new kind needs its name
// added to kKnownQuirks in validate_profile.cpp too, since that list is written out separately for
// the message on unknown kinds.
const json::Codec& json_codec(const QuirkKind*) {
  // An open enumeration lets a kind outside this list get through reading, and leaves it to
  // Check::quirks to report it. With a closed one the file would have no way to carry such a name
  // back out.
  static const json::OpenEnumeration<KnownQuirkKind> e(
      "QuirkKind",
      "The quirks this build knows how to act on.\n"
      "\n"
      "Deliberately a short list. Each entry has to be something the bench can\n"
      "*do* something about — a reading it can annotate — not a note about the\n"
      "model, which is what a manual is for.",
      {
          {KnownQuirkKind::IdentifyInverted, "identify-inverted",
           "IDENTIFY_DEVICE (§10.11.1) reads backwards: the unit shows itself\n"
           "when the flag is `0` and rests when it is `1`. Invisible on the\n"
           "wire — the flag it reports is the flag it was given — so only a\n"
           "human watching the fixture can find it, and nothing but an entry\n"
           "here can tell the bench."},
          {KnownQuirkKind::FailsCheck, "fails-check",
           "The model breaks one clause of E1.20 that the behaviour check\n"
           "tests, named by [`Quirk::check`]. Unlike an inverted identify this\n"
           "*is* visible on the wire — the check finds it every time — so the\n"
           "entry corrects nothing. What it changes is the page's sentence: a\n"
           "failure every unit of the model has is not news about this unit,\n"
           "and a check that cannot say so is one a tech learns to skip."},
          {KnownQuirkKind::FootprintStuck, "footprint-stuck",
           "DEVICE_INFO's DMX footprint (§10.5.1) does not follow the\n"
           "personality: the unit reports one number in every mode while each\n"
           "personality describes, and listens to, its own. Visible on the\n"
           "wire — `config-footprint-disagrees` finds it in every mode but the\n"
           "one where the two happen to agree — but not which number is right:\n"
           "with nothing known the smaller places the channels, which is wrong\n"
           "where the mode is the wider. The entry says the personality is the\n"
           "one to believe, larger or smaller, and changes the sentence from\n"
           "\"may be mid-mode-change\" to a fault the model is known for. A\n"
           "report keeps that it was placed so (`footprint_stuck`)."},
          {KnownQuirkKind::LabelIgnored, "label-ignored",
           "A SET of DEVICE_LABEL (§10.5.5) is dropped without a reply: the\n"
           "unit lists the PID and answers its GET, so nothing short of trying\n"
           "says it will not take a name, and the silence where E1.20 wants\n"
           "`NR_UNSUPPORTED_COMMAND_CLASS` (§6.3.4) reads as the line gone\n"
           "quiet. What the entry changes is Set Label…'s sentence, before\n"
           "sending and in place of the timeout; the SET still goes, since a\n"
           "later firmware may take it and the key is the model, not the\n"
           "firmware."},
      },
      "A kind written by a newer build than this one. Carried through\n"
      "unchanged so a round trip does not drop it, and acted on by\n"
      "nothing: a bench that cannot name a quirk must not guess at it.");
  return e;
}

// Ties the three members to their keys. Nothing here relates `check` to `kind`: a `fails-check`
// without a check, or another kind with one, still has a valid JSON form, and it is Check::quirks
// that reports the mismatch.
const json::Codec& json_codec(const Quirk*) {
  // Each modifier applies to the field named just before it, so the order of the chain matters.
  // `check` may be missing on reading and is left out on writing when unset; `kind` and `source`
  // have no such allowance.
  static const auto record =
      json::Record<Quirk>(
          "Quirk",
          "One thing a model is known to get wrong, and how that was established.\n"
          "\n"
          "This is the same subject as the rest of the model file — what a model is,\n"
          "keyed on manufacturer and model ID — so it lives here rather than in a\n"
          "fourth dataset with its own loader and precedence rules. What a fixture\n"
          "*is* and what it *lies about* are both facts about the model, and both\n"
          "are only worth anything with a source attached.\n"
          "\n"
          "A quirk is never applied to a stored reading: see [`veltrix_diagnostics::quirks`].")
          .field("kind", &Quirk::kind)
          .field("check", &Quirk::check,
                 "For [`QuirkKind::FailsCheck`], the behaviour check the model fails,\n"
                 "by its stable id (one of [`CHECKS`]). No other\n"
                 "kind carries one, and `validate-models` says so.")
          .defaulted()
          .omit_when_none()
          .field("source", &Quirk::source,
                 "How it was established: the bench, the method, the date. Required —\n"
                 "the entry bar for a quirk is a documented observation, because a\n"
                 "quirks table is otherwise where a project's own bugs go to hide.");
  return record;
}

}  // namespace veltrix::knowledge::profile
