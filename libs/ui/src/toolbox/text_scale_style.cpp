// TextScaleStyle: the style's parts beside a text at that text's scale.

#include "veltrix/ui/toolbox/text_scale_style.hpp"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <algorithm>
#include <cmath>
#include <functional>

#include "veltrix/ui/toolbox/chosen_button.hpp"
#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// What a part `pixels` wide beside the 13-pixel body at scale 1 gains beside
// the text at `scale` in the font in use (negative where that is smaller).
int text_scale_gain(int pixels, double scale) { return side_for_text(pixels, scale) - pixels; }

// The scale of the text beside `widget`'s parts: its window's, but the
// desktop's own inside a menu or a tooltip, whose text keeps the desktop's size.
double text_scale_beside(const QWidget* widget) {
  if (!widget) return 1.0;
  const Qt::WindowType type = widget->window()->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip) return 1.0;
  return text_scale_of(widget);
}

// Beside a larger text Fusion's drawing of a control carries a mark in its
// state, so that the pixmap cache it keeps by state and size never hands a
// drawing at one scale (its arrow left out, its buttons wider) to a control
// of that size at another.
constexpr QStyle::StateFlag kDrawnAtTextScale = QStyle::State_Mini;

// The property that makes a push button compact (`make_compact`).
constexpr const char* kCompactButton = "compactButton";

// Qt's raster painter hands a fill of more than 95 spans (a span is a run
// of pixels on one row, so mostly one per row) to the shared thread pool in
// stripes, and waits for every stripe. On busy cores a stripe waits for a
// core, and the GUI thread with it: a scroll bar's groove and edges, drawn
// again at every change of a long list's length, held the GUI thread up to
// 16 ms at a time. A standing bar is drawn in bands of `kBandSide` rows, each
// into an image of the band's size (the base style sets clips of its own,
// so a clip of the painter's would not hold it to the band) and laid on
// the painter's device: no fill then has spans enough to be handed out.
constexpr int kBandSide = 48;
// A band is laid on the device `kStripSide` rows at a time: a widget with
// opaque children (a group box holding a table) is painted about them, so
// each of its rows is a span on each side of each child, and a band's rows
// laid at once had again been more than 95 spans.
constexpr int kStripSide = 8;

// Only a standing bar: one lying across, drawn in images of columns, came
// out a level or two off where its lines end at a band's edge (it still
// hands its lines along its width to the pool; the views show few).
// Across (`Qt::Horizontal`), the bands are of `kBandSide` columns.
void draw_in_bands(QPainter* painter, const QRect& rect, const std::function<void(QPainter*)>& draw,
                   Qt::Orientation across = Qt::Vertical) {
  const bool columns = across == Qt::Horizontal;
  const int length = columns ? rect.width() : rect.height();
  if (length <= kBandSide || !painter || !painter->device() ||
      painter->worldTransform().type() > QTransform::TxTranslate)
    return draw(painter);
  const qreal ratio = painter->device()->devicePixelRatioF();
  for (int at = 0; at < length; at += kBandSide) {
    const int side = std::min(kBandSide, length - at);
    const QRect band = columns ? QRect(rect.left() + at, rect.top(), side, rect.height())
                               : QRect(rect.left(), rect.top() + at, rect.width(), side);
    QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
      QPainter into(&image);
      into.setRenderHints(painter->renderHints());
      into.setPen(painter->pen());
      into.setBrush(painter->brush());
      into.setFont(painter->font());
      into.setLayoutDirection(painter->layoutDirection());
      into.translate(-band.topLeft());
      draw(&into);
    }
    for (int row = 0; row < band.height(); row += kStripSide) {
      const int rows = std::min(kStripSide, band.height() - row);
      painter->drawImage(QRectF(band.left(), band.top() + row, band.width(), rows), image,
                         QRectF(0, row * ratio, image.width(), rows * ratio));
    }
  }
}

// A toolbar's lines along its width are drawn a pixel a span, so more than
// 95 of them in one line: a main window's toolbar is drawn in bands of
// `kBandSide` columns, each the painter's clip (the base style keeps the
// painter's clip there).
void draw_in_columns(QPainter* painter, const QRect& rect, const std::function<void()>& draw) {
  if (rect.width() <= kBandSide || !painter) return draw();
  for (int at = 0; at < rect.width(); at += kBandSide) {
    painter->save();
    painter->setClipRect(QRect(rect.left() + at, rect.top(), std::min(kBandSide, rect.width() - at), rect.height()),
                         Qt::IntersectClip);
    draw();
    painter->restore();
  }
}

// A header's section is drawn by the base style into a picture of the
// section's own size, whose lines along its width are a pixel a span, so a
// wide column's were handed to the shared pool; a clip of the painter's
// holds only where the picture is laid. A section wider than `kBandSide` is
// drawn in pieces of at most that many columns. Each piece but the last is
// the base style's drawing of a section `kSectionEdge` columns wider, laid
// under a clip of the piece: a section looks the same down every column
// but its last `kSectionEdge`, which hold its edge lines. The last piece is
// the section's own last `kBandSide` columns.
constexpr int kSectionEdge = 2;

template <typename Option>
void draw_section_in_pieces(QPainter* painter, Option option, const std::function<void(const QStyleOption*)>& draw) {
  const QRect whole = option.rect;
  if (whole.width() <= kBandSide || !painter || painter->worldTransform().type() > QTransform::TxTranslate)
    return draw(&option);
  const int last = whole.width() - kBandSide;
  for (int at = 0; at < last; at += kBandSide) {
    const int side = std::min(kBandSide, last - at);
    painter->save();
    painter->setClipRect(QRect(whole.left() + at, whole.top(), side, whole.height()), Qt::IntersectClip);
    option.rect = QRect(whole.left() + at, whole.top(), side + kSectionEdge, whole.height());
    draw(&option);
    painter->restore();
  }
  option.rect = QRect(whole.left() + last, whole.top(), kBandSide, whole.height());
  draw(&option);
}

}  // namespace

TextScaleStyle::TextScaleStyle(const QString& key) : QProxyStyle(QStyleFactory::create(key)) {}

void make_compact(QPushButton* button) {
  button->setProperty(kCompactButton, true);
  button->updateGeometry();
}

bool follows_text_scale(QStyle::PixelMetric metric) {
  switch (metric) {
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_RadioButtonLabelSpacing:
    case QStyle::PM_MenuButtonIndicator:
      return true;
    default:
      return false;
  }
}

int TextScaleStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  const int base = QProxyStyle::pixelMetric(metric, option, widget);
  if (!widget || !follows_text_scale(metric)) return base;
  return base + text_scale_gain(base, text_scale_beside(widget));
}

// The width a combo box's arrow or a spin box's buttons gain at `widget`'s
// text; 0 for any other control and beside the 13-pixel body at scale 1.
int TextScaleStyle::buttons_gain(ComplexControl control, const QStyleOptionComplex* option,
                                 const QWidget* widget) const {
  if (!widget || !option || (control != CC_ComboBox && control != CC_SpinBox)) return 0;
  const double scale = text_scale_beside(widget);
  const SubControl buttons = control == CC_ComboBox ? SC_ComboBoxArrow : SC_SpinBoxUp;
  return text_scale_gain(QProxyStyle::subControlRect(control, option, buttons, widget).width(), scale);
}

QRect TextScaleStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                     const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  const int gain = buttons_gain(control, option, widget);
  if (gain == 0) return rect;
  // The arrow or the buttons take what they gain from the text field beside them.
  const bool buttons = control == CC_ComboBox ? part == SC_ComboBoxArrow
                                              : part == SC_SpinBoxUp || part == SC_SpinBoxDown;
  const bool field = control == CC_ComboBox ? part == SC_ComboBoxEditField : part == SC_SpinBoxEditField;
  const bool left_to_right = option->direction != Qt::RightToLeft;
  if (buttons && left_to_right) rect.setLeft(rect.left() - gain);
  if (buttons && !left_to_right) rect.setRight(rect.right() + gain);
  if (field && left_to_right) rect.setRight(rect.right() - gain);
  if (field && !left_to_right) rect.setLeft(rect.left() + gain);
  return rect;
}

QSize TextScaleStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
  QSize whole = QProxyStyle::sizeFromContents(type, option, size, widget);
  // A combo box or a spin box is wider by what its arrow or buttons gain,
  // so that its text keeps the room it had.
  const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
  if (type == CT_ComboBox) whole.rwidth() += buttons_gain(CC_ComboBox, complex, widget);
  if (type == CT_SpinBox) whole.rwidth() += buttons_gain(CC_SpinBox, complex, widget);
  if (type == CT_PushButton) {
    const int from_font = push_button_width(option, size, widget);
    const bool compact = widget && widget->property(kCompactButton).toBool();
    whole.setWidth(compact && from_font > 0 ? from_font : std::max(whole.width(), from_font));
  }
  return whole;
}

// The base style keeps a few pixels beside a push button's label, its
// margin and frame, whatever the label's size: beside a large label (a
// large desktop font, a large text size) "Export…" touched its frame. The
// room beside the label is as much larger as the label's line is than the
// line of the 13-pixel body in the same face. A flat button keeps the base
// style's room.
int TextScaleStyle::push_button_width(const QStyleOption* option, const QSize& label, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  // A flat button (a link, a quiet Dismiss) draws no frame to keep room from.
  if (!button || button->text.isEmpty() || button->features & QStyleOptionButton::Flat) return 0;
  const int room = pixelMetric(PM_ButtonMargin, option, widget) + 2 * pixelMetric(PM_DefaultFrameWidth, option, widget);
  QFont body = widget ? widget->font() : QFont();
  body.setPixelSize(13);
  const double ratio = option->fontMetrics.height() / QFontMetricsF(body).height();
  return label.width() + static_cast<int>(std::lround(room * std::max(1.0, ratio)));
}

void TextScaleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  // A tool button's panel comes here as a command button's too.
  if (element == PE_PanelButtonCommand && option && draws_chosen_button(*option))
    return draw_chosen_panel(*option, painter, widget);
  // A push button that has the keyboard wears the ring inside its outline:
  // the base style gives a default button the outline it gives focus, so a
  // default button looked the same with the keyboard and without.
  if (element == PE_PanelButtonCommand && option && qstyleoption_cast<const QStyleOptionButton*>(option) &&
      has_keyboard(*option) && (option->state & State_KeyboardFocusChange)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return draw_focus_ring(painter, option->rect, *option, widget ? text_scale_beside(widget) : 1.0);
  }
  // A row's or a cell's mark of the keyboard, plain enough to see on the
  // selection's fill (the base style's is a faint line of that fill's colour).
  if (element == PE_FrameFocusRect && option && (option->state & State_Item) &&
      qobject_cast<const QAbstractItemView*>(widget))
    return draw_focus_ring(painter, option->rect, *option, text_scale_beside(widget));
  // Fusion's group box frame is a picture stretched over the whole box:
  // its middle, a span a row, had been handed to the pool on a box over 95
  // rows high (a report's first show waited there for about 6 ms on busy
  // cores). A box is drawn in bands as a standing scroll bar is.
  if (element == PE_FrameGroupBox && option)
    return draw_in_bands(painter, option->rect, [&](QPainter* into) {
      QProxyStyle::drawPrimitive(element, option, into, widget);
    });
  const bool arrow = element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown ||
                     element == PE_IndicatorArrowLeft || element == PE_IndicatorArrowRight;
  // Only an arrow asks for the text's scale: every table cell's panel comes
  // here too, and the scale is looked up from the widget up to its window.
  if (!arrow) return QProxyStyle::drawPrimitive(element, option, painter, widget);
  const int side = side_for_text(8, widget && option ? text_scale_beside(widget) : 1.0);
  if (side <= 8) return QProxyStyle::drawPrimitive(element, option, painter, widget);
  // The desktop draws an arrow 8 wide and 8/14 of that deep whatever its
  // room; beside a larger text it is as much larger, as far as the room holds it.
  const QRectF room = option->rect;
  const double wide = std::min({static_cast<double>(side), room.width(), room.height()});
  const double deep = wide * 8 / 14;
  const QPointF centre = room.center();
  QPolygonF triangle;
  switch (element) {
    case PE_IndicatorArrowUp:
      triangle << QPointF(-wide / 2, deep / 2) << QPointF(wide / 2, deep / 2) << QPointF(0, -deep / 2);
      break;
    case PE_IndicatorArrowDown:
      triangle << QPointF(-wide / 2, -deep / 2) << QPointF(wide / 2, -deep / 2) << QPointF(0, deep / 2);
      break;
    case PE_IndicatorArrowLeft:
      triangle << QPointF(deep / 2, -wide / 2) << QPointF(deep / 2, wide / 2) << QPointF(-deep / 2, 0);
      break;
    default:
      triangle << QPointF(-deep / 2, -wide / 2) << QPointF(-deep / 2, wide / 2) << QPointF(deep / 2, 0);
      break;
  }
  triangle.translate(centre);
  const QPalette::ColorGroup group = option->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  QColor ink = option->palette.color(group, QPalette::WindowText);
  ink.setAlpha(160);  // as faint as the desktop's own arrows
  painter->setBrush(ink);
  painter->drawPolygon(triangle);
  painter->restore();
}

const QPalette& TextScaleStyle::chosen_palette(const QPalette& palette) const {
  auto found = chosen_palettes_.constFind(palette.cacheKey());
  if (found == chosen_palettes_.constEnd()) {
    if (chosen_palettes_.size() >= 64) chosen_palettes_.clear();
    found = chosen_palettes_.insert(palette.cacheKey(), chosen_button_palette(palette));
  }
  return *found;
}

void TextScaleStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  // A progress bar's chunk has lines along its width drawn a pixel a span,
  // and a read's bar is drawn again at each unit read: it is drawn in
  // images of columns (the base style sets a clip of its own there, so the
  // painter's clip would not hold it to a column). Soft edges come out a
  // level or two off where a column ends.
  if ((element == CE_ProgressBarGroove || element == CE_ProgressBarContents) && option)
    return draw_in_bands(
        painter, option->rect,
        [&](QPainter* into) { QProxyStyle::drawControl(element, option, into, widget); }, Qt::Horizontal);
  if (element == CE_HeaderSection && option) {
    const auto draw = [&](const QStyleOption* piece) { QProxyStyle::drawControl(element, piece, painter, widget); };
    if (const auto* header = qstyleoption_cast<const QStyleOptionHeaderV2*>(option))
      return draw_section_in_pieces(painter, *header, draw);
    if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
      return draw_section_in_pieces(painter, *header, draw);
  }
  if (element == CE_ToolBar && option)
    return draw_in_columns(painter, option->rect, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
  const bool label = element == CE_PushButtonLabel || element == CE_ToolButtonLabel;
  if (!label || !option || (option->state & State_Enabled) || !draws_chosen_button(*option))
    return QProxyStyle::drawControl(element, option, painter, widget);
  const auto draw = [&](auto copy) {
    copy.palette = chosen_palette(option->palette);
    copy.palette.setCurrentColorGroup(option->palette.currentColorGroup());
    QProxyStyle::drawControl(element, &copy, painter, widget);
  };
  if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) return draw(*button);
  if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) return draw(*tool);
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TextScaleStyle::draw_chosen_panel(const QStyleOption& option, QPainter* painter, const QWidget* widget) const {
  const QPalette& found = chosen_palette(option.palette);
  // The option keeps its kind: the base style reads a push button's default and flat flags.
  const auto draw = [&](auto copy) {
    copy.palette = found;
    // The key names the colours, not the group a disabled or inactive button draws in.
    copy.palette.setCurrentColorGroup(option.palette.currentColorGroup());
    QProxyStyle::drawPrimitive(PE_PanelButtonCommand, &copy, painter, widget);
  };
  if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option)) return draw(*button);
  if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(&option)) return draw(*tool);
  draw(option);
}

void TextScaleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
  // Beside a larger text (the text size's or the desktop font's) the arrows are drawn larger.
  const bool larger = widget && option && side_for_text(8, text_scale_beside(widget)) > 8;
  if (larger && control == CC_ComboBox)
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      // Fusion draws the arrow 8 pixels wide whatever its room: the box is
      // drawn without it and the arrow at the text's scale over it.
      QStyleOptionComboBox bare = *combo;
      bare.subControls &= ~SC_ComboBoxArrow;
      bare.state |= kDrawnAtTextScale;
      QProxyStyle::drawComplexControl(control, &bare, painter, widget);
      if (combo->subControls & SC_ComboBoxArrow) {
        QStyleOption arrow = *combo;
        arrow.rect = subControlRect(control, combo, SC_ComboBoxArrow, widget);
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
      }
      return;
    }
  if (larger && control == CC_SpinBox)
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        spin && spin->buttonSymbols == QAbstractSpinBox::UpDownArrows) {
      draw_spin_box(*spin, painter, widget);
      return;
    }
  if (control == CC_ScrollBar)
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option); bar && bar->orientation == Qt::Vertical)
      return draw_in_bands(painter, bar->rect, [&](QPainter* into) {
        QProxyStyle::drawComplexControl(control, option, into, widget);
      });
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void TextScaleStyle::draw_spin_box(const QStyleOptionSpinBox& spin, QPainter* painter, const QWidget* widget) const {
  // Fusion has no spin box without its 8-pixel arrows: it draws one into a
  // picture here, the arrows are taken out of the picture, and the arrows
  // are drawn at the text's scale over it.
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  QImage drawn((QSizeF(spin.rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  drawn.setDevicePixelRatio(ratio);
  drawn.fill(Qt::transparent);
  QStyleOptionSpinBox at_origin = spin;
  at_origin.rect.moveTopLeft(QPoint(0, 0));
  at_origin.state |= kDrawnAtTextScale;
  const QRect up = subControlRect(CC_SpinBox, &at_origin, SC_SpinBoxUp, widget);
  const QRect down = subControlRect(CC_SpinBox, &at_origin, SC_SpinBoxDown, widget);
  {
    QPainter into(&drawn);
    QProxyStyle::drawComplexControl(CC_SpinBox, &at_origin, &into, widget);
    // The buttons' shading runs from top to bottom, so every row of them is
    // one colour across: a column between the buttons' edge and the arrows,
    // stretched across the arrows, takes them away. Fusion's arrows are 8
    // pixels at 96 dots an inch, centred in each button.
    const QRect buttons = up.united(down);
    const int half = static_cast<int>(std::ceil(4.0 * (widget ? widget->logicalDpiX() : 96) / 96.0)) + 2;
    const bool left_to_right = spin.direction != Qt::RightToLeft;
    const int sample = left_to_right ? buttons.left() + 3 : buttons.right() - 3;
    const int from = std::max(buttons.center().x() - half, left_to_right ? sample + 1 : buttons.left() + 3);
    const int to = std::min(buttons.center().x() + half, left_to_right ? buttons.right() - 3 : sample - 1);
    if (to > from) {
      const QRect pixels(QPointF(sample * ratio, buttons.top() * ratio).toPoint(),
                         QSize(1, static_cast<int>(std::lround(buttons.height() * ratio))));
      const QImage column = drawn.copy(pixels);
      into.setCompositionMode(QPainter::CompositionMode_Source);
      into.drawImage(QRectF(from, buttons.top(), to - from + 1, buttons.height()), column,
                     QRectF(0, 0, column.width(), column.height()));
    }
  }
  painter->drawImage(spin.rect.topLeft(), drawn);
  const bool enabled = spin.state & State_Enabled;
  const struct {
    PrimitiveElement element;
    QRect rect;
    QAbstractSpinBox::StepEnabledFlag step;
  } arrows[] = {{PE_IndicatorArrowUp, up.adjusted(0, 0, 0, 1), QAbstractSpinBox::StepUpEnabled},
                {PE_IndicatorArrowDown, down, QAbstractSpinBox::StepDownEnabled}};
  for (const auto& each : arrows) {
    QStyleOption arrow = spin;
    arrow.rect = each.rect.translated(spin.rect.topLeft());
    if (!enabled || !(spin.stepEnabled & each.step)) arrow.state &= ~State_Enabled;
    proxy()->drawPrimitive(each.element, &arrow, painter, widget);
  }
}

}  // namespace veltrix::ui
