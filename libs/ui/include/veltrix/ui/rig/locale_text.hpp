#pragma once
// Locale text: whether one text contains another once both are case-mapped
// in the current locale through ICU (full case folding of the locale: "ß"
// finds "SS"; diacritics and width are not folded). Lists are the shell's
// (toolbox/locale_lists.hpp).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace veltrix::ui {

// True when `text` contains `query` ignoring letter case; an empty query is in every text.
bool contains_ignoring_case(const QString& text, const QString& query);

}  // namespace veltrix::ui
