// The parameters part's texts.

#include "veltrix/ui/report/parameter_cells.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "report_text.hpp"
#include "veltrix/client/knowledge/pid_export.hpp"
#include "veltrix/client/records/param_info.hpp"
#include "veltrix/ui/report/detail_rows.hpp"
#include "veltrix/ui/report/header_texts.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

using report_text::qs;
using report_text::tr;

// Turns parameter records into the texts and choices the parameters part shows: names, types,
// values, export buttons and the metadata cell's form. The functions keep no state and work only
// from their arguments, with absent optionals either passed on as absent or replaced by a fallback
// text. This overload does the passing on, handing a present string to the plain qs.
std::optional<QString> qs(const std::optional<std::string>& text) {
  return text ? std::optional<QString>(qs(*text)) : std::nullopt;
}

}  // namespace

std::optional<QString> undescribed_text(const knowledge::export_::PidExport& pids) {
  // No text at all, rather than an empty list after the colon, when each PID is described.
  if (pids.undescribed.empty()) return std::nullopt;
  QStringList hex;
  for (std::uint16_t pid : pids.undescribed) hex << hex4(pid);
  return tr("undescribed: %1").arg(narrow_list(hex));
}

ExportButtons export_buttons(const std::optional<knowledge::export_::PidExport>& pids,
                             bool can_export, bool can_propose) {
  // Nothing is offered without an export that has content and leave to export; proposing needs its
  // own permission and check on top, so it is never offered alone.
  if (!pids || client::is_empty(*pids) || !can_export) return {};
  return {tr("Export %1 described PIDs…").arg(pids->file.pids.size()),
          can_propose && client::is_proposable(*pids)};
}

NamedBy named_by(const findings::snapshot::ParamInfo& param) {
  // The name's source matters only for manufacturer-specific parameters; a standard one returns
  // before it is looked at.
  if (!param.manufacturer_specific) return {tr("Std"), tr("Standard"), false};
  if (param.name_source == findings::snapshot::ParamNameSource::Table)
    return {tr("table"), tr("A PID table"), true};
  return {tr("mfr"), tr("The fixture"), true};
}

QString parameter_name(const findings::snapshot::ParamInfo& param) {
  return param.name ? qs(*param.name) : tr("(unmapped)");
}

QString type_text(const findings::snapshot::ParamInfo& param) {
  QStringList parts;
  if (param.data_type) parts << qs(*param.data_type);
  // An unknown settable flag counts as not settable. Joining only the parts present avoids a stray
  // comma: "uint8, settable", or just "settable" when the type is absent.
  if (param.settable.value_or(false)) parts << tr("settable");
  return parts.join(QStringLiteral(", "));
}

ValueCell value_cell(const findings::snapshot::ParamInfo& param) {
  // A label for the value wins over its plain text; the hex form goes along separately, empty when
  // absent.
  return {param.value_label ? qs(param.value_label) : qs(param.value_text),
          qs(param.value_hex.value_or(std::string()))};
}

MetadataForm metadata_form(const findings::snapshot::ParamInfo& param) {
  const QString version =
      param.metadata_version ? tr("v%1").arg(*param.metadata_version) : QString();
  // The JSON decides first, since only it gives the popover a document to show. Version 3 with
  // JSON makes a button "v3", JSON alone a button "JSON", version 3 alone the text "v3", and
  // neither the default form.
  if (param.metadata_json)
    return {MetadataForm::Button, param.metadata_version ? version : tr("JSON")};
  if (param.metadata_version) return {MetadataForm::Text, version};
  return {};
}

MetadataSummaryLines summary_lines(const findings::snapshot::ParamMetadata& metadata) {
  MetadataSummaryLines lines{qs(metadata.name), qs(metadata.notes), {}, std::nullopt};
  for (const auto& field : metadata.fields) {
    SummaryField line;
    // A field without a label still gets a line, titled "?", so its value and kind aren't lost.
    line.title = qs(client::label(field)).value_or(QStringLiteral("?"));
    line.value = qs(field.text);
    line.kind = qs(field.kind);
    QStringList labels;
    // Each label pairs a value with its name, so 0 for Off and 1 for On read "0 Off, 1 On". With
    // no labels the line stays absent and the summary adds no empty row.
    for (const auto& label : field.labels)
      labels << qs(client::value_text(label)) + QLatin1Char(' ') + qs(label.label);
    if (!labels.isEmpty()) line.labels = labels.join(QStringLiteral(", "));
    line.notes = qs(field.notes);
    lines.fields.push_back(std::move(line));
  }
  // The warning appears from one leftover byte up. The count chooses between the singular and
  // plural wording and then fills %1, so 1 gives "1 byte" and 3 gives "3 bytes".
  if (metadata.leftover >= 1)
    lines.leftover = inflected(static_cast<long long>(metadata.leftover), tr("%1 byte of the value not described"),
                               tr("%1 bytes of the value not described"))
                         .arg(metadata.leftover);
  return lines;
}

}  // namespace veltrix::ui
