#pragma once
// CellText: what one value of the report shows: the visible text, what a
// screen reader says for it when that differs (empty: the text itself), and
// whether it is drawn in the secondary colour. The value rules of the
// report's cells, header fields and tables all give one.

#include <QtCore/QString>
#include <utility>

namespace veltrix::ui {

struct CellText {
  CellText(QString text = {}, QString accessible = {},
           bool secondary = false)  // NOLINT(google-explicit-constructor)
      : text(std::move(text)), accessible(std::move(accessible)), secondary(secondary) {}

  QString text;
  QString accessible;  // empty: read as `text`
  bool secondary = false;

  // What a screen reader says.
  QString spoken() const { return accessible.isEmpty() ? text : accessible; }
  friend bool operator==(const CellText&, const CellText&) = default;
};

}  // namespace veltrix::ui
