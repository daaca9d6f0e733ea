// FixtureRowDelegate: the painted rows of the fixture list.

#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"

#include <QtCore/QHash>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "painted_row_width.hpp"
#include "sidebar_row_metrics.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/laid_text.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// A finding's text stands in at most the lines this many of them take at
// the desktop's text size (fewer of the larger lines at a larger text), so
// that a long finding leaves the units under it in view; what it leaves
// out is in its tooltip and in the line's report.
constexpr double kFindingLines = 12;

}  // namespace

// Made once per text scale: a list of many units draws and measures each of
// its rows in these.
struct FixtureRowDelegate::Fonts {
  explicit Fonts(double at)
      : scale(at),
        desktop(QGuiApplication::font()),
        row(view_font(at, TextStyle::Body)),
        caption(view_font(at, TextStyle::Caption)),
        section(view_font(at, TextStyle::Caption, QFont::DemiBold)),
        mono(view_font(at, TextStyle::Caption, std::nullopt, true)),
        callout(view_font(at, TextStyle::Callout)),
        digits(view_font(at, TextStyle::Callout, std::nullopt, false, true)),
        row_metrics(row),
        caption_metrics(caption),
        section_metrics(section),
        mono_metrics(mono),
        callout_metrics(callout),
        digits_metrics(digits),
        callout_key(callout.key()),
        dot(row_side_at(kRowDot, at)),
        mark(row_side_at(kRowMark, at)) {
    ratio = text_ratio(at);
  }
  double scale;
  QFont desktop;  // the application's font they were derived from
  QFont row, caption, section, mono, callout, digits;
  QFontMetrics row_metrics, caption_metrics, section_metrics, mono_metrics, callout_metrics, digits_metrics;
  QString callout_key;
  // The severity dot and the symbols beside the texts, as much larger as the texts.
  int dot, mark;
  // Each text as drawn at a width in one of the fonts above: a list of many
  // units draws the same lines at the same widths on each of its repaints.
  struct Shown {
    const QFontMetrics* metrics;
    int width;
    QString text;
    bool operator==(const Shown&) const = default;
  };
  friend size_t qHash(const Shown& shown, size_t seed = 0) {
    return qHashMulti(seed, shown.metrics, shown.width, shown.text);
  }
  mutable QHash<Shown, QString> elided;
  mutable int elisions = 0;
  // The height of each text wrapped at a width in `callout`: a finding row
  // laid out anew (its line's findings changed) has the texts it had.
  mutable QHash<std::pair<int, QString>, int> wrapped;
  mutable int wraps = 0;
  // Each finding text longer than a finding keeps to, cut to its first
  // lines at a width: its lines as drawn and their height.
  struct Cut {
    QString shown;  // empty where the whole text stands
    int height = 0;
  };
  struct CutAt {
    int width;
    int lines;  // the most it stands in
    QString text;
    bool operator==(const CutAt&) const = default;
  };
  friend size_t qHash(const CutAt& at, size_t seed = 0) { return qHashMulti(seed, at.width, at.lines, at.text); }
  mutable QHash<CutAt, Cut> cuts;
  // Each finding text as laid out at a width in `callout`: the list is
  // drawn again at every frame of a read, its finding rows in view the same
  // (laying their texts out anew was most of its paint).
  mutable QHash<std::pair<int, QString>, std::shared_ptr<const LaidText>> laid;
  mutable int layouts = 0;
  // How much larger the body is than the 13-pixel body at scale 1.
  double ratio = 1.0;
};

namespace {

using RowFonts = FixtureRowDelegate::Fonts;

ListRowKind kind_of(const QModelIndex& index) {
  return static_cast<ListRowKind>(index.data(FixtureListModel::KindRole).toInt());
}

QColor colour_of(RowColour colour, const QPalette& palette) {
  switch (colour) {
    case RowColour::FaultMark:
      return severity_colour(SeverityColour::FaultMark, palette);
    case RowColour::CautionMark:
      return severity_colour(SeverityColour::CautionMark, palette);
    case RowColour::Secondary:
      break;
  }
  return secondary_text(palette);
}

// Where each part of a unit row lies.
struct RowRegions {
  QRect dot, patch, title, mark, identify;
  QRect left_alone, model_file, subtitle, serial;
  int height = 0;
};

RowRegions layout_row(const FixtureRowLook& look, const QRect& rect, const RowFonts& fonts) {
  RowRegions r;
  const QFontMetrics &top = fonts.row_metrics, &caption = fonts.caption_metrics, &mono = fonts.mono_metrics,
                     &callout = fonts.digits_metrics;
  const int dot_side = fonts.dot, mark_side = fonts.mark;
  int x = rect.left() + kRowPadX;
  int right = rect.right() - kRowPadX;
  const int top_h = std::max(top.height(), mark_side);
  const int y = rect.top() + kRowPadY;
  if (look.identify_mark) {
    r.identify = QRect(right - mark_side + 1, y + (top_h - mark_side) / 2, mark_side, mark_side);
    right = r.identify.left() - 4;
  }
  if (look.mark) {
    r.mark = QRect(right - mark_side + 1, y + (top_h - mark_side) / 2, mark_side, mark_side);
    right = r.mark.left() - 4;
  }
  if (look.dot) {
    r.dot = QRect(x, y + (top_h - dot_side) / 2, dot_side, dot_side);
    x = r.dot.right() + 1 + kRowGap;
  }
  if (look.patch) {
    r.patch = QRect(x, y, text_room(callout, *look.patch), top_h);
    x = r.patch.right() + 1 + kRowGap;
  }
  r.title = QRect(x, y, std::max(0, right - x), top_h);
  int line_y = y + top_h + 2;
  const auto line = [&](bool present, const QFontMetrics& metrics, QRect& out) {
    if (!present) return;
    out = QRect(rect.left() + kRowPadX, line_y, rect.width() - 2 * kRowPadX, metrics.height());
    line_y += metrics.height() + 2;
  };
  line(look.left_alone_line, caption, r.left_alone);
  line(look.model_file_line.has_value(), caption, r.model_file);
  line(true, mono, r.subtitle);
  line(look.serial_line.has_value(), mono, r.serial);
  r.height = line_y - 2 - rect.top() + kRowPadY;
  return r;
}

// `text` cut to `width` in `metrics`' font, as it was the last time (the
// kept texts are emptied whole should they reach a few thousand).
const QString& elided_text(const RowFonts& fonts, const QFontMetrics& metrics, const QString& text, int width) {
  RowFonts::Shown shown{&metrics, width, text};
  if (const auto found = fonts.elided.constFind(shown); found != fonts.elided.constEnd()) return *found;
  if (fonts.elided.size() >= 4096) fonts.elided.clear();
  ++fonts.elisions;
  return *fonts.elided.insert(std::move(shown), metrics.elidedText(text, Qt::ElideRight, width));
}

void draw_text(QPainter* painter, const QRect& rect, const RowFonts& fonts, const QFont& font, const QFontMetrics& metrics,
               const QColor& colour, const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
  painter->setFont(font);
  painter->setPen(colour);
  painter->drawText(rect, flags, elided_text(fonts, metrics, text, rect.width()));
}

// How faded a unit left alone may be on a selected row: its title not at
// all (the selection's text colour is as faint as it can read), its dot a little.
constexpr qreal kSelectedLeastOpacity = 1.0;
constexpr qreal kSelectedLeastDotOpacity = 0.8;

void draw_dot(QPainter* painter, const QRect& rect, Severity severity, const QPalette& palette) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(severity_colour(mark_colour(severity), palette));
  painter->drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
}

// The height of `text` wrapped at `width` in the callout font, as it was the
// last time (the kept heights are emptied whole should they reach a few thousand).
int wrapped_text_height(const RowFonts& fonts, int width, const QString& text) {
  std::pair<int, QString> key{width, text};
  if (const auto found = fonts.wrapped.constFind(key); found != fonts.wrapped.constEnd()) return *found;
  if (fonts.wrapped.size() >= 4096) fonts.wrapped.clear();
  ++fonts.wraps;
  const int height = fonts.callout_metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
  fonts.wrapped.insert(std::move(key), height);
  return height;
}

// The width a finding's text wraps at in a row `width` wide (room kept for the help button).
int finding_text_width(int width, const RowFonts& fonts) {
  return std::max(40, width - 2 * kRowPadX - fonts.dot - 2 * kRowGap - fonts.mark);
}

// The most lines a finding's text stands in at the fonts' scale: the list's
// own, or a finding's that keeps to fewer (FixtureListModel::LinesRole),
// those beside a 13-pixel body (fewer of the larger lines as the text
// size or the desktop's font makes them larger, at least one).
int finding_lines(const RowFonts& fonts, const QModelIndex& index) {
  if (const QVariant lines = index.data(FixtureListModel::LinesRole); lines.isValid())
    return std::max(1, static_cast<int>(std::lround(lines.toDouble() / fonts.ratio)));
  return std::max(2, static_cast<int>(kFindingLines / fonts.scale));
}

// `text` wrapped at `width` in the callout font, cut to the lines a finding
// keeps to: its first lines as they wrap, the last of them ending in an
// ellipsis; nothing shown where the whole text fits them (kept as the
// wrapped heights are).
const RowFonts::Cut& cut_finding(const RowFonts& fonts, int width, const QString& text, int most) {
  RowFonts::CutAt key{width, most, text};
  if (const auto found = fonts.cuts.constFind(key); found != fonts.cuts.constEnd()) return *found;
  if (fonts.cuts.size() >= 4096) fonts.cuts.clear();
  RowFonts::Cut cut;
  // Broken where the text breaks, as the painter's wrapping does.
  const QString laid = QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(laid, fonts.callout);
  QTextOption wrap;
  wrap.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(wrap);
  QStringList lines;
  int last = 0;  // where the last line shown starts
  bool runs_on = false;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == most) {
      runs_on = true;
      break;
    }
    last = line.textStart();
    lines << laid.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (runs_on) {
    // The last line shown runs on to the end of the text, cut short at the width.
    lines.back() = fonts.callout_metrics.elidedText(laid.mid(last).simplified(), Qt::ElideRight, width);
    cut.shown = lines.join(QChar::LineSeparator);
    cut.height = fonts.callout_metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, cut.shown).height();
  }
  return *fonts.cuts.insert(std::move(key), std::move(cut));
}

// `text` wrapped at `width` in the callout font, laid out once (the kept
// layouts are emptied whole should they reach a thousand).
const LaidText& laid_finding(const RowFonts& fonts, int width, const QString& text) {
  std::pair<int, QString> key{width, text};
  if (const auto found = fonts.laid.constFind(key); found != fonts.laid.constEnd()) return **found;
  if (fonts.laid.size() >= 1024) fonts.laid.clear();
  ++fonts.layouts;
  auto laid = std::make_shared<const LaidText>(text, fonts.callout, width);
  return **fonts.laid.insert(std::move(key), std::move(laid));
}

// The height of a finding's text at `width`: the whole text's, or that of
// the lines it is cut to.
int finding_text_height(const RowFonts& fonts, int width, const QString& text, int most) {
  const int whole = wrapped_text_height(fonts, width, text);
  // Only a text over the lines a finding keeps to is laid out again to be cut.
  if (whole <= most * fonts.callout_metrics.height()) return whole;
  const RowFonts::Cut& cut = cut_finding(fonts, width, text, most);
  return cut.shown.isEmpty() ? whole : cut.height;
}

// The height of a dot-and-wrapped-text row at `width` (room kept for the help button).
int finding_height(const QString& head, const QString& text, int width, const RowFonts& fonts, int most) {
  int height = kRowPadY;
  if (!head.isEmpty()) height += fonts.mono_metrics.height() + 2;
  height += finding_text_height(fonts, finding_text_width(width, fonts), text, most);
  return height + kRowPadY;
}

// How far a finding row stands in from the list's edge: a group's, by a dot and a gap.
int group_indent(const QModelIndex& index, const RowFonts& fonts) {
  return kind_of(index.parent()) == ListRowKind::FindingGroup ? fonts.dot + kRowGap : 0;
}

// A finding group's text as its row shows it: whether it is open, then its unit and count.
QString group_shown_text(const QModelIndex& index) {
  const auto* list = qobject_cast<const FixtureListModel*>(index.model());
  const bool open = list && list->group_open(index);
  return (open ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) + index.data().toString();
}

// The finding text of a finding or unresolved row.
QString finding_text_of(const QModelIndex& index) {
  return kind_of(index) == ListRowKind::Unresolved ? index.data(FixtureListModel::DetailRole).toString()
                                                   : index.data().toString();
}

}  // namespace

FixtureRowDelegate::FixtureRowDelegate(FixtureRowSources sources, QObject* parent)
    : QStyledItemDelegate(parent), sources_(sources) {}

FixtureRowDelegate::~FixtureRowDelegate() = default;

const FixtureListModel::UnitLook& FixtureRowDelegate::look_of(const QModelIndex& index) const {
  if (const auto* list = qobject_cast<const FixtureListModel*>(index.model()))
    if (const FixtureListModel::UnitLook* kept = list->unit_look(index)) return *kept;
  worked_out_.facts = fixture_row_facts(sources_, index.data(FixtureListModel::IdRole).toString().toStdString());
  worked_out_.look = fixture_row_look(worked_out_.facts);
  return worked_out_;
}

int FixtureRowDelegate::texts_elided() const { return fonts_ ? fonts_->elisions : 0; }

int FixtureRowDelegate::texts_wrapped() const { return fonts_ ? fonts_->wraps : 0; }

const FixtureRowDelegate::Fonts& FixtureRowDelegate::fonts(double scale) const {
  // The desktop's font may change while the program runs (its settings):
  // the rows are drawn and measured in the new one from then on.
  const bool other_desktop_font = fonts_ && fonts_->desktop != QGuiApplication::font();
  if (other_desktop_font) {
    ++desktop_fonts_;
    measured_.clear();
  }
  if (!fonts_ || fonts_->scale != scale || other_desktop_font) fonts_ = std::make_unique<Fonts>(scale);
  return *fonts_;
}

QSize FixtureRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Measured at the width it is painted at: its text wraps as it is drawn.
  const int width = painted_row_width(option, index);
  const double scale = text_scale_of(option.widget);
  // The list asks every row's height again at each of its layouts: a row of
  // the fixture list keeps its height until its data, the width or the scale change.
  const auto* list = qobject_cast<const FixtureListModel*>(index.model());
  ++heights_asked_;
  (void)fonts(scale);  // a new desktop font first counted
  if (list)
    if (const std::optional<int> kept = list->kept_height(index, width, scale, desktop_fonts_)) return {width, *kept};
  const int height = measure_height(index, width, scale);
  ++heights_worked_out_;
  if (list) list->keep_height(index, width, scale, desktop_fonts_, height);
  return {width, height};
}

int FixtureRowDelegate::measure_height(const QModelIndex& index, int width, double scale) const {
  switch (kind_of(index)) {
    case ListRowKind::Section:
      return fonts(scale).caption_metrics.height() + 10;
    case ListRowKind::LineRow:
      return fonts(scale).row_metrics.height() + 2 * kRowPadY + 2;
    case ListRowKind::Finding:
      return finding_height({}, index.data().toString(), width - group_indent(index, fonts(scale)), fonts(scale),
                            finding_lines(fonts(scale), index));
    case ListRowKind::FindingGroup:
      return finding_height({}, group_shown_text(index), width, fonts(scale), finding_lines(fonts(scale), index));
    case ListRowKind::Unresolved:
      return finding_height(index.data().toString(), index.data(FixtureListModel::DetailRole).toString(), width,
                            fonts(scale), finding_lines(fonts(scale), index));
    case ListRowKind::Fixture:
      break;
  }
  // A unit row whose look, width and scale are the ones it was measured at
  // keeps its height (a row of another list, or one laid out anew, asks here).
  const QString id = index.data(FixtureListModel::IdRole).toString();
  const QString look = index.data(FixtureListModel::LookRole).toString();
  Measured& measured = measured_[id];
  if (measured.measures == 0 || look.isEmpty() || measured.look != look || measured.width != width || measured.scale != scale) {
    measured.look = look;
    measured.width = width;
    measured.scale = scale;
    measured.height = layout_row(look_of(index).look, QRect(0, 0, width, 0), fonts(scale)).height;
    ++measured.measures;
  }
  return measured.height;
}

void FixtureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem panel = option;
  initStyleOption(&panel, index);
  panel.text.clear();
  const QWidget* widget = option.widget;
  const RowFonts& f = fonts(text_scale_of(widget));
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  const QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
  const QColor secondary = selected ? text : secondary_text(palette);
  painter->save();
  const QRect rect = option.rect;
  const int dot_side = f.dot, mark_side = f.mark;
  switch (kind_of(index)) {
    case ListRowKind::Section:
      draw_text(painter, rect.adjusted(2, 4, -kRowPadX, 0), f, f.section, f.section_metrics, secondary_text(palette),
                index.data().toString(), Qt::AlignLeft | Qt::AlignBottom);
      break;
    case ListRowKind::LineRow: {
      const QRect box = rect.adjusted(kRowPadX, 0, -kRowPadX, 0);
      const QPixmap icon = symbol_pixmap(QStringLiteral("rectangle.split.3x1"), text, mark_side, painter->device()->devicePixelRatioF());
      painter->drawPixmap(box.left(), box.center().y() - mark_side / 2, icon);
      const QString units = index.data(FixtureListModel::DetailRole).toString();
      const int units_width = f.caption_metrics.horizontalAdvance(units);
      draw_text(painter, box.adjusted(mark_side + kRowGap, 0, -units_width - kRowGap, 0), f, f.row, f.row_metrics, text,
                index.data().toString());
      draw_text(painter, box, f, f.caption, f.caption_metrics, secondary, units, Qt::AlignRight | Qt::AlignVCenter);
      break;
    }
    case ListRowKind::Finding:
    case ListRowKind::FindingGroup:
    case ListRowKind::Unresolved: {
      const bool unresolved = kind_of(index) == ListRowKind::Unresolved;
      const auto severity = static_cast<Severity>(index.data(FixtureListModel::SeverityRole).toInt());
      // A group's findings stand in from it.
      const QRect rect = option.rect.adjusted(group_indent(index, f), 0, 0, 0);
      int y = rect.top() + kRowPadY;
      // The dot at the middle of the text's first line.
      const int dot_y = y + std::max(0, (f.callout_metrics.height() - dot_side) / 2);
      draw_dot(painter, QRect(rect.left() + kRowPadX, dot_y, dot_side, dot_side), severity, palette);
      const int x = rect.left() + kRowPadX + dot_side + kRowGap;
      // The width the text was measured at (finding_height): wrapped at any
      // other, it takes other lines than the row has room for.
      const int width = finding_text_width(rect.width(), f);
      if (index.data(FixtureListModel::HelpRole).isValid())
        painter->drawPixmap(help_button(rect, f.scale).topLeft(),
                            symbol_pixmap(QStringLiteral("questionmark.circle"), secondary, mark_side,
                                          painter->device()->devicePixelRatioF()));
      if (unresolved) {
        draw_text(painter, QRect(x, y, width, f.mono_metrics.height()), f, f.mono, f.mono_metrics, text,
                  index.data().toString());
        y += f.mono_metrics.height() + 2;
      }
      painter->setFont(f.callout);
      painter->setPen(text);
      const QString finding = kind_of(index) == ListRowKind::FindingGroup ? group_shown_text(index) : finding_text_of(index);
      // A text longer than a finding keeps to stands in the lines it was cut to, as measured.
      const RowFonts::Cut& cut = cut_finding(f, width, finding, finding_lines(f, index));
      const QRect room(x, y, width, rect.bottom() - y);
      const QString& shown = cut.shown.isEmpty() ? finding : cut.shown;
      if (painter->layoutDirection() == Qt::LeftToRight)
        laid_finding(f, width, shown).draw(painter, room);
      else
        painter->drawText(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shown);
      break;
    }
    case ListRowKind::Fixture: {
      const FixtureListModel::UnitLook& unit = look_of(index);
      const FixtureRowLook& look = unit.look;
      const RowRegions r = layout_row(look, rect, f);
      const qreal ratio = painter->device()->devicePixelRatioF();
      // A unit left alone reads faded; faded as far on the selection's
      // colour, its title and dot went into it (a dot at a sixth of its
      // colour on blue read as nothing): there they fade less or not, and the dot
      // has a ring of the selection's text colour.
      const qreal top_opacity = selected ? std::max(look.top_opacity, kSelectedLeastOpacity) : look.top_opacity;
      painter->setOpacity(top_opacity);
      if (look.dot && unit.facts.rollup) {
        painter->save();
        painter->setOpacity(selected ? std::max(look.top_opacity * look.dot_opacity, kSelectedLeastDotOpacity)
                                     : look.top_opacity * look.dot_opacity);
        draw_dot(painter, r.dot, *unit.facts.rollup, palette);
        if (selected && look.dot_opacity < 1.0) {
          painter->setOpacity(1.0);
          const qreal ring = std::max<qreal>(1.5, r.dot.width() / 6.0);
          painter->setPen(QPen(text, ring));
          painter->setBrush(Qt::NoBrush);
          painter->drawEllipse(QRectF(r.dot).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        }
        painter->restore();
      }
      // A faded row's slots in the text's colour: faded and secondary both,
      // they read at 2.2:1 on white; faded alone, as the title does.
      if (look.patch)
        draw_text(painter, r.patch, f, f.digits, f.digits_metrics, top_opacity < 1.0 ? text : secondary, *look.patch);
      draw_text(painter, r.title, f, f.row, f.row_metrics, text, look.title);
      if (look.mark)
        painter->drawPixmap(r.mark.topLeft(), symbol_pixmap(look.mark->symbol, colour_of(look.mark->colour, palette), mark_side, ratio));
      if (look.identify_mark)
        painter->drawPixmap(r.identify.topLeft(),
                            symbol_pixmap(QStringLiteral("light.beacon.max.fill"),
                                          severity_colour(SeverityColour::CautionMark, palette), mark_side, ratio));
      painter->setOpacity(1.0);
      if (look.left_alone_line) {
        const int side = f.caption_metrics.height() - 2;
        painter->drawPixmap(r.left_alone.left(), r.left_alone.top() + 1,
                            symbol_pixmap(QStringLiteral("hand.raised"), secondary, side, ratio));
        draw_text(painter, r.left_alone.adjusted(side + 4, 0, 0, 0), f, f.caption, f.caption_metrics, secondary,
                  QCoreApplication::translate("FixtureRow", "Left alone"));
      }
      if (look.model_file_line)
        draw_text(painter, r.model_file, f, f.caption, f.caption_metrics, secondary, *look.model_file_line);
      draw_text(painter, r.subtitle, f, f.mono, f.mono_metrics, secondary, look.subtitle);
      if (look.serial_line) draw_text(painter, r.serial, f, f.mono, f.mono_metrics, secondary, *look.serial_line);
      break;
    }
  }
  painter->restore();
  // The row the arrow keys go on from, while the list has the keyboard.
  if (has_keyboard(option)) draw_focus_ring(painter, option.rect, option, f.scale);
}

QRect FixtureRowDelegate::help_button(const QRect& rect, double scale) {
  const int side = row_side_at(kRowMark, scale);
  return QRect(rect.right() - kRowPadX - side + 1, rect.top() + kRowPadY + 1, side, side);
}

bool FixtureRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  const QVariant topic = index.data(FixtureListModel::HelpRole);
  if (event->type() == QEvent::MouseButtonRelease && topic.isValid() &&
      help_button(option.rect, text_scale_of(option.widget)).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    Q_EMIT help_requested(topic.toString());
    return true;
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QString FixtureRowDelegate::tooltip_at(const QModelIndex& index, const QRect& rect,
                                       const QPoint& pos, double scale) const {
  if (kind_of(index) != ListRowKind::Fixture) return {};
  const FixtureRowLook& look = look_of(index).look;
  const RowFonts& f = fonts(scale);
  const RowRegions r = layout_row(look, rect, f);
  // A text cut to its room has its whole text as its tooltip.
  const auto cut_at_pos = [&](const QRect& room, const QFontMetrics& metrics, const QString& text) {
    return room.contains(pos) && elided_text(f, metrics, text, room.width()) != text;
  };
  if (look.dot && r.dot.adjusted(-2, -2, 2, 2).contains(pos)) return look.dot_tooltip;
  if (look.patch && r.patch.contains(pos)) return look.patch_tooltip;
  if (look.mark && r.mark.contains(pos)) return look.mark->text;
  if (look.identify_mark && r.identify.contains(pos)) return QCoreApplication::translate("FixtureRow", "Identifying");
  if (cut_at_pos(r.title, f.row_metrics, look.title)) return look.title;
  if (look.left_alone_line && r.left_alone.contains(pos)) return left_alone_help();
  if (look.model_file_line && r.model_file.contains(pos)) return model_file_help();
  if (look.serial_line && r.serial.contains(pos)) return look.serial_tooltip;
  if (cut_at_pos(r.subtitle, f.mono_metrics, look.subtitle)) return look.subtitle;
  return {};
}

bool FixtureRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
  const ListRowKind kind = kind_of(index);
  if (event->type() == QEvent::ToolTip &&
      (kind == ListRowKind::Finding || kind == ListRowKind::FindingGroup || kind == ListRowKind::Unresolved))
    return finding_tooltip(event, view, option, index);
  if (event->type() != QEvent::ToolTip || kind != ListRowKind::Fixture)
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  const QString tip = tooltip_at(index, option.rect, event->pos(), text_scale_of(view));
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    // Escaped inside a paragraph: unit and engine texts show as written, never as markup.
    QToolTip::showText(event->globalPos(), QStringLiteral("<p>%1</p>").arg(tip.toHtmlEscaped()), view, option.rect);
  }
  return true;
}

QString FixtureRowDelegate::finding_cut_short(const QModelIndex& index, int width, double scale) const {
  const QString finding = finding_text_of(index);
  const RowFonts& f = fonts(scale);
  return cut_finding(f, finding_text_width(width, f), finding, finding_lines(f, index)).shown.isEmpty() ? QString()
                                                                                                       : finding;
}

bool FixtureRowDelegate::finding_tooltip(QHelpEvent* event, QAbstractItemView* view,
                                         const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A finding cut short has its whole text as its tooltip.
  const QString whole = finding_cut_short(index, option.rect.width(), text_scale_of(view));
  if (whole.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), QStringLiteral("<p>%1</p>").arg(whole.toHtmlEscaped()), view, option.rect);
  }
  return true;
}

}  // namespace veltrix::ui
