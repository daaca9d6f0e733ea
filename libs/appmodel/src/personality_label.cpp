/*
 * Searches the choices in order and builds the label from the first match, falling back to a
 * translated text when none matches or the list is empty.
 */
#include "personality_label.hpp"

#include <QtCore/QCoreApplication>

namespace veltrix::appmodel {

std::string personality_label(const std::vector<tasks::edit::PersonalityChoice>& choices,
                              std::int64_t number) {
  for (const auto& choice : choices) {
    if (choice.number != number) continue;
    std::string text = std::to_string(number);
    if (choice.description && !choice.description->empty()) text += " " + *choice.description;
    // Independent of the description: number 4 with an empty description and 8 slots gives "4 — 8
    // ch".
    if (choice.footprint)
      text += QCoreApplication::translate("AppModel", " — %1 ch")
                  .arg(static_cast<qlonglong>(*choice.footprint))
                  .toStdString();
    return text;
  }
  return QCoreApplication::translate("AppModel", "Personality %1")
      .arg(static_cast<qlonglong>(number))
      .toStdString();
}

}  // namespace veltrix::appmodel
