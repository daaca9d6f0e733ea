// JSON forms of the records of applying a template.

#include "veltrix/tasks/template/apply_report.hpp"

#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::template_ {

namespace stored = rdm::pid::text::stored;

const json::Codec& json_codec(const SettingOutcome*) {
  using O = SettingOutcome;
  static const json::Enumeration<O> e(
      "SettingOutcome", "What applying a template did to one setting of one unit.",
      {
          {O::Matched, "matched", "Already matched; nothing sent."},
          {O::Changed, "changed", "Set, and read back as the template says."},
          {O::WouldChange, "would_change", "Differs, and a dry run left it alone."},
          {O::Refused, "refused",
           "The SET was refused (`problem` says why); the unit keeps its value."},
          {O::Unreadable, "unreadable",
           "The unit would not read the setting at all \u2014 on a same-firmware\n"
           "unit, a fault worth a look."},
          {O::Unverified, "unverified",
           "The SET was acknowledged but the read-back differs: the fixture\n"
           "took the request and did something else with it."},
      });
  return e;
}

const json::Codec& json_codec(const SettingChange*) {
  using C = SettingChange;
  static const auto record =
      json::Record<C>("SettingChange", "One setting on one unit: before, wanted, after.")
          .field("pid", &C::pid)
          .field("name", &C::name, stored::prose())
          .field("before", &C::before, "What the unit had; `None` when it could not be read.")
          .field("before_reading", &C::before_reading)
          .field("wanted", &C::wanted)
          .field("wanted_reading", &C::wanted_reading)
          .field("after", &C::after,
                 "What it reads back as after the SET; `None` when nothing was sent\n"
                 "or the read-back failed.")
          .field("after_reading", &C::after_reading)
          .field("outcome", &C::outcome)
          .field("problem", &C::problem);
  return record;
}

const json::Codec& json_codec(const UnitResult*) {
  static const auto record =
      json::Record<UnitResult>("UnitResult", "One unit the template was applied to.")
          .field("uid", &UnitResult::uid)
          .field("label", &UnitResult::label, stored::opt(rdm::pid::text::kLabelMax))
          .field("skipped", &UnitResult::skipped,
                 "Why the unit was left alone \u2014 the wrong model, other firmware, the\n"
                 "reference unit itself, or silent \u2014 with `changes` empty.")
          .field("changes", &UnitResult::changes)
          .field("changed", &UnitResult::changed, json::usize_codec())
          .field("refused", &UnitResult::refused, json::usize_codec());
  return record;
}

const json::Codec& json_codec(const ApplyReport*) {
  using R = ApplyReport;
  const std::size_t label = rdm::pid::text::kLabelMax;
  static const auto record =
      json::Record<R>("ApplyReport", "The diff per unit, and the totals.")
          .field("source", &R::source, "The template's own identity, so the report stands alone.")
          .field("model", &R::model, stored::opt(label))
          .field("software_version", &R::software_version, stored::opt(label))
          .field("dry_run", &R::dry_run)
          .field("applied_at_unix_ms", &R::applied_at_unix_ms)
          .field("units", &R::units)
          .field("changed", &R::changed, json::usize_codec(), "Settings changed, over every unit.")
          .field("refused", &R::refused, json::usize_codec(), "Settings refused, over every unit.")
          .field("skipped", &R::skipped, json::usize_codec(), "Units left alone.");
  return record;
}

}  // namespace veltrix::tasks::template_
