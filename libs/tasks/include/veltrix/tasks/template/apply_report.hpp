#pragma once
// The records of applying a settings template: what happened to each setting
// of each unit, and the totals. JSON: every member in declaration order, an
// absent optional written as null; read back with the optional members
// absent or null.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/template/setting_value.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::template_ {

// What applying a template did to one setting of one unit.
enum class SettingOutcome : std::uint8_t {
  Matched,      // "matched": already matched, nothing sent
  Changed,      // "changed": set, and read back as the template says
  WouldChange,  // "would_change": differs, and a dry run left it alone
  Refused,      // "refused": the SET was refused; the unit keeps its value
  Unreadable,   // "unreadable": the unit would not read the setting at all
  Unverified,   // "unverified": set, but the read-back failed or differs
};

// One setting on one unit.
struct SettingChange {
  std::uint16_t pid = 0;
  std::string name;
  std::optional<SettingValue> before;  // none when it could not be read
  std::optional<text::Sentence> before_reading;
  SettingValue wanted;
  text::Sentence wanted_reading;
  std::optional<SettingValue> after;  // none when nothing was sent or the read-back failed
  std::optional<text::Sentence> after_reading;
  SettingOutcome outcome = SettingOutcome::Unreadable;
  std::optional<text::Sentence> problem;

  friend bool operator==(const SettingChange&, const SettingChange&) = default;
};

// One unit the template was applied to.
struct UnitResult {
  rdm::Uid uid;
  std::optional<std::string> label;
  std::optional<text::Sentence> skipped;  // why it was left alone; `changes` then empty
  std::vector<SettingChange> changes;
  std::size_t changed = 0;
  std::size_t refused = 0;

  friend bool operator==(const UnitResult&, const UnitResult&) = default;
};

struct ApplyReport {
  rdm::Uid source;  // the template's reference unit
  std::optional<std::string> model;
  std::optional<std::string> software_version;
  bool dry_run = false;
  std::uint64_t applied_at_unix_ms = 0;
  std::vector<UnitResult> units;
  std::size_t changed = 0;  // over every unit
  std::size_t refused = 0;  // over every unit
  std::size_t skipped = 0;  // units left alone

  friend bool operator==(const ApplyReport&, const ApplyReport&) = default;
};

const json::Codec& json_codec(const SettingOutcome*);
const json::Codec& json_codec(const SettingChange*);
const json::Codec& json_codec(const UnitResult*);
const json::Codec& json_codec(const ApplyReport*);

}  // namespace veltrix::tasks::template_
