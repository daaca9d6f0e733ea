// RigRowDelegate: the painted notice, universe header, error and twin rows.

#include "veltrix/ui/mainwindow/rig_row_delegate.hpp"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <cmath>

#include "painted_row_width.hpp"
#include "sidebar_row_metrics.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/mainwindow/universe_header_layout.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// Measures, paints and explains the rig's own rows in a view they share with rows of another
// delegate: each of the four overrides first asks is_rig_row and hands the others to rows_.
// sizeHint and paint are a pair, built on the same fonts, paddings and width, so a change to one
// needs its match in the other or text is cut off. A universe header is found in the facts by its
// number, and universe_header_regions places its parts alike for measuring, painting and the
// tooltip's hit test. No layout is kept here between calls.
RigRowKind rig_kind_of(const QModelIndex& index) {
  return static_cast<RigRowKind>(index.data(FixtureListModel::KindRole).toInt());
}

// Null when no line has the row's universe, which callers must check. A row without UniverseRole
// reads as 0, so it would match a universe numbered 0.
const appmodel::UniverseLine* line_of(const appmodel::CoreFacts& facts, const QModelIndex& index) {
  const int universe = index.data(UniverseRole).toInt();
  for (const auto& line : facts.universes())
    if (line.universe == universe) return &line;
  return nullptr;
}

// Leaves its font and pen set on the painter; paint's save and restore undo them. Text wider than
// `rect` ends in an ellipsis instead of wrapping.
void draw_rig_text(QPainter* painter, const QRect& rect, const QFont& font, const QColor& colour,
                   const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
  painter->setFont(font);
  painter->setPen(colour);
  painter->drawText(rect, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
}

// The height of a symbol `mark` wide and wrapped text.
int wrapped_height(const QString& text, const QFont& font, int width, int mark) {
  // Takes off the same paddings, symbol and gap as paint's text rectangle, so lines break where
  // they were measured. The floor of 40 keeps a very narrow column from giving a zero or negative
  // width.
  const int text_width = std::max(40, width - 2 * kRowPadX - mark - kRowGap);
  // The height of 100000 is only a ceiling, so that the width alone decides the wrapping. A text
  // shorter than the symbol still gets a row that holds the symbol.
  return 2 * kRowPadY + std::max(mark, QFontMetrics(font).boundingRect(QRect(0, 0, text_width, 100000),
                                                                  Qt::TextWordWrap, text).height());
}

}  // namespace

// `rows` is called without a null check for each row that is not a rig row, so it must be given
// and stay alive as long as rows are shown.
RigRowDelegate::RigRowDelegate(const appmodel::CoreFacts& facts, const appmodel::Readings& readings,
                               const appmodel::WatchModel& watch, const appmodel::MonitorModel& monitor,
                               FixtureRowDelegate* rows, QObject* parent)
    : QStyledItemDelegate(parent), facts_(facts), readings_(readings), watch_(watch), monitor_(monitor), rows_(rows) {}

UniverseHeaderLook RigRowDelegate::header_look(const QModelIndex& index, const appmodel::UniverseLine& line) const {
  // The look the row was laid out with: the line's units are not asked again at each paint.
  if (auto look = universe_header_look_of_text(index.data(FixtureListModel::LookRole).toString())) return *look;
  // Reached when the row's LookRole text yields no look; only then is `line` used.
  return universe_header_look(universe_header_facts(readings_, watch_, monitor_, line));
}

// List and rig kinds share KindRole, told apart by number alone: a new rig kind must be numbered
// from Notice up, a new list kind below it. A row with no kind reads as 0.
bool RigRowDelegate::is_rig_row(const QModelIndex& index) const {
  return index.data(FixtureListModel::KindRole).toInt() >= static_cast<int>(RigRowKind::Notice);
}

QSize RigRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!is_rig_row(index)) return rows_->sizeHint(option, index);
  // The tree asks with no width, so the painted one is worked out: a 300-pixel column with an
  // indent of 16 and decorated roots gives a row one level down 300 - 2 * 16 = 268.
  const int width = painted_row_width(option, index);
  const double scale = text_scale_of(option.widget);
  const QFont callout = view_font(scale, TextStyle::Callout);
  switch (rig_kind_of(index)) {
    case RigRowKind::Notice:
    case RigRowKind::UniverseError:
      return {width, wrapped_height(index.data().toString(), callout, width, row_side_at(kRowMark, scale))};
    case RigRowKind::UniverseHeader: {
      const auto* line = line_of(facts_, index);
      if (!line) break;
      // The rectangle has no height because the height is what is being asked; paint passes the
      // real rectangle to the same function.
      return {width, universe_header_regions(header_look(index, *line), QRect(0, 0, width, 0), scale).height};
    }
    case RigRowKind::Twin:
      return {width,
              2 * kRowPadY + QFontMetrics(view_font(scale, TextStyle::Body)).height() + 2 +
                  QFontMetrics(view_font(scale, TextStyle::Caption, std::nullopt, true)).height()};
  }
  // Reached by a header whose universe is no longer in the facts, and by a kind without a case
  // above.
  return {width, 24};
}

void RigRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!is_rig_row(index)) return rows_->paint(painter, option, index);
  QStyleOptionViewItem panel = option;
  initStyleOption(&panel, index);
  // The panel is only the row's background and selection; the words are drawn in the switch below.
  panel.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  const QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
  // On a selected row both tones become the highlight's text colour, since the grey is chosen for
  // the plain background.
  const QColor secondary = selected ? text : secondary_text(palette);
  const qreal ratio = painter->device()->devicePixelRatioF();
  const QRect rect = option.rect;
  // The symbols beside the texts, as much larger as the texts.
  const int mark = row_side_at(kRowMark, text_scale_of(widget));
  // The view paints its rows with one painter, so a font, brush or antialiasing left set would
  // reach the next row. The cases leave by break, never by return, so that restore is always met.
  painter->save();
  switch (rig_kind_of(index)) {
    case RigRowKind::Notice:
    case RigRowKind::UniverseError: {
      const bool error = rig_kind_of(index) == RigRowKind::UniverseError;
      const QColor colour = error ? severity_colour(SeverityColour::Fault, palette) : text;
      const QString symbol = error ? QStringLiteral("exclamationmark.octagon.fill") : QStringLiteral("info.circle");
      const QFont callout = view_font(widget, TextStyle::Callout);
      // At the middle of the text's first line.
      painter->drawPixmap(rect.left() + kRowPadX,
                          rect.top() + kRowPadY + std::max(0, (QFontMetrics(callout).height() - mark) / 2),
                          symbol_pixmap(symbol, error ? colour : secondary, mark, ratio));
      painter->setFont(callout);
      painter->setPen(colour);
      painter->drawText(rect.adjusted(kRowPadX + mark + kRowGap, kRowPadY, -kRowPadX, -kRowPadY),
                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, index.data().toString());
      break;
    }
    case RigRowKind::UniverseHeader: {
      const auto* line = line_of(facts_, index);
      // The panel is already drawn, so such a row shows as an empty one.
      if (!line) break;
      const UniverseHeaderLook look = header_look(index, *line);
      const UniverseHeaderRegions r = universe_header_regions(look, rect, text_scale_of(widget));
      if (look.dot) {
        painter->setRenderHint(QPainter::Antialiasing);
        // The pen stays off after the dot; the texts below still show because draw_rig_text sets
        // its own.
        painter->setPen(Qt::NoPen);
        painter->setBrush(severity_colour(mark_colour(*look.dot), palette));
        // Half a pixel in on each side keeps the smoothed edge inside the region: a dot 10 wide at
        // x = 4 is drawn from 4.5 to 13.5.
        painter->drawEllipse(QRectF(r.dot).adjusted(0.5, 0.5, -0.5, -0.5));
      }
      QFont title = view_font(widget, TextStyle::Body);
      title.setWeight(QFont::DemiBold);
      draw_rig_text(painter, r.title, title, text, look.title);
      if (look.watched)
        painter->drawPixmap(r.watch.topLeft(),
                            symbol_pixmap(look.watch_symbol,
                                          look.silent ? severity_colour(SeverityColour::FaultMark, palette) : secondary,
                                          r.watch.width(), ratio));
      const QFont caption = view_font(widget, TextStyle::Caption, std::nullopt, false, true);
      draw_rig_text(painter, r.counts, caption, secondary, look.counts);
      if (!look.problems.isEmpty())
        draw_rig_text(painter, r.problems, caption,
                      selected ? text : severity_colour(SeverityColour::Caution, palette),
                      look.problems);
      draw_rig_text(painter, r.where, view_font(widget, TextStyle::Caption), secondary, look.where);
      break;
    }
    case RigRowKind::Twin: {
      // Validity is checked first because toInt turns a missing value into 0, which would pass for
      // a real universe number.
      const QVariant first = index.data(FirstUniverseRole);
      const TwinRowText words = twin_row_text(index.data().toString().toStdString(),
                                              first.isValid() ? std::optional<std::uint16_t>(first.toInt())
                                                              : std::nullopt);
      const QFont body = view_font(widget, TextStyle::Body),
                  mono = view_font(widget, TextStyle::Caption, std::nullopt, true);
      // Places both the symbol and the second line, which starts h + 2 below the first, as
      // sizeHint counted.
      const int h = QFontMetrics(body).height();
      // At the middle of the name's line.
      painter->drawPixmap(rect.left() + kRowPadX, rect.top() + kRowPadY + std::max(0, (h - mark) / 2),
                          symbol_pixmap(QStringLiteral("exclamationmark.triangle.fill"),
                                        severity_colour(SeverityColour::FaultMark, palette), mark, ratio));
      const int x = rect.left() + kRowPadX + mark + kRowGap;
      draw_rig_text(painter, QRect(x, rect.top() + kRowPadY, rect.right() - kRowPadX - x, h), body,
                    text, words.name);
      draw_rig_text(painter,
                    QRect(x, rect.top() + kRowPadY + h + 2, rect.right() - kRowPadX - x,
                          QFontMetrics(mono).height()),
                    mono, secondary, words.detail);
      break;
    }
  }
  painter->restore();
}

// `rect` must be the row's painted rectangle and `pos` in the same coordinates, since the regions
// are laid out anew from it. An empty result means no tip at that point.
QString RigRowDelegate::header_tooltip(const QModelIndex& index, const QRect& rect,
                                       const QPoint& pos, double scale) const {
  if (rig_kind_of(index) != RigRowKind::UniverseHeader) return {};
  const auto* line = line_of(facts_, index);
  if (!line) return {};
  const UniverseHeaderLook look = header_look(index, *line);
  const UniverseHeaderRegions r = universe_header_regions(look, rect, scale);
  // The watch region counts only while watched, as paint draws the symbol only then.
  if (look.watched && r.watch.contains(pos)) return look.watch_tooltip;
  if (r.counts.contains(pos)) return look.counts_tooltip;
  return {};
}

bool RigRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (!is_rig_row(index)) return rows_->helpEvent(event, view, option, index);
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const QString tip = header_tooltip(index, option.rect, event->pos(), text_scale_of(view));
  // A tip left from another part of the row is taken down, not left standing. The paragraph tag
  // makes the tip rich text, which wraps long lines, so the words are escaped to show any "<" or
  // "&" as typed.
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(event->globalPos(), QStringLiteral("<p>%1</p>").arg(tip.toHtmlEscaped()), view, option.rect);
  // Handled even with no tip to show, so the view does not look further for one.
  return true;
}

bool RigRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  // Clicks on the other rows must reach their own delegate, or whatever it does with them would
  // stop working.
  if (!is_rig_row(index)) return rows_->editorEvent(event, model, option, index);
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace veltrix::ui
