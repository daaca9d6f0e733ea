// Where the parts of a rig sidebar's universe header lie.

#include "veltrix/ui/mainwindow/universe_header_layout.hpp"

#include <QtGui/QFontMetrics>
#include <algorithm>

#include "sidebar_row_metrics.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {

UniverseHeaderRegions universe_header_regions(const UniverseHeaderLook& look, const QRect& rect, double scale) {
  UniverseHeaderRegions r;
  QFont title_font = view_font(scale, TextStyle::Body);
  title_font.setWeight(QFont::DemiBold);
  const QFontMetrics title(title_font), caption(view_font(scale, TextStyle::Caption, std::nullopt, false, true));
  const int mark = row_side_at(kRowMark, scale);
  const int top_h = std::max(title.height(), mark);
  const int y = rect.top() + kRowPadY;
  int x = rect.left() + kRowPadX;
  int right = rect.right() - kRowPadX;
  if (look.dot) {
    // As much larger as the title beside it.
    const int dot = row_side_at(kRowDot, scale);
    r.dot = QRect(x, y + (top_h - dot) / 2, dot, dot);
    x += dot + kRowGap;
  }
  if (look.watched) {
    r.watch = QRect(right - mark + 1, y + (top_h - mark) / 2, mark, mark);
    right = r.watch.left() - kRowGap;
  }
  const int title_w = text_room(title, look.title);
  const int counts_w = text_room(caption, look.counts);
  const int problems_w = look.problems.isEmpty() ? 0 : text_room(caption, look.problems);
  const int numbers_w = counts_w + (problems_w > 0 ? kRowGap + problems_w : 0);
  int line_y = y + top_h + 2;
  if (x + title_w + kRowGap + numbers_w <= right + 1) {
    // All on one line: the numbers at its end, the title the rest.
    if (problems_w > 0) {
      r.problems = QRect(right - problems_w + 1, y, problems_w, top_h);
      right = r.problems.left() - kRowGap;
    }
    r.counts = QRect(right - counts_w + 1, y, counts_w, top_h);
    right = r.counts.left() - kRowGap;
    r.title = QRect(x, y, std::max(0, right - x + 1), top_h);
  } else {
    // The title has the line; the numbers go under it, beside one another
    // where they fit, else each on its own line (cut only where that is too narrow).
    r.title = QRect(x, y, std::max(0, right - x + 1), top_h);
    const int across = std::max(0, rect.right() - kRowPadX - x + 1);
    const int h = caption.height();
    if (numbers_w <= across) {
      r.counts = QRect(x, line_y, counts_w, h);
      if (problems_w > 0) r.problems = QRect(x + across - problems_w, line_y, problems_w, h);
      line_y += h + 2;
    } else {
      r.counts = QRect(x, line_y, std::min(counts_w, across), h);
      line_y += h + 2;
      if (problems_w > 0) {
        r.problems = QRect(x, line_y, std::min(problems_w, across), h);
        line_y += h + 2;
      }
    }
  }
  // Where the line comes from, under the title and the counts, at their left.
  r.where = QRect(x, line_y, std::max(0, rect.right() - kRowPadX - x + 1), caption.height());
  r.height = r.where.bottom() + 1 - rect.top() + kRowPadY;
  return r;
}

}  // namespace veltrix::ui
