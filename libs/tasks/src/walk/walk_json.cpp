// JSON forms of the channel walk's records. None of them writes null: an
// absent optional is left out, and so are an empty `with` or `unseen` and an
// `incomplete` that is false.

#include <nlohmann/json.hpp>

#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::walk {

namespace stored = rdm::pid::text::stored;

// One value for the whole walk, where NameSource is given per channel. It is copied from the plan
// into the record, so the strings here appear both in the journal's opening line and in the filed
// document. Changing one would stop it matching files already written.
const json::Codec& json_codec(const WalkSource*) {
  static const json::Enumeration<WalkSource> e(
      "WalkSource", "Whose word a walk's channel names are.",
      {
          {WalkSource::Fixture, "fixture", "The fixture's own slot table \u2014 a reading."},
          {WalkSource::Profile, "profile",
           "The model's file in the PID library, written down from the manual."},
          {WalkSource::Footprint, "footprint", "Neither: every channel of the footprint, unnamed."},
      });
  return e;
}

// Finer than WalkSource: a walk based on the fixture's table can still have channels named by the
// standard or not named at all. A channel without a name writes "none" here instead of leaving the
// key out, since the fields that use this codec have no default and a reader expects the key.
const json::Codec& json_codec(const NameSource*) {
  static const json::Enumeration<NameSource> e(
      "NameSource", "Where one channel's name came from, so a tech knows how far to trust it.",
      {
          {NameSource::Fixture, "fixture", "The fixture's SLOT_DESCRIPTION."},
          {NameSource::Standard, "standard", "The E1.20 name for the fixture's slot ID."},
          {NameSource::Profile, "profile", "The model's file in the PID library, from the manual."},
          {NameSource::None, "none", "Nothing named it: show \"Channel N\"."},
      });
  return e;
}

// There is no value for a channel that hasn't been judged. That state is an absent verdict in
// WalkedChannel, so "skip" is a decision the tech made and must not be used to stand for an
// unfinished channel.
const json::Codec& json_codec(const Verdict*) {
  static const auto e = json::Enumeration<Verdict>("Verdict", "What the tech made of one channel.",
                                                   {
                                                       {Verdict::Pass, "pass"},
                                                       {Verdict::Fail, "fail"},
                                                       {Verdict::Skip, "skip"},
                                                   })
                            .schema_as_string_enum();
  return e;
}

// One form serves the steps of a plan, the unseen lists of marks and records, and the level in a
// view, so a change here reaches the journal and the filed walk alike. The calls after a field,
// such as defaulted and omit_when_none, belong to the field named just before them, so a new field
// must go after the whole group and not in the middle of it.
const json::Codec& json_codec(const WalkLevel*) {
  static const auto record =
      json::Record<WalkLevel>("WalkLevel", "One level a channel is shown at.")
          .field("value", &WalkLevel::value)
          .field("meaning", &WalkLevel::meaning, stored::opt_prose(),
                 "What the manual says this value does \u2014 \"Color 3 (Blue)\". The\n"
                 "profile's words, verbatim; `None` for a channel with no bands.")
          .defaulted()
          .omit_when_none();
  return record;
}

// Appears under `with` in the plan and again in the record, where record_at copies it from the
// plan. The record thus states what the plan meant to hold, not a level read back from the unit. A
// companion without a name is written as channel and value only, for example channel 1 at 255.
const json::Codec& json_codec(const HeldWith*) {
  static const auto record =
      json::Record<HeldWith>("HeldWith",
                             "A level held on another channel while one is walked, so there is "
                             "light\nfor it to act on.")
          .field("channel", &HeldWith::channel)
          .field("value", &HeldWith::value)
          .field("name", &HeldWith::name, stored::opt_prose(),
                 "That channel's name, verbatim; `None` when nothing named it.")
          .defaulted()
          .omit_when_none();
  return record;
}

// The order of steps carries meaning beyond display: the journal names a shown level by its index.
// With steps 0, 128 and 255, a journal line with step 2 means 255, and sorting the list
// differently would make a resumed walk count the wrong level as shown. steps has no omit rule, so
// a channel that is only rested keeps its empty list in the file. A rest of 0 is likewise written,
// and only an absent one is dropped, which keeps the two cases apart after reading.
const json::Codec& json_codec(const WalkChannel*) {
  static const auto record =
      json::Record<WalkChannel>("WalkChannel", "One channel of the fixture's footprint.")
          .field("channel", &WalkChannel::channel, "1 for the fixture's first slot.")
          .field("name", &WalkChannel::name,
                 "The best name there is, verbatim; `None` when nothing named it.")
          .defaulted()
          .omit_when_none()
          .field("name_source", &WalkChannel::name_source)
          .field("rest", &WalkChannel::rest,
                 "Where it sits while another channel is walked: the fixture's\n"
                 "DEFAULT_SLOT_VALUE or the profile's starting level. `None` is not\n"
                 "sent \u2014 0 on the wire, and never claimed as a rest.")
          .defaulted()
          .omit_when_none()
          .field("steps", &WalkChannel::steps,
                 "The levels it is shown at, in order. Empty for a channel that is\n"
                 "rested and not walked \u2014 a secondary slot.")
          .field("with", &WalkChannel::with,
                 "What else is held while it is walked, over the other channels'\n"
                 "rests: the light a master, a strobe or a wheel acts on.")
          .defaulted()
          .omit_when_empty()
          .field("unlit", &WalkChannel::unlit,
                 "Said while it is up when it needs light and the walk knows of none\n"
                 "to hold \u2014 \"may show nothing on its own\".")
          .defaulted()
          .omit_when_none();
  return record;
}

// The whole plan is stored in the journal's opening line, and resume takes it from there without
// building it again. A plan field with no entry here would be lost when a walk is picked up after
// a crash. Fields that plans on disk may lack need defaulted, as device_info_footprint has, or
// those journals would stop loading. The optional source fields each repeat the pair of rules
// because one field's rules don't carry over to the next.
const json::Codec& json_codec(const WalkPlan*) {
  static const auto record =
      json::Record<WalkPlan>("WalkPlan",
                             "What a walk will show: every channel of the footprint, the ones it\n"
                             "walks and the ones it only rests.")
          .field("uid", &WalkPlan::uid)
          .field("start_address", &WalkPlan::start_address,
                 "Where the report the plan was made from found the fixture: the\n"
                 "first show checks these against DEVICE_INFO and refuses on any\n"
                 "change, since the plan's channels are that personality's.")
          .field("personality", &WalkPlan::personality)
          .field("footprint", &WalkPlan::footprint,
                 "The channels walked are 1 to this: the footprint the unit places\n"
                 "its channels by, the smaller of DEVICE_INFO's and its\n"
                 "personality's own.")
          .field("device_info_footprint", &WalkPlan::device_info_footprint,
                 "DEVICE_INFO's footprint as the report read it, what the first show\n"
                 "checks against \u2014 a 5PX says 12 in CH6, which is no change from 12.\n"
                 "`None` in a plan made before it was kept, whose `footprint` was\n"
                 "DEVICE_INFO's.")
          .defaulted()
          .omit_when_none()
          .field("source", &WalkPlan::source)
          .field("profile_file", &WalkPlan::profile_file,
                 "The profile file the names came from, when they did.")
          .defaulted()
          .omit_when_none()
          .field("layout_source", &WalkPlan::layout_source,
                 "The layout's own `source` and `starts_source`, verbatim.")
          .defaulted()
          .omit_when_none()
          .field("starts_source", &WalkPlan::starts_source)
          .defaulted()
          .omit_when_none()
          .field("with_source", &WalkPlan::with_source,
                 "The layout's `with_source`, verbatim: who chose what a channel is\n"
                 "lit with.")
          .defaulted()
          .omit_when_none()
          .field("by_eye_source", &WalkPlan::by_eye_source,
                 "The layout's `by_eye_source`, verbatim: who found that a channel\n"
                 "cannot be judged by eye.")
          .defaulted()
          .omit_when_none()
          .field("channels", &WalkPlan::channels, "In channel order.")
          .field("notes", &WalkPlan::notes,
                 "Anything worth saying before the walk starts: where the names came\n"
                 "from, a profile left alone, a fixture with nothing named.");
  return record;
}

// verdict and unseen are to be read together. A missing unseen can mean that every level was seen
// or that the channel was never marked, and only the verdict tells which. For steps 0, 100 and 200
// with just 0 shown, a pass is filed with 100 and 200 under unseen; if the walk ends before a
// mark, both keys are missing. The values are copied from the marks by record_at, which doesn't
// work them out again from the levels shown.
const json::Codec& json_codec(const WalkedChannel*) {
  static const auto record =
      json::Record<WalkedChannel>("WalkedChannel", "One channel as the walk left it.")
          .field("channel", &WalkedChannel::channel)
          .field("name", &WalkedChannel::name, stored::opt_prose())
          .defaulted()
          .omit_when_none()
          .field("name_source", &WalkedChannel::name_source)
          .field("verdict", &WalkedChannel::verdict,
                 "`None`: the walk ended before the tech said.")
          .defaulted()
          .omit_when_none()
          .field("note", &WalkedChannel::note, stored::opt_note(),
                 "The tech's words \u2014 \"sticks between red and blue\". Never translated.")
          .defaulted()
          .omit_when_none()
          .field("with", &WalkedChannel::with,
                 "What was held with it, so a verdict is read as given: \"passed with\n"
                 "White up\", not \"passed on its own\".")
          .defaulted()
          .omit_when_empty()
          .field("unseen", &WalkedChannel::unseen,
                 "The levels never put up before it was marked, so a pass reads as\n"
                 "given: \"passed, 90 and 130 never shown\". Empty when every level was\n"
                 "seen, and for a channel left unmarked.")
          .defaulted()
          .omit_when_empty();
  return record;
}

// save_walk passes finished_at_unix_ms on when it files the document, and walks() reads the same
// field for its listing, so it has to be set even for a walk that was cut off. interrupted() fills
// it with the last journalled time. incomplete is written only when true and defaults when
// missing, so an ordinary finished walk has no such key. problems has no omit rule and stays in
// the document as an empty list when nothing went wrong.
const json::Codec& json_codec(const WalkRecord*) {
  static const auto record =
      json::Record<WalkRecord>("WalkRecord",
                               "A finished walk, as the bench files it under the unit\n"
                               "(`<UID>/<stamp>-walk.json`).")
          .field("uid", &WalkRecord::uid)
          .field("about_unix_ms", &WalkRecord::about_unix_ms,
                 "The `taken_at_unix_ms` of the report the walk was taken against, so\n"
                 "`history` files it under that visit; `None` for the unit in\n"
                 "general.")
          .defaulted()
          .omit_when_none()
          .field("started_at_unix_ms", &WalkRecord::started_at_unix_ms)
          .field("finished_at_unix_ms", &WalkRecord::finished_at_unix_ms)
          .field("personality", &WalkRecord::personality)
          .field("source", &WalkRecord::source)
          .field("profile_file", &WalkRecord::profile_file, stored::opt_prose())
          .defaulted()
          .omit_when_none()
          .field("channels", &WalkRecord::channels,
                 "Every channel the walk shows, in order, marked or not.")
          .field("problems", &WalkRecord::problems,
                 "What went wrong on the way: output that would not end, most of all.")
          .field("incomplete", &WalkRecord::incomplete,
                 "The walk was cut off \u2014 the process running it died \u2014 and filed\n"
                 "from its journal as it stood. `finished_at_unix_ms` is then the\n"
                 "last thing it did, not an end.")
          .defaulted()
          .omit_when_false();
  return record;
}

// step, position and count are sizes in memory and go through usize_codec, as the step in a
// journal line does. unseen follows another rule here than in a mark or a walked channel: it is
// left out when there is no list, while an empty list is still written. Code reading a view can
// therefore tell "nothing left to see" from "not stated", which the filed record doesn't
// distinguish.
const json::Codec& json_codec(const WalkView*) {
  static const auto record =
      json::Record<WalkView>("WalkView", "A level of a channel walk, now up.")
          .field("channel", &WalkView::channel)
          .field("step", &WalkView::step, json::usize_codec())
          .field("level", &WalkView::level)
          .field("position", &WalkView::position, json::usize_codec())
          .field("count", &WalkView::count, json::usize_codec())
          .field("shown", &WalkView::shown)
          .field("unseen", &WalkView::unseen)
          .defaulted()
          .omit_when_none()
          .field("hold", &WalkView::hold);
  return record;
}

}  // namespace veltrix::tasks::walk
