// The filed standards sheet's texts and its match of units on the line.

#include "veltrix/ui/library/standards_texts.hpp"

#include <QtCore/QCoreApplication>

#include "library/library_dates.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// Turns a filed standard into the words of the standards table and finds a unit on the line to set
// beside it. Readable names and labels come first, with ids as the fallback. Translations pass
// through one helper under the context "StandardsSheet", so they are looked up together with the
// sheet's own texts. on_the_line returns a kind and an index, and the sheet hands the unit at that
// index to other_firmware when the firmware differs.
QString standards_texts_tr(const char* text) {
  return QCoreApplication::translate("StandardsSheet", text);
}

}  // namespace

// Joins whichever of the two names are filled in: both give "maker model", one gives that name
// alone. Only when neither is there do the two ids stand in, with a colon between them.
QString standard_fixture(const tasks::template_::SettingsTemplate& standard) {
  QStringList names;
  for (const auto& name : {standard.manufacturer, standard.model})
    if (name && !name->empty()) names << QString::fromStdString(*name);
  if (!names.isEmpty()) return names.join(QLatin1Char(' '));
  return QStringLiteral("%1:%2").arg(hex4(standard.manufacturer_id), hex4(standard.model_id));
}

QString standard_read_from(const tasks::template_::SettingsTemplate& standard) {
  const QString source = standard.source_label && !standard.source_label->empty()
                             ? QString::fromStdString(*standard.source_label)
                             : QString::fromStdString(standard.source.to_string());
  return standards_texts_tr("%1 · read %2")
      .arg(source, medium_date(static_cast<std::int64_t>(standard.read_at_unix_ms)));
}

QString standard_firmware(const tasks::template_::SettingsTemplate& standard) {
  return standard.software_version ? QString::fromStdString(*standard.software_version)
                                   : hex8(standard.software_version_id);
}

// on_the_line passes over units without an identity, so a unit it picked has a firmware to show
// here.
QString other_firmware(const appmodel::Fixture& unit) {
  QString firmware;
  if (unit.identity)
    firmware = unit.identity->software_version_label
                   ? QString::fromStdString(unit.identity->software_version_label->shown)
                   : hex8(unit.identity->info.software_version_id);
  return standards_texts_tr("On the line on %1").arg(firmware);
}

// The first unit on the same firmware ends the search, while the first on another firmware is only
// remembered, as a better one may follow. For a standard read from firmware 1 and matching units
// on 2, 3 and 1, index 0 is remembered and index 2 returned as SameFirmware; without the third
// unit the answer is OtherFirmware with index 0. Units with no identity or an unreadable uid are
// skipped.
OnTheLine on_the_line(const tasks::template_::SettingsTemplate& standard,
                      const std::vector<appmodel::Fixture>& fixtures) {
  std::optional<std::size_t> other;
  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    const auto& unit = fixtures[i];
    if (!unit.identity) continue;
    const auto uid = rdm::Uid::parse(unit.uid);
    if (!uid || uid->manufacturer_id != standard.manufacturer_id) continue;
    if (unit.identity->info.model_id != standard.model_id) continue;
    if (unit.identity->info.software_version_id == standard.software_version_id)
      return {OnTheLine::Kind::SameFirmware, i};
    if (!other) other = i;
  }
  if (other) return {OnTheLine::Kind::OtherFirmware, *other};
  return {};
}

}  // namespace veltrix::ui
