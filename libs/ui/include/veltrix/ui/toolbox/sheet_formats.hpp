#pragma once
// The small formats every sheet shares: identifiers in upper-case hex
// ("0x%04X" for manufacturer and model ids, "0x%08X" for software
// versions), plan addresses with three digits ("%03d"), the height of a
// sheet's table (24 a row plus 31, up to its cap), widths that grow with the
// window's text scale, and a line of inline Markdown whose links open
// through the desktop.
//
//   table->setFixedHeight(sheet_table_height(rows, 260));
//   fix_scaled_width(name_column_label, 140);
//   body->addWidget(markdown_label(tr("See [the library](https://…)."), open_url, this));

#include <cstdint>
#include <functional>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QUrl>

class QLabel;
class QWidget;

namespace veltrix::ui {

// "0x" and at least four (eight) upper-case hexadecimal digits; never cut.
QString hex4(std::uint32_t id);
QString hex8(quint32 id);
QString address3(int address);

// 24 × rows + 31, never more than `cap` (the table scrolls beyond it).
constexpr int sheet_table_height(int rows, int cap) {
  const int height = 24 * (rows < 0 ? 0 : rows) + 31;
  return height < cap ? height : cap;
}

// Fixes `widget`'s width at `points` beside the 13-pixel body, as much wider
// as its window's text (its text size and the desktop's font), never wider
// than its screen holds in a window, now and whenever either changes.
void fix_scaled_width(QWidget* widget, int points);
// The width fix_scaled_width gives `widget` at `scale`.
int scaled_width_within(const QWidget* widget, int points, double scale);
// Lets `widget` (a field in a row of fields) grow to that width and give way
// down to `least` characters of the body text where its row has no more room
// (two fixed fields side by side had stood past the window at a large text).
// Its row gives it a stretch, as it gives the space after it.
void cap_scaled_width(QWidget* widget, int points, int least);

// Inline Markdown (links "[text](address)", "**bold**", "*italic*",
// "`code`") as the label's rich text; everything else is escaped.
QString markdown_inline_html(const QString& markdown);
// The text with its code marks ("`.gdtf`") drawn as code, everything else
// escaped and left as it is (no links, no emphasis: the words may carry a
// unit's names); none when the text has no pair of marks.
std::optional<QString> code_marks_html(const QString& text);
// A word-wrapped label of the Markdown whose links call `open`, drawn in
// the link colour of the look in use (also one changed to while it shows).
QLabel* markdown_label(const QString& markdown, std::function<void(const QUrl&)> open, QWidget* parent = nullptr);

}  // namespace veltrix::ui
