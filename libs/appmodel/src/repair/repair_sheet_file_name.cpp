/*
 * Proposes the PDF name for a repair sheet from the unit's title and the UTC day of its closing
 * report.
 */
#include "veltrix/appmodel/repair/repair_sheet_file_name.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "veltrix/core/civil_time.hpp"

namespace veltrix::appmodel {

std::string repair_sheet_file_name(const tasks::repair_sheet::RepairSheet& sheet,
                                   const std::string& title) {
  std::string name = title;
  // A title such as "A/B:2" becomes "A-B-2", so it adds no folder to the path.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '/' || c == ':'; }, '-');
  const core::CivilDate day = core::utc_from_unix_ms(sheet.closed.taken_at_unix_ms).date;
  char date[32];
  std::snprintf(date, sizeof date, "%04lld-%02u-%02u", static_cast<long long>(day.year), day.month,
                day.day);
  // Both values go in at once, so a "%2" inside the title stays as typed.
  return QCoreApplication::translate("AppModel", "Repair sheet %1 %2.pdf")
      .arg(QString::fromStdString(name), QString::fromLatin1(date))
      .toStdString();
}

}  // namespace veltrix::appmodel
