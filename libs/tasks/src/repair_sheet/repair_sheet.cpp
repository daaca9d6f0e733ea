// The repair sheet's JSON form and schema.

#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::tasks::repair_sheet {

// The pointer argument only picks the overload and is never read, so a null `const SheetUnit*` is
// enough to ask for this codec. The other sheet types are told apart the same way, at compile
// time, which is why each needs an overload of its own.
const json::Codec& json_codec(const SheetUnit*) {
  using T = SheetUnit;
  // Built on the first call and kept while the program runs: later calls skip the whole chain, and
  // the language guards the first build when two threads arrive together. A modifier such as
  // `omit_when_none` names no field. It applies to the `field` call just before it, so a field
  // that is moved must take its modifiers along. `serial` drops out when it has no value,
  // `serial_blank` when it is false.
  static const auto record =
      json::Record<T>("SheetUnit", "The unit, as it leaves.")
          .field("manufacturer", &T::manufacturer)
          .field("model", &T::model)
          .field("label", &T::label, "DEVICE_LABEL: what the owner calls it.")
          .field("serial", &T::serial,
                 "The manufacturer's serial, the number on the chassis a customer\n"
                 "checks the sheet against. From the closing report, or the opening\n"
                 "one where the closing report has none (`DeviceExtras`).")
          .omit_when_none()
          .field("serial_blank", &T::serial_blank,
                 "The unit's serial PID answered with nothing in it: no serial is\n"
                 "stored in this unit, which the sheet says rather than leaving the\n"
                 "customer to wonder why there is none.")
          .defaulted()
          .omit_when_false()
          .field("firmware", &T::firmware)
          .field("dmx_address", &T::dmx_address,
                 "The DMX address it leaves set to. Absent for a unit with no footprint,\n"
                 "which E1.20 (10.5.4) gives the start address 0xFFFF.")
          .field("personality", &T::personality,
                 "The personality it leaves in, in the fixture's own words where it\n"
                 "has them.");
  // This refers to the function's static, not to a local that ends here, so a caller can keep the
  // reference without copying the record.
  return record;
}

// Nothing is worked out in this codec. The counters, the sentence about them and the outstanding
// list must be settled before the struct gets here; no step of the chain picks a figure or sorts,
// so "worst first" is simply the order in which the list was filled.
const json::Codec& json_codec(const Leaving*) {
  using T = Leaving;
  // The quoted names are the JSON keys and are independent of the member names. Renaming
  // `T::device_hours` leaves the JSON as it was, while editing the literal changes what a reader
  // has to look up. The description on `device_hours` speaks for the four counters together, so
  // keep them side by side, with `lifetime` after them: its text says "above".
  static const auto record =
      json::Record<T>("Leaving", "How the unit leaves: the closing report's verdict and counters.")
          .field("rollup", &T::rollup)
          .field("device_hours", &T::device_hours,
                 "The counters, each the unit's lifetime figure where it has one\n"
                 "(`lifetime`) and what its counter said otherwise: a reset counter\n"
                 "is the wrong number to hand a customer.")
          .field("lamp_hours", &T::lamp_hours)
          .field("lamp_strikes", &T::lamp_strikes)
          .field("power_cycles", &T::power_cycles)
          .field("lifetime", &T::lifetime,
                 "A counter above that is a lifetime figure, beside a counter that was\n"
                 "reset: \"Device hours are the unit's lifetime count; its own counter,\n"
                 "reset at some point, reads 7.\" Absent for nearly every unit.")
          .defaulted()
          .omit_when_none()
          .field("outstanding", &T::outstanding,
                 "What the closing report still rates above `Ok`, worst first. Empty\n"
                 "for a unit that leaves clean.");
  return record;
}

// The mode sweep's codec carries finished sentences, not the sweep's raw data. The re-rendering
// from ids that its description mentions has to happen before the struct is filled.
const json::Codec& json_codec(const SheetSweep*) {
  using T = SheetSweep;
  // None of these three fields has a modifier, so no rule here leaves one out. A sweep that found
  // no difference still has its `differences` key, with an empty list.
  static const auto record =
      json::Record<T>("SheetSweep",
                      "One mode sweep of the repair, read for the customer: the unit checked\n"
                      "in each of its DMX modes, and what differed between them — the\n"
                      "sweep's own differences, each re-rendered from its id.")
          .field("ended_at_unix_ms", &T::ended_at_unix_ms)
          .field("summary", &T::summary,
                 "\"Checked in each of 3 DMX modes; one thing differs between them.\"")
          .field("differences", &T::differences);
  return record;
}

// The top of the sheet. Only keys and member pointers are given, with no codec named, so how a
// field is written follows from the type of its member. Changing a member's type in the struct
// therefore changes the JSON without any edit in this chain.
const json::Codec& json_codec(const RepairSheet*) {
  using T = RepairSheet;
  // `found_none` goes with an empty `found`, but the record doesn't check that pairing; the code
  // that fills the sheet has to keep it. `not_covered`, `checked`, `under_load` and `swept` are
  // `defaulted` without an omit rule, so an empty list is still written as a list. Lists described
  // as "oldest first" or "worst first" depend on the caller's order as well.
  static const auto record =
      json::Record<T>("RepairSheet", "One repair, read for the customer. See the module docs.")
          .field("uid", &T::uid)
          .field("written_at_unix_ms", &T::written_at_unix_ms)
          .field("shop", &T::shop,
                 "The shop's name and contact, as the bench has them set — printed in\n"
                 "the header, a line at a time.")
          .omit_when_none()
          .field("unit", &T::unit)
          .field("opened", &T::opened,
                 "The report the repair opened with: the first taken after the last\n"
                 "finished repair. Absent when the closing report is the only one.")
          .field("closed", &T::closed,
                 "The report the unit leaves with: the finish's closing report, or\n"
                 "the newest one when the repair was not finished.")
          .field("finished", &T::finished, "Whether Finish Repair was run on this repair.")
          .field("complaint", &T::complaint,
                 "What the customer said is wrong, each symptom read against every\n"
                 "report of this repair (`findings::symptom::read_across`); evidence in only some of\n"
                 "them says when it was seen. Empty when no complaint was recorded.")
          .field("found", &T::found, "What the opening report rated above `Ok`, worst first.")
          .field("found_none", &T::found_none,
                 "Said in place of `found` when it lists nothing: \"nothing found in\n"
                 "what the unit reports\", never that the unit is fine, or that no\n"
                 "report was taken before the work began. Absent when `found` lists\n"
                 "something.")
          .omit_when_none()
          .field("not_covered", &T::not_covered,
                 "What the report the unit leaves with could not speak to: a sensor\n"
                 "shown as the number it sent and not rated, sensors it counts that\n"
                 "gave no reading, a status queue it never gave, no sensors at all.\n"
                 "A sheet that found nothing is only as good as what the unit\n"
                 "reports, so the sheet says where that runs out. Empty when nothing\n"
                 "is missing.")
          .defaulted()
          .field("notes", &T::notes,
                 "The tech's notes from this repair, oldest first — their own words,\n"
                 "never translated. Notes that only set the complaint are left out.")
          .field("done", &T::done,
                 "What the bench did that the notes would not say: counters reset,\n"
                 "sensors recorded, firmware, mode or address changed.")
          .field("checked", &T::checked,
                 "The repair's last channel walk, read for the customer: how many\n"
                 "channels a person checked by eye and passed, then each that failed\n"
                 "with the tech's note. Empty when no walk was taken. The last one,\n"
                 "because a walk taken after the fix is how the unit leaves.")
          .defaulted()
          .field("under_load", &T::under_load,
                 "Every load run of the repair, oldest first: \"held at full for five\n"
                 "minutes, the temperature rose 6 °C, no fault appeared\" is evidence\n"
                 "worth handing back. All of them rather than the last, as a walk is:\n"
                 "a run before the fix and one after are both the story.")
          .defaulted()
          .field("swept", &T::swept,
                 "Every mode sweep of the repair, oldest first: the unit checked in\n"
                 "each of its DMX modes, and what differed between them.")
          .defaulted()
          .field("leaving", &T::leaving)
          .field("remarks", &T::remarks,
                 "What a reader should know about the sheet itself: not finished, no\n"
                 "opening report, a reset the fixture refused.");
  // The same static is returned on each call, so two callers share one record; it is const, and
  // neither can alter the other's.
  return record;
}

}  // namespace veltrix::tasks::repair_sheet
