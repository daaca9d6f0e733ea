// DmxSlotDelegate: the slot table's cells, drawn.

#include "veltrix/ui/output/dmx_slot_delegate.hpp"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionSlider>
#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

#include "veltrix/ui/output/dmx_rules.hpp"
#include "veltrix/ui/output/dmx_slot_model.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {
namespace {

constexpr int kGap = 10;  // between columns
constexpr int kSliderWidth = 130;
constexpr int kResetSide = 16;

int slot_scaled(double points, double scale) {
  return static_cast<int>(std::lround(points * text_ratio(scale)));
}

QFont caption_font(double scale) {
  return ScaledFont{TextStyle::Caption}.font(scale);
}
QFont digits(double scale, std::optional<QFont::Weight> weight = std::nullopt) {
  return ScaledFont{TextStyle::Body, weight, false, true}.font(scale);
}

struct Preset {
  QString title;
  int level;
};
std::array<Preset, 3> presets() {
  return {Preset{QCoreApplication::translate("DmxSheet", "0"), 0},
          Preset{QCoreApplication::translate("DmxSheet", "50"), 128},
          Preset{QCoreApplication::translate("DmxSheet", "Full"), 255}};
}

// The presets' ink: the palette's highlight, leaned toward the text until
// it reads on the table's ground (a dark palette's highlight is a dim blue
// on its dark grey).
QColor preset_ink(const QPalette& colours) {
  const QColor ground = colours.color(QPalette::Base), text = colours.color(QPalette::Text);
  const QColor accent = colours.color(QPalette::Highlight);
  for (int step = 0; step <= 10; ++step) {
    const double lean = step / 10.0;
    const QColor ink(static_cast<int>(accent.red() + (text.red() - accent.red()) * lean + 0.5),
                     static_cast<int>(accent.green() + (text.green() - accent.green()) * lean + 0.5),
                     static_cast<int>(accent.blue() + (text.blue() - accent.blue()) * lean + 0.5));
    if (contrast_ratio(ink, ground) >= 4.5) return ink;
  }
  return text;
}

QStyleOptionSlider slider_option(const QRect& rect, int level, const QWidget* widget) {
  QStyleOptionSlider slider;
  if (widget) slider.initFrom(widget);
  slider.rect = rect;
  slider.orientation = Qt::Horizontal;
  slider.minimum = 0;
  slider.maximum = 255;
  slider.singleStep = 1;
  slider.pageStep = 16;
  slider.sliderPosition = level;
  slider.sliderValue = level;
  slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  slider.state |= QStyle::State_Enabled;
  return slider;
}

QStyle* style_of(const QWidget* widget) {
  return widget ? widget->style() : QApplication::style();
}

// The part of a cell its content takes, the gap to the next column left out.
QRect inner(const QRect& cell) {
  return cell.adjusted(kGap / 2, 0, -kGap / 2, 0);
}

void draw_slot_text(QPainter* painter, const QRect& rect, const QFont& font, const QColor& colour,
                    const QString& text, Qt::Alignment align) {
  painter->setFont(font);
  painter->setPen(colour);
  // Cut only what does not fit: measured at its real (fractional) width, a
  // name as wide as its rect is drawn whole.
  const QFontMetricsF metrics(font);
  const QString shown = metrics.horizontalAdvance(text) <= rect.width()
                            ? text
                            : metrics.elidedText(text, Qt::ElideRight, rect.width());
  painter->drawText(rect, static_cast<int>(align | Qt::AlignVCenter), shown);
}

// The whole pixels a text takes in `font`, its fraction rounded up.
int dmx_text_width(const QFont& font, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

}  // namespace

DmxSlotDelegate::DmxSlotDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int DmxSlotDelegate::column_width(int column) const {
  switch (column) {
    case DmxSlotModel::Channel:
    case DmxSlotModel::Landing:
      return QFontMetrics(digits(scale_)).horizontalAdvance(QStringLiteral("0000")) + kGap;
    case DmxSlotModel::Name:
      return std::max(slot_scaled(200, scale_) + kGap, widest_name());
    case DmxSlotModel::Slider:
      return slot_scaled(kSliderWidth, scale_) + kGap;
    case DmxSlotModel::Level:
      return slot_scaled(76, scale_) + kGap;
    case DmxSlotModel::Presets: {
      const QFontMetrics metrics(caption_font(scale_));
      int width = 0;
      for (const Preset& preset : presets()) width += metrics.horizontalAdvance(preset.title) + 8;
      return width + kGap;
    }
    case DmxSlotModel::Reset:
      return slot_scaled(kResetSide, scale_) + 8 + kGap;
    case DmxSlotModel::Meaning:
      return std::max(slot_scaled(170, scale_), widest_meaning()) + kGap + 12;
    default:
      return kGap;
  }
}

int DmxSlotDelegate::widest_name() const {
  if (!rows_) return 0;
  const QFont body = ScaledFont{TextStyle::Body}.font(scale_);
  const QFont small = caption_font(scale_);
  // The head ("Slot") in the header's caption font.
  int widest = kGap + dmx_text_width(small, rows_->headerData(DmxSlotModel::Name, Qt::Horizontal).toString());
  for (int r = 0; r < rows_->rowCount(); ++r) {
    const appmodel::DmxRow& row = rows_->row(r);
    // As the cell draws it: the indent, the name, then each mark 4 after.
    int width = kGap + (row.is_secondary ? 14 : 0) + dmx_text_width(body, QString::fromStdString(row.label));
    if (row.is_secondary) width += 4 + dmx_text_width(small, QString::fromStdString(row.kind));
    if (const QString mark = label_mark(row.label_source); !mark.isEmpty()) width += 4 + dmx_text_width(small, mark);
    widest = std::max(widest, width);
  }
  return widest;
}

int DmxSlotDelegate::widest_meaning() const {
  if (!rows_) return 0;
  const QFont small = caption_font(scale_);
  int widest = 0;
  for (int r = 0; r < rows_->rowCount(); ++r)
    widest = std::max(widest, dmx_text_width(small, rows_->index(r, DmxSlotModel::Meaning).data().toString()));
  return widest;
}

int DmxSlotDelegate::row_height() const {
  constexpr int kRowAtOne = 26;
  // The names and levels are the row's tallest text.
  const auto text_height = [](double scale) {
    return static_cast<int>(std::ceil(QFontMetricsF(digits(scale)).height()));
  };
  return std::max(kRowAtOne, kRowAtOne - text_height(1.0) + text_height(scale_));
}

int DmxSlotDelegate::table_width() const {
  int width = 0;
  for (int column = 0; column < DmxSlotModel::ColumnCount; ++column) width += column_width(column);
  return width;
}

std::vector<int> DmxSlotDelegate::column_widths(int room) const {
  std::vector<int> widths;
  for (int column = 0; column < DmxSlotModel::ColumnCount; ++column) widths.push_back(column_width(column));
  int short_by = table_width() - room;
  // The meaning gives up the room its texts leave first, then the name
  // likewise, then the slider down to its length at actual size; only then
  // do the texts give way: the meaning (its tooltip lists every band), the
  // name, and on a screen too narrow even for those the meaning all of it
  // (the name's tooltip says it then) and the name more.
  const int meaning_texts = widest_meaning() > 0 ? widest_meaning() + kGap + 12 : 0;
  const std::pair<int, int> yielding[] = {
      {DmxSlotModel::Meaning, meaning_texts},
      {DmxSlotModel::Name, rows_ ? widest_name() : slot_scaled(200, scale_) + kGap},
      {DmxSlotModel::Slider, kSliderWidth + kGap},
      {DmxSlotModel::Meaning, slot_scaled(60, scale_) + kGap + 12},
      {DmxSlotModel::Name, slot_scaled(90, scale_) + kGap},
      {DmxSlotModel::Slider, kSliderWidth + kGap},
      {DmxSlotModel::Meaning, 0},
      {DmxSlotModel::Name, slot_scaled(50, scale_) + kGap}};
  for (const auto& [column, least] : yielding) {
    if (short_by <= 0) break;
    auto& width = widths[static_cast<std::size_t>(column)];
    const int given = std::min(short_by, std::max(0, width - least));
    width -= given;
    short_by -= given;
  }
  return widths;
}

// The name's room in its cell: the cell less the indent of a secondary
// channel and the kind and source mark that follow the name.
namespace {
int dmx_name_room(const QRect& cell, const appmodel::DmxRow& row, double scale) {
  QStringList after;
  if (row.is_secondary) after << QString::fromStdString(row.kind);
  if (const QString mark = label_mark(row.label_source); !mark.isEmpty()) after << mark;
  int after_width = 0;
  for (const QString& text : after) after_width += dmx_text_width(caption_font(scale), text) + 4;
  return inner(cell).width() - (row.is_secondary ? 14 : 0) - after_width;
}
}  // namespace

bool DmxSlotDelegate::name_whole(const QRect& cell, const QModelIndex& index) const {
  const auto* table = qobject_cast<const DmxSlotModel*>(index.model());
  if (!table) return true;
  const QString name = QString::fromStdString(table->row(index.row()).label);
  return QFontMetricsF(ScaledFont{TextStyle::Body}.font(scale_)).horizontalAdvance(name) <=
         dmx_name_room(cell, table->row(index.row()), scale_);
}

bool DmxSlotDelegate::meaning_whole(const QRect& cell, const QModelIndex& index) const {
  const QString meaning = index.siblingAtColumn(DmxSlotModel::Meaning).data().toString();
  return meaning.isEmpty() ||
         QFontMetricsF(caption_font(scale_)).horizontalAdvance(meaning) <= inner(cell).width();
}

QRect DmxSlotDelegate::slider_rect(const QRect& cell) const {
  const QRect area = inner(cell);
  // As long as the text size makes it, or as its column has given way to.
  const int high = std::min(area.height(), slot_scaled(20, scale_));
  const int wide =
      std::min(slot_scaled(kSliderWidth, scale_), std::max(kSliderWidth, area.width()));
  return {area.left(), area.top() + (area.height() - high) / 2, wide, high};
}

// Where level 0 sits on the cell's slider and how many pixels the handle's
// centre travels up to 255, as the style lays the slider out.
DmxSlotDelegate::Track DmxSlotDelegate::slider_track(const QRect& cell, const QWidget* widget) const {
  const QStyleOptionSlider slider = slider_option(slider_rect(cell), 0, widget);
  QStyle* style = style_of(widget);
  const QRect groove =
      style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove, widget);
  const QRect handle =
      style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle, widget);
  return {groove.left() + handle.width() / 2, std::max(1, groove.width() - handle.width())};
}

int DmxSlotDelegate::slider_level_at(const QRect& cell, int x, const QWidget* widget) const {
  const Track track = slider_track(cell, widget);
  return QStyle::sliderValueFromPosition(0, 255, std::clamp(x - track.start, 0, track.span), track.span);
}

int DmxSlotDelegate::slider_x_of(const QRect& cell, int level, const QWidget* widget) const {
  const Track track = slider_track(cell, widget);
  return track.start + QStyle::sliderPositionFromValue(0, 255, level, track.span);
}

std::optional<int> DmxSlotDelegate::preset_at(const QRect& cell, const QPoint& pos) const {
  const QRect area = inner(cell);
  const QFontMetrics metrics(caption_font(scale_));
  int x = area.left();
  for (const Preset& preset : presets()) {
    const int width = metrics.horizontalAdvance(preset.title) + 8;
    if (pos.x() >= x && pos.x() < x + width) return preset.level;
    x += width;
  }
  return std::nullopt;
}

QRect DmxSlotDelegate::reset_rect(const QRect& cell) const {
  const QRect area = inner(cell);
  const int side = slot_scaled(kResetSide, scale_);
  return {area.left() + 4, area.top() + (area.height() - side) / 2, side, side};
}

void DmxSlotDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const auto* table = qobject_cast<const DmxSlotModel*>(index.model());
  if (!table) return;
  const appmodel::DmxRow& row = table->row(index.row());
  const QPalette& colours = option.palette;
  const QColor primary = colours.color(QPalette::Text);
  const QColor secondary = secondary_text(colours);
  const QRect area = inner(option.rect);
  painter->save();
  painter->setClipRect(option.rect);
  switch (index.column()) {
    case DmxSlotModel::Channel:
      draw_slot_text(painter, area, digits(scale_), primary, QString::number(row.channel),
                     Qt::AlignRight);
      break;
    case DmxSlotModel::Landing:
      draw_slot_text(painter, area, digits(scale_), secondary, index.data().toString(),
                     Qt::AlignRight);
      break;
    case DmxSlotModel::Name: {
      // The name, then (for a secondary channel) its kind, then the source mark, 4 apart.
      QRect rest = area.adjusted(row.is_secondary ? 14 : 0, 0, 0, 0);
      QStringList after;
      if (row.is_secondary) after << QString::fromStdString(row.kind);
      if (const QString mark = label_mark(row.label_source); !mark.isEmpty()) after << mark;
      const QFont body = ScaledFont{TextStyle::Body}.font(scale_);
      const int label_width = std::min(dmx_text_width(body, index.data().toString()),
                                       dmx_name_room(option.rect, row, scale_));
      draw_slot_text(painter,
                     QRect(rest.left(), rest.top(), std::max(0, label_width), rest.height()), body,
                     primary, index.data().toString(), Qt::AlignLeft);
      int x = rest.left() + std::max(0, label_width) + 4;
      for (const QString& text : after) {
        // Whole pixels, its fraction rounded up: the text's own advance fits.
        const int width = dmx_text_width(caption_font(scale_), text);
        draw_slot_text(painter, QRect(x, rest.top(), width, rest.height()), caption_font(scale_),
                       secondary, text, Qt::AlignLeft);
        x += width + 4;
      }
      break;
    }
    case DmxSlotModel::Slider: {
      const QStyleOptionSlider slider =
          slider_option(slider_rect(option.rect), row.level.value_or(0), option.widget);
      style_of(option.widget)
          ->drawComplexControl(QStyle::CC_Slider, &slider, painter, option.widget);
      break;
    }
    case DmxSlotModel::Level: {
      if (!row.level) {
        draw_slot_text(painter, area, ScaledFont{TextStyle::Body}.font(scale_), secondary,
                       QStringLiteral("—"), Qt::AlignRight);
        break;
      }
      // As LevelText draws it: the level, then its percentage in a 34-wide column.
      const bool raised = differs_from_default(row);
      const int percent_width = slot_scaled(34, scale_);
      const QRect percent(area.right() - percent_width + 1, area.top(), percent_width,
                          area.height());
      draw_slot_text(
          painter, percent, ScaledFont{TextStyle::Caption, std::nullopt, false, true}.font(scale_),
          secondary, QStringLiteral("%1%").arg(level_percent(*row.level)), Qt::AlignRight);
      const QRect value(area.left(), area.top(), area.width() - percent_width - 4, area.height());
      draw_slot_text(painter, value, digits(scale_, raised ? QFont::DemiBold : QFont::Normal),
                     raised ? severity_colour(SeverityColour::Caution, colours) : primary,
                     QString::number(*row.level), Qt::AlignRight);
      break;
    }
    case DmxSlotModel::Presets: {
      const QFontMetrics metrics(caption_font(scale_));
      int x = area.left();
      for (const Preset& preset : presets()) {
        const int width = metrics.horizontalAdvance(preset.title) + 8;
        draw_slot_text(painter, QRect(x, area.top(), width, area.height()), caption_font(scale_),
                       preset_ink(colours), preset.title, Qt::AlignLeft);
        x += width;
      }
      break;
    }
    case DmxSlotModel::Reset:
      // At its default the arrow is not drawn and does not answer.
      if (differs_from_default(row))
        painter->drawPixmap(
            reset_rect(option.rect),
            symbol_pixmap(QStringLiteral("arrow.uturn.backward"), secondary,
                          slot_scaled(kResetSide, scale_), painter->device()->devicePixelRatioF()));
      break;
    case DmxSlotModel::Meaning:
      draw_slot_text(painter, area, caption_font(scale_), secondary, index.data().toString(),
                     Qt::AlignLeft);
      break;
    default:
      break;
  }
  painter->restore();
}

QSize DmxSlotDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  return {column_width(index.column()), row_height()};
}

}  // namespace veltrix::ui
