#pragma once
// Locale text: the two pieces of wording the rig views take from the
// current locale through ICU: whether one text contains another once both
// are case-mapped (full case folding of the locale: "ß" finds "SS";
// diacritics and width are not folded), and a list joined with "and" in the
// locale's standard form ("A, B, and C" in English).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace veltrix::ui {

// True when `text` contains `query` ignoring letter case; an empty query is in every text.
bool contains_ignoring_case(const QString& text, const QString& query);
// The items joined as the current locale writes an and-list of standard width.
QString and_list(const QStringList& items);

}  // namespace veltrix::ui
