#pragma once
// The texts of the report's parameters part: the heading row's undescribed
// PIDs and its export and proposal buttons, the table's "Named by", type and
// value cells, the metadata button's form, and the readable summary of a
// parameter's E1.37-5 description. Pure.
//
//   named_by(param).text   // "Std", "table" or "mfr"

#include <QtCore/QString>
#include <optional>
#include <vector>

#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/findings/snapshot/param_info.hpp"

namespace veltrix::ui {

// "undescribed: 0x8001, 0x80A0" (a narrow list); none when every listed PID
// is described or named.
std::optional<QString> undescribed_text(const knowledge::export_::PidExport& pids);

// Which of the heading's two link buttons show: "Export {n} described PIDs…"
// when the export says something and can be written, "Propose…" beside it
// when it may also be published and can be proposed.
struct ExportButtons {
  std::optional<QString> export_title;
  bool propose = false;
  friend bool operator==(const ExportButtons&, const ExportButtons&) = default;
};
ExportButtons export_buttons(const std::optional<knowledge::export_::PidExport>& pids,
                             bool can_export, bool can_propose);

// Who named the parameter: "Std" (secondary) for a standard PID; for a
// manufacturer's, "table" when a PID table did, else "mfr" (both in the
// accent colour). `spoken` is what a screen reader says.
struct NamedBy {
  QString text;
  QString spoken;
  bool accent = false;
  friend bool operator==(const NamedBy&, const NamedBy&) = default;
};
NamedBy named_by(const findings::snapshot::ParamInfo& param);

// The name, or "(unmapped)".
QString parameter_name(const findings::snapshot::ParamInfo& param);
// The data type and "settable", joined with ", "; empty when neither.
QString type_text(const findings::snapshot::ParamInfo& param);

// The value: its words (the value's label, else its decoded text) and the
// raw hex after them, secondary; without words the hex alone, primary.
struct ValueCell {
  std::optional<QString> words;
  QString hex;
  friend bool operator==(const ValueCell&, const ValueCell&) = default;
};
ValueCell value_cell(const findings::snapshot::ParamInfo& param);

// The metadata column: a button titled "v{n}" (or "JSON" without a version)
// when the unit gave its description, the plain "v{n}" when it only gave a
// version, nothing otherwise.
struct MetadataForm {
  enum Kind { Nothing, Button, Text };
  Kind kind = Nothing;
  QString title;
  friend bool operator==(const MetadataForm&, const MetadataForm&) = default;
};
MetadataForm metadata_form(const findings::snapshot::ParamInfo& param);

// The interpreted description, line by line.
struct SummaryField {
  QString title;                 // display name, else name, else "?"
  std::optional<QString> value;  // the field's current value
  QString kind;
  std::optional<QString> labels;  // "0 off, 1 on"
  std::optional<QString> notes;
  friend bool operator==(const SummaryField&, const SummaryField&) = default;
};
struct MetadataSummaryLines {
  std::optional<QString> name;
  std::optional<QString> notes;
  std::vector<SummaryField> fields;
  std::optional<QString> leftover;  // "{n} bytes of the value not described"
  friend bool operator==(const MetadataSummaryLines&, const MetadataSummaryLines&) = default;
};
MetadataSummaryLines summary_lines(const findings::snapshot::ParamMetadata& metadata);

}  // namespace veltrix::ui
