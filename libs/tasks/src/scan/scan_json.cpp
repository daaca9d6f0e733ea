/*
 * Describes the scan's request and report types as JSON records, pairing each field name with a
 * struct member and a line of help text. Each overload is selected by the type of an unnamed
 * pointer that is never read, and returns a function-local static built on its first call. The
 * report's record holds lists of the smaller types, whose codecs come before it.
 */
#include "veltrix/tasks/scan/scan_report.hpp"
#include "veltrix/tasks/scan/scan_request.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::tasks::scan {

// All three fields are defaulted. scan_within tests uid before all, so all has no effect when a
// unit is named. With neither set, it reads the units the store has not seen, or every chosen unit
// if there are no such units.
const json::Codec& json_codec(const ScanRequest*) {
  static const auto record =
      json::Record<ScanRequest>("ScanRequest", "What a line scan is asked to read.")
          .field("uid", &ScanRequest::uid, "Scan only this unit.")
          .defaulted()
          .field("all", &ScanRequest::all, "Scan every chosen unit, scanned before or not.")
          .defaulted()
          .field("symptoms", &ScanRequest::symptoms, "What the one unit came in for.")
          .defaulted();
  return record;
}

// Filled for read errors other than running out of time or being stopped; those two produce a
// SkippedFixture instead.
const json::Codec& json_codec(const FailedFixture*) {
  static const auto record =
      json::Record<FailedFixture>("FailedFixture",
                                  "A unit that answered discovery but could not be served.")
          .field("uid", &FailedFixture::uid, "The unit.")
          .field("universe", &FailedFixture::universe,
                 "The line's universe; absent on a widget's one line.")
          .defaulted()
          .omit_when_none()
          .field("problem", &FailedFixture::problem, "What went wrong, in words.");
  return record;
}

// Covers units passed over by choice as well as those the scan did not get to. The asked-for unit
// can appear here without having been discovered, when it is not among the chosen ones.
const json::Codec& json_codec(const SkippedFixture*) {
  static const auto record =
      json::Record<SkippedFixture>("SkippedFixture", "A unit the scan did not read.")
          .field("uid", &SkippedFixture::uid, "The unit.")
          .field("universe", &SkippedFixture::universe,
                 "The line's universe; absent on a widget's one line.")
          .defaulted()
          .omit_when_none()
          .field("reason", &SkippedFixture::reason, "Why it was not read.");
  return record;
}

// new_to_bench is also true when the scan ran without a store, since nothing can then be looked
// up. saved is defaulted but, unlike universe, not marked omit_when_none, in line with its help
// text, which promises null. It is empty both when there was no store and when saving failed.
const json::Codec& json_codec(const ScannedFixture*) {
  static const auto record =
      json::Record<ScannedFixture>("ScannedFixture", "A unit the scan read.")
          .field("uid", &ScannedFixture::uid, "The unit.")
          .field("universe", &ScannedFixture::universe,
                 "The line's universe; absent on a widget's one line.")
          .defaulted()
          .omit_when_none()
          .field("new_to_bench", &ScannedFixture::new_to_bench,
                 "True when this bench had never captured the unit before.")
          .field("saved", &ScannedFixture::saved,
                 "Where the report was saved in the captures store; null when it was not saved.")
          .defaulted()
          .field("snapshot", &ScannedFixture::snapshot, "The fresh report.")
          .field("complaint", &ScannedFixture::complaint,
                 "What the unit came in for, each symptom read against this report; empty "
                 "without a complaint.")
          .defaulted();
  return record;
}

// roster is also absent when discovery left part of the UID range unsearched, because scan_within
// then makes no comparison. listed, universe and roster are the fields left out when empty; the
// lists are not marked that way. The overall severity from worst() is computed on demand and has
// no field here.
const json::Codec& json_codec(const ScanReport*) {
  static const auto record =
      json::Record<ScanReport>("ScanReport", "What a line scan found.")
          .field("scanned_at_unix_ms", &ScanReport::scanned_at_unix_ms,
                 "When the scan, past discovery and the choice of units, began reading units.")
          .field("universe", &ScanReport::universe,
                 "The line's universe; absent on a widget's one line.")
          .defaulted()
          .omit_when_none()
          .field("listed", &ScanReport::listed,
                 "Present when the interface listed the line from its own table of devices "
                 "instead of the bench sweeping it.")
          .defaulted()
          .omit_when_none()
          .field("discovered", &ScanReport::discovered,
                 "Every UID that answered discovery, read or not.")
          .field("unresolved", &ScanReport::unresolved,
                 "UIDs discovery reached but could not settle, each with its finding.")
          .field("scanned", &ScanReport::scanned, "The units read, in the order read.")
          .field("line_findings", &ScanReport::line_findings,
                 "What is wrong between the reports, worst first.")
          .field("roster", &ScanReport::roster,
                 "This discovery against the previous one; absent on the first look at a line "
                 "or without a captures store.")
          .defaulted()
          .omit_when_none()
          .field("skipped", &ScanReport::skipped, "Units not read, each with the reason.")
          .field("failed", &ScanReport::failed,
                 "Units that answered discovery but gave no report.")
          .field("problems", &ScanReport::problems,
                 "Trouble with the scan itself rather than with a unit.");
  return record;
}

}  // namespace veltrix::tasks::scan
