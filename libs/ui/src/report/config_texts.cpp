// The DMX configuration's texts.

#include "veltrix/ui/report/config_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "report_text.hpp"
#include "veltrix/client/records/dmx_config.hpp"
#include "veltrix/client/records/slot_reading.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

using report_text::qs;
using report_text::tr;

// The result points into match.findings, so it is valid only while match lives and its findings
// are not changed. Null means that no finding has the id.
const findings::assess::Finding* first_with_id(const knowledge::gdtf::GdtfMatch& match,
                                                  std::string_view id) {
  for (const auto& finding : match.findings)
    if (finding.id == id) return &finding;
  return nullptr;
}

}  // namespace

// Shows the footprint used for placing, and adds the other figure only when
// device_info_disagrees() returns one: 16 against 14 gives "16 ch (DEVICE_INFO says 14)".
QString footprint_text(const findings::snapshot::DmxConfig& config) {
  const int placing = config.placing_footprint();
  if (const auto device_info = client::device_info_disagrees(config))
    return tr("%1 ch (DEVICE_INFO says %2)").arg(placing).arg(*device_info);
  return tr("%1 ch").arg(placing);
}

std::vector<ConfigField> config_fields(const findings::snapshot::DmxConfig& config) {
  std::vector<ConfigField> fields;
  // 0xFFFF is RDM's value for a device that has no start address, so it is not written as the
  // number 65535.
  fields.push_back({tr("Address"), config.start_address == 0xFFFF
                                       ? tr("n/a")
                                       : QString::number(config.start_address)});
  // A count of zero gives no personality field. Otherwise personality 2 of 5 named Extended reads
  // "2/5 Extended", or just "2/5" without a name.
  if (config.personality_count >= 1) {
    QString personality =
        QStringLiteral("%1/%2").arg(int{config.personality}).arg(int{config.personality_count});
    if (config.personality_name) personality += QLatin1Char(' ') + qs(*config.personality_name);
    fields.push_back({tr("Personality"), personality});
  }
  if (config.personality_id) fields.push_back({tr("Personality ID"), qs(*config.personality_id)});
  fields.push_back({tr("Footprint"), footprint_text(config)});
  return fields;
}

// Gives the caption that limits a named mode. A mode found by width uses only its own finding and
// never falls back to the approximate case; without that finding there is no caption.
std::optional<QString> qualifier(const knowledge::gdtf::GdtfMatch& match) {
  if (match.mode_source == knowledge::gdtf::ModeSource::Width) {
    if (const auto* by_width = first_with_id(match, "gdtf-mode-by-width"))
      return qs(by_width->text);
    return std::nullopt;
  }
  if (match.approximate && !match.findings.empty()) return qs(match.findings.front().text);
  return std::nullopt;
}

// Chooses between a known mode, a list of candidates and the plain text of the first finding, in
// that order. Without findings there is no line even if a mode is set, since the severity is taken
// from the first finding.
std::optional<DeskModeLine> desk_mode(const knowledge::gdtf::GdtfMatch& match) {
  if (match.findings.empty()) return std::nullopt;
  const auto& first = match.findings.front();
  DeskModeLine line;
  line.severity = first.severity;
  if (match.mode) {
    // Escaped before it goes between the tags, so a mode named "A<B" is shown as written and not
    // read as markup.
    const QString mode = qs(*match.mode).toHtmlEscaped();
    line.headline = match.mode_source == knowledge::gdtf::ModeSource::Width
                        ? tr("On a console this is probably <b>%1</b>").arg(mode)
                        : tr("On a console this is <b>%1</b>").arg(mode);
    line.rich = true;
    line.caption = qualifier(match);
  } else if (!match.mode_candidates.empty()) {
    QStringList names;
    for (const auto& candidate : match.mode_candidates) names << qs(candidate);
    // The names are joined first and the whole list is escaped once, which also covers the words
    // that the locale puts between them.
    line.headline = tr("On a console this is one of <b>%1</b>")
                        .arg(locale_list(names, ListStyle::Or).toHtmlEscaped());
    line.rich = true;
    // The ambiguity finding explains the choice best; if it is absent, the first finding's text
    // stands in.
    const auto* ambiguous = first_with_id(match, "gdtf-width-ambiguous");
    line.caption = qs(ambiguous ? ambiguous->text : first.text);
  } else {
    line.headline = qs(first.text);
  }
  return line;
}

// Turns a slot into texts alone, and slot_row_widget() draws them. A label that the slot does not
// carry itself is marked secondary.
SlotRowTexts slot_row(const findings::snapshot::SlotReading& slot, std::uint16_t start_address) {
  SlotRowTexts row;
  row.channel = QString::number(slot.channel);
  row.channel_secondary = !client::is_primary(slot);
  row.label = qs(client::display_label(slot));
  row.label_secondary = !slot.label.has_value();
  // The two ordinary kinds stay unset, so only unusual ones get a caption.
  if (slot.kind != "primary" && slot.kind != "fine") row.kind = qs(slot.kind);
  // The slot refers to the other one by its offset, while the row shows a DMX channel: offset 3 at
  // start address 101 reads "→ ch 104".
  if (slot.modifies) row.modifies = tr("→ ch %1").arg(int{*slot.modifies} + int{start_address});
  if (slot.default_value) row.default_value = tr("default %1").arg(int{*slot.default_value});
  return row;
}

QString channels_title(std::size_t count) {
  return tr("Channels (%1)").arg(count);
}

}  // namespace veltrix::ui
