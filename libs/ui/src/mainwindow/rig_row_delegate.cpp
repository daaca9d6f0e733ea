// RigRowDelegate: the painted notice, universe header, error and twin rows.

#include "veltrix/ui/mainwindow/rig_row_delegate.hpp"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <cmath>

#include "sidebar_row_metrics.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

RigRowKind rig_kind_of(const QModelIndex& index) {
  return static_cast<RigRowKind>(index.data(FixtureListModel::KindRole).toInt());
}

const appmodel::UniverseLine* line_of(const appmodel::CoreFacts& facts, const QModelIndex& index) {
  const int universe = index.data(UniverseRole).toInt();
  for (const auto& line : facts.universes())
    if (line.universe == universe) return &line;
  return nullptr;
}

// Where the parts of a header row lie.
struct HeaderRegions {
  QRect dot, title, watch, counts, problems, where;
  int height = 0;
};

HeaderRegions layout_header(const UniverseHeaderLook& look, const QRect& rect, double scale) {
  HeaderRegions r;
  QFont title_font = view_font(scale, TextStyle::Body);
  title_font.setWeight(QFont::DemiBold);
  const QFontMetrics title(title_font),
      caption(view_font(scale, TextStyle::Caption, std::nullopt, false, true));
  const int top_h = std::max(title.height(), kRowMark);
  const int y = rect.top() + kRowPadY;
  int x = rect.left() + kRowPadX;
  int right = rect.right() - kRowPadX;
  if (look.dot) {
    // As much larger as the title beside it.
    const int dot = row_side_at(kRowDot, scale);
    r.dot = QRect(x, y + (top_h - dot) / 2, dot, dot);
    x += dot + kRowGap;
  }
  if (!look.problems.isEmpty()) {
    const int w = caption.horizontalAdvance(look.problems);
    r.problems = QRect(right - w + 1, y, w, top_h);
    right = r.problems.left() - kRowGap;
  }
  const int counts_w = caption.horizontalAdvance(look.counts);
  r.counts = QRect(right - counts_w + 1, y, counts_w, top_h);
  right = r.counts.left() - kRowGap;
  if (look.watched) {
    r.watch = QRect(right - kRowMark + 1, y + (top_h - kRowMark) / 2, kRowMark, kRowMark);
    right = r.watch.left() - kRowGap;
  }
  r.title = QRect(x, y, std::max(0, right - x), top_h);
  r.where = QRect(rect.left() + kRowPadX, y + top_h + 2, rect.width() - 2 * kRowPadX, caption.height());
  r.height = r.where.bottom() + 1 - rect.top() + kRowPadY;
  return r;
}

void draw_rig_text(QPainter* painter, const QRect& rect, const QFont& font, const QColor& colour,
                   const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
  painter->setFont(font);
  painter->setPen(colour);
  painter->drawText(rect, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
}

// The height of a symbol and wrapped text.
int wrapped_height(const QString& text, const QFont& font, int width) {
  const int text_width = std::max(40, width - 2 * kRowPadX - kRowMark - kRowGap);
  return 2 * kRowPadY + std::max(kRowMark, QFontMetrics(font).boundingRect(QRect(0, 0, text_width, 100000),
                                                                      Qt::TextWordWrap, text).height());
}

}  // namespace

RigRowDelegate::RigRowDelegate(const appmodel::CoreFacts& facts, const appmodel::Readings& readings,
                               const appmodel::WatchModel& watch, const appmodel::MonitorModel& monitor,
                               FixtureRowDelegate* rows, QObject* parent)
    : QStyledItemDelegate(parent), facts_(facts), readings_(readings), watch_(watch), monitor_(monitor), rows_(rows) {}

UniverseHeaderLook RigRowDelegate::header_look(const QModelIndex& index, const appmodel::UniverseLine& line) const {
  // The look the row was laid out with: the line's units are not asked again at each paint.
  if (auto look = universe_header_look_of_text(index.data(FixtureListModel::LookRole).toString())) return *look;
  return universe_header_look(universe_header_facts(readings_, watch_, monitor_, line));
}

bool RigRowDelegate::is_rig_row(const QModelIndex& index) const {
  return index.data(FixtureListModel::KindRole).toInt() >= static_cast<int>(RigRowKind::Notice);
}

QSize RigRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!is_rig_row(index)) return rows_->sizeHint(option, index);
  const int width = option.rect.width() > 0 ? option.rect.width() : 240;
  const double scale = text_scale_of(option.widget);
  const QFont callout = view_font(scale, TextStyle::Callout);
  switch (rig_kind_of(index)) {
    case RigRowKind::Notice:
    case RigRowKind::UniverseError:
      return {width, wrapped_height(index.data().toString(), callout, width)};
    case RigRowKind::UniverseHeader: {
      const auto* line = line_of(facts_, index);
      if (!line) break;
      return {width, layout_header(header_look(index, *line),
                                   QRect(0, 0, width, 0), scale)
                         .height};
    }
    case RigRowKind::Twin:
      return {width,
              2 * kRowPadY + QFontMetrics(view_font(scale, TextStyle::Body)).height() + 2 +
                  QFontMetrics(view_font(scale, TextStyle::Caption, std::nullopt, true)).height()};
  }
  return {width, 24};
}

void RigRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!is_rig_row(index)) return rows_->paint(painter, option, index);
  QStyleOptionViewItem panel = option;
  initStyleOption(&panel, index);
  panel.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  const QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
  const QColor secondary = selected ? text : secondary_text(palette);
  const qreal ratio = painter->device()->devicePixelRatioF();
  const QRect rect = option.rect;
  painter->save();
  switch (rig_kind_of(index)) {
    case RigRowKind::Notice:
    case RigRowKind::UniverseError: {
      const bool error = rig_kind_of(index) == RigRowKind::UniverseError;
      const QColor colour = error ? severity_colour(SeverityColour::Fault, palette) : text;
      const QString symbol = error ? QStringLiteral("exclamationmark.octagon.fill") : QStringLiteral("info.circle");
      painter->drawPixmap(rect.left() + kRowPadX, rect.top() + kRowPadY,
                          symbol_pixmap(symbol, error ? colour : secondary, kRowMark, ratio));
      painter->setFont(view_font(widget, TextStyle::Callout));
      painter->setPen(colour);
      painter->drawText(rect.adjusted(kRowPadX + kRowMark + kRowGap, kRowPadY, -kRowPadX, -kRowPadY),
                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, index.data().toString());
      break;
    }
    case RigRowKind::UniverseHeader: {
      const auto* line = line_of(facts_, index);
      if (!line) break;
      const UniverseHeaderLook look = header_look(index, *line);
      const HeaderRegions r = layout_header(look, rect, text_scale_of(widget));
      if (look.dot) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(severity_colour(mark_colour(*look.dot), palette));
        painter->drawEllipse(QRectF(r.dot).adjusted(0.5, 0.5, -0.5, -0.5));
      }
      QFont title = view_font(widget, TextStyle::Body);
      title.setWeight(QFont::DemiBold);
      draw_rig_text(painter, r.title, title, text, look.title);
      if (look.watched)
        painter->drawPixmap(r.watch.topLeft(),
                            symbol_pixmap(look.watch_symbol,
                                          look.silent ? severity_colour(SeverityColour::FaultMark, palette) : secondary,
                                          kRowMark, ratio));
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
      const QVariant first = index.data(FirstUniverseRole);
      const TwinRowText words = twin_row_text(index.data().toString().toStdString(),
                                              first.isValid() ? std::optional<std::uint16_t>(first.toInt())
                                                              : std::nullopt);
      painter->drawPixmap(rect.left() + kRowPadX, rect.top() + kRowPadY,
                          symbol_pixmap(QStringLiteral("exclamationmark.triangle.fill"),
                                        severity_colour(SeverityColour::FaultMark, palette), kRowMark, ratio));
      const int x = rect.left() + kRowPadX + kRowMark + kRowGap;
      const QFont body = view_font(widget, TextStyle::Body),
                  mono = view_font(widget, TextStyle::Caption, std::nullopt, true);
      const int h = QFontMetrics(body).height();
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

QString RigRowDelegate::header_tooltip(const QModelIndex& index, const QRect& rect,
                                       const QPoint& pos, double scale) const {
  if (rig_kind_of(index) != RigRowKind::UniverseHeader) return {};
  const auto* line = line_of(facts_, index);
  if (!line) return {};
  const UniverseHeaderLook look = header_look(index, *line);
  const HeaderRegions r = layout_header(look, rect, scale);
  if (look.watched && r.watch.contains(pos)) return look.watch_tooltip;
  if (r.counts.contains(pos)) return look.counts_tooltip;
  return {};
}

bool RigRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (!is_rig_row(index)) return rows_->helpEvent(event, view, option, index);
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const QString tip = header_tooltip(index, option.rect, event->pos(), text_scale_of(view));
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(event->globalPos(), QStringLiteral("<p>%1</p>").arg(tip.toHtmlEscaped()), view, option.rect);
  return true;
}

bool RigRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (!is_rig_row(index)) return rows_->editorEvent(event, model, option, index);
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace veltrix::ui
