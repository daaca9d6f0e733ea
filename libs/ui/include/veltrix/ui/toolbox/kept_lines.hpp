#pragma once
// KeptLines: one line of an item view's text as laid out for its font and
// width (QStaticText), and a cell's size as the style gave it, kept for every
// delegate of the program's views. A view made anew (a sheet opened, a table
// rebuilt) draws the names and numbers its neighbours drew already from the
// same kept layout instead of shaping each one again. Keys are the caller's:
// they name everything the layout or size depends on. GUI thread only.

#include <QtCore/QHash>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QStaticText>

namespace veltrix::ui {

class KeptLines {
 public:
  struct Line {
    QStaticText text;
    QSizeF size;
    int advance = 0;  // the whole text's, in its font, where the caller needs it
    // The line's natural width and its ascent and descent, unrounded, where
    // the caller needs them (QPainter::drawText centres a line by these).
    QSizeF natural;
  };

  // The store the program's delegates share.
  static KeptLines& shared();

  // The line kept under `key`, none when it was not laid out.
  const Line* line(const QString& key) const;
  // Keeps `line` under `key` and gives it back.
  const Line& keep_line(const QString& key, Line line);
  // The size kept under `key`, none when it was not asked.
  const QSize* size(const QString& key) const;
  void keep_size(const QString& key, QSize size);
  // Lets go of every line and size.
  void clear();

  // Each store is emptied whole when it reaches this many (the program's
  // tables show a few hundred cells each).
  static constexpr int kKept = 4096;

 private:
  QHash<QString, Line> lines_;
  QHash<QString, QSize> sizes_;
};

}  // namespace veltrix::ui
