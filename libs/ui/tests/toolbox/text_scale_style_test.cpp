// The style over the desktop's: check and radio indicators, their label
// room, combo box arrows and spin box buttons at a window's text scale; icons
// and scroll bars at the desktop's size; a checked button that stands for a
// choice filled as chosen on a light palette and a dark one; a long scroll
// bar, a wide toolbar, a tall group box, a wide progress bar and a wide
// header drawn as the desktop draws them without handing work to other
// threads.

#include "veltrix/ui/toolbox/text_scale_style.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtGui/QStandardItemModel>
#include <QtCore/QThreadPool>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "button_fill.hpp"
#include "cut_cells.hpp"
#include "large_desktops.hpp"
#include "veltrix/testing/qt/pool_held.hpp"
#include "veltrix/ui/startup/startup.hpp"

namespace veltrix::ui {
namespace text_scale_style_test {

// A window at `scale` as its text root sets it, and a widget in it drawn with `style`.
template <class Widget>
struct InWindow {
  QWidget window;
  Widget* widget;
  InWindow(double scale, QStyle* style) : widget(new Widget(&window)) {
    window.setProperty("textScale", scale);
    widget->setStyle(style);
  }
};

// A spin box's whole option with both arrow buttons, as the box draws itself.
QStyleOptionSpinBox spin_box_option(QSpinBox* box) {
  QStyleOptionSpinBox numbers;
  numbers.initFrom(box);
  numbers.rect = box->rect();
  numbers.subControls = QStyle::SC_All;
  numbers.buttonSymbols = QAbstractSpinBox::UpDownArrows;
  numbers.frame = true;
  return numbers;
}

TEST(TextScaleStyle, IndicatorsBesideTextFollowItsScaleAndIconsAndScrollBarsDoNot) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  InWindow<QCheckBox> actual(1.0, &style);
  InWindow<QCheckBox> largest(2.0, &style);
  InWindow<QCheckBox> small(0.85, &style);
  struct Row {
    QStyle::PixelMetric metric;
    bool scales;
  };
  const Row rows[] = {
      {QStyle::PM_IndicatorWidth, true},          {QStyle::PM_IndicatorHeight, true},
      {QStyle::PM_ExclusiveIndicatorWidth, true}, {QStyle::PM_ExclusiveIndicatorHeight, true},
      {QStyle::PM_CheckBoxLabelSpacing, true},    {QStyle::PM_RadioButtonLabelSpacing, true},
      {QStyle::PM_MenuButtonIndicator, true},     {QStyle::PM_ScrollBarExtent, false},
      {QStyle::PM_SmallIconSize, false},          {QStyle::PM_ToolBarIconSize, false},
      {QStyle::PM_ButtonIconSize, false},         {QStyle::PM_LayoutHorizontalSpacing, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.metric));
    const int base = desktop->pixelMetric(row.metric, nullptr, actual.widget);
    EXPECT_EQ(follows_text_scale(row.metric), row.scales);
    EXPECT_EQ(style.pixelMetric(row.metric, nullptr, actual.widget), base) << "the desktop's own at actual size";
    EXPECT_EQ(style.pixelMetric(row.metric, nullptr, largest.widget), row.scales ? 2 * base : base);
    if (row.scales) {
      EXPECT_EQ(style.pixelMetric(row.metric, nullptr, small.widget), std::lround(0.85 * base));
    }
    EXPECT_EQ(style.pixelMetric(row.metric, nullptr, nullptr), base) << "no widget: no window's scale";
  }
  EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, largest.widget), 28)
      << "Fusion's 14 beside text twice as large";
  // A menu of that window keeps the desktop's text, and its check marks their size.
  QMenu menu(&largest.window);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &menu),
            desktop->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &menu));
}

// A check box and a radio button at the largest size are as tall as their
// larger indicator, and a check box's indicator rect is that size.
TEST(TextScaleStyle, ButtonsHoldTheirLargerIndicators) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  InWindow<QCheckBox> box(2.0, &style);
  InWindow<QRadioButton> radio(2.0, &style);
  box.widget->setText(QStringLiteral("Every slot at one level"));
  radio.widget->setText(QStringLiteral("This fixture"));
  EXPECT_GE(box.widget->sizeHint().height(), 28);
  EXPECT_GE(radio.widget->sizeHint().height(), style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, radio.widget));
  box.widget->resize(box.widget->sizeHint());
  QStyleOptionButton option;
  option.initFrom(box.widget);
  option.text = box.widget->text();
  EXPECT_EQ(style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, box.widget).size(), QSize(28, 28));
}

// The indicators follow the text beside them whether the text size or the
// desktop's font made it larger: a check box's tick at 14 and 16 pt stands
// as near its words' height as Fusion's 14 beside the 13-pixel body (at
// 16 pt and 2.0 it had stayed 28 beside words 50 high), and the box asks
// for the room of both.
TEST(TextScaleStyle, IndicatorsFollowTheDesktopsFontAsTheTextSize) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
    SCOPED_TRACE(desktop.name());
    const testing_cells::DesktopFont font(desktop.font());
    InWindow<QCheckBox> box(desktop.scale, &style);
    box.widget->setFont(ScaledFont{TextStyle::Body}.font(desktop.scale));
    box.widget->setText(QStringLiteral("Check for PID library updates when connecting"));
    const int text = box.widget->fontMetrics().height();
    for (const auto metric : {QStyle::PM_IndicatorHeight, QStyle::PM_ExclusiveIndicatorHeight}) {
      const int side = style.pixelMetric(metric, nullptr, box.widget);
      EXPECT_GE(side, 0.8 * text) << "beside words " << text << " px high";
      EXPECT_LE(side, 1.2 * text) << "beside words " << text << " px high";
    }
    EXPECT_GE(box.widget->sizeHint().width(),
              box.widget->fontMetrics().horizontalAdvance(box.widget->text()) +
                  style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box.widget));
  }
}

// A push button keeps room beside its label as much larger as the label's
// line is than the 13-pixel body's (the base style's few pixels, its margin
// and frame), on every large desktop; beside the 13-pixel body it is
// the base style's own. The base style's few pixels had "Export…" touching
// its frame at 16 pt and text size 2.0. A flat button keeps the base's.
TEST(TextScaleStyle, APushButtonsRoomBesideItsLabelFollowsTheLabelsFont) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  const QString label = QStringLiteral("Reveal in File Manager…");
  int base_room = 0;  // the base style's beside the 13-pixel body
  {
    SCOPED_TRACE("the 13-pixel body");
    InWindow<QPushButton> plain(1.0, &style);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(13);
    plain.widget->setFont(body);
    plain.widget->setText(label);
    const int ours = plain.widget->sizeHint().width();
    plain.widget->setStyle(fusion.get());
    EXPECT_EQ(ours, plain.widget->sizeHint().width());
    base_room = ours - plain.widget->fontMetrics().horizontalAdvance(label);
    ASSERT_GT(base_room, 4);
  }
  for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
    SCOPED_TRACE(desktop.name());
    const testing_cells::DesktopFont font(desktop.font());
    InWindow<QPushButton> button(desktop.scale, &style);
    button.widget->setFont(ScaledFont{TextStyle::Body}.font(desktop.scale));
    button.widget->setText(label);
    QFont body = button.widget->font();
    body.setPixelSize(13);
    const double ratio = button.widget->fontMetrics().height() / QFontMetricsF(body).height();
    ASSERT_GT(ratio, 1.5);
    const int beside = button.widget->sizeHint().width() - button.widget->fontMetrics().horizontalAdvance(label);
    EXPECT_GE(beside, base_room * ratio - 2)
        << "room beside a label " << button.widget->fontMetrics().height() << " px high";
    EXPECT_LE(beside, base_room * ratio + 2);
    // A flat one (a link) draws no frame: the base style's room.
    button.widget->setFlat(true);
    const int flat = button.widget->sizeHint().width();
    button.widget->setStyle(fusion.get());
    EXPECT_EQ(flat, button.widget->sizeHint().width()) << "flat";
  }
}

// A combo box's arrow and a spin box's buttons are as much wider as the text
// scale makes them, taken from the text field beside them, and the control is
// wider by as much, so its text keeps its room; at actual size all is the
// desktop's.
TEST(TextScaleStyle, ComboArrowsAndSpinButtonsGrowBesideTheirText) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    InWindow<QComboBox> combo(scale, &style);
    combo.widget->addItems({QStringLiteral("2 s"), QStringLiteral("10 s")});
    combo.widget->resize(200, 40);
    QStyleOptionComboBox box;
    box.initFrom(combo.widget);
    box.rect = combo.widget->rect();
    const QRect arrow = style.subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxArrow, combo.widget);
    const QRect field = style.subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, combo.widget);
    const QRect arrow_at_one = desktop->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxArrow, combo.widget);
    const QRect field_at_one =
        desktop->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, combo.widget);
    EXPECT_EQ(arrow.width(), std::lround(scale * arrow_at_one.width()));
    EXPECT_EQ(arrow.right(), arrow_at_one.right());
    EXPECT_EQ(field_at_one.right() - field.right(), arrow_at_one.left() - arrow.left()) << "the field gives up what the arrow takes";
    const QSize content(80, 20);
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ComboBox, &box, content, combo.widget).width() -
                  desktop->sizeFromContents(QStyle::CT_ComboBox, &box, content, combo.widget).width(),
              arrow.width() - arrow_at_one.width());

    InWindow<QSpinBox> spin(scale, &style);
    spin.widget->resize(160, 40);
    const QStyleOptionSpinBox numbers = spin_box_option(spin.widget);
    for (const QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
      const QRect shown = style.subControlRect(QStyle::CC_SpinBox, &numbers, button, spin.widget);
      const QRect at_one = desktop->subControlRect(QStyle::CC_SpinBox, &numbers, button, spin.widget);
      EXPECT_EQ(shown.width(), std::lround(scale * at_one.width()));
      EXPECT_EQ(shown.right(), at_one.right());
      EXPECT_EQ(shown.height(), at_one.height());
    }
    const QRect up = style.subControlRect(QStyle::CC_SpinBox, &numbers, QStyle::SC_SpinBoxUp, spin.widget);
    const QRect edit = style.subControlRect(QStyle::CC_SpinBox, &numbers, QStyle::SC_SpinBoxEditField, spin.widget);
    const QRect up_at_one = desktop->subControlRect(QStyle::CC_SpinBox, &numbers, QStyle::SC_SpinBoxUp, spin.widget);
    const QRect edit_at_one =
        desktop->subControlRect(QStyle::CC_SpinBox, &numbers, QStyle::SC_SpinBoxEditField, spin.widget);
    EXPECT_EQ(up.left() - edit.right(), up_at_one.left() - edit_at_one.right()) << "the field ends where it did before the buttons";
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_SpinBox, &numbers, content, spin.widget).width() -
                  desktop->sizeFromContents(QStyle::CT_SpinBox, &numbers, content, spin.widget).width(),
              up.width() - up_at_one.width());
  }
}

// How many rows and columns of `button`'s picture are well darker than its
// background, the corner's colour.
QSize text_scale_style_arrow_extent(QToolButton* button) {
  const QImage image = button->grab().toImage();
  const int background = image.pixelColor(0, 0).lightness();
  int top = image.height(), bottom = -1, left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.lightness() > background * 6 / 10) continue;
      top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    }
  return bottom < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

// A disclosure's arrow is the desktop's at actual size and twice as large
// beside twice as large a text, pointing the same way.
TEST(TextScaleStyle, DisclosureArrowsGrowWithTheText) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  QSize at_one;
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    InWindow<QToolButton> disclosure(scale, &style);
    disclosure.widget->setAutoRaise(true);
    disclosure.widget->setArrowType(Qt::RightArrow);
    disclosure.widget->setFixedSize(32, 32);
    const QSize extent = text_scale_style_arrow_extent(disclosure.widget);
    ASSERT_TRUE(extent.isValid());
    EXPECT_GT(extent.height(), extent.width()) << "pointing right: taller than wide";
    if (scale == 1.0) {
      at_one = extent;
      EXPECT_LE(extent.height(), 9) << "the desktop's own arrow";
    } else {
      EXPECT_GE(extent.height(), 2 * at_one.height() - 2);
      EXPECT_LE(extent.height(), 2 * at_one.height() + 2);
    }
  }
}

// The extent of what is drawn well darker than the button's shading inside
// `part` of `image`: the arrow's glyph; an empty size where nothing is.
QSize text_scale_style_glyph_in(const QImage& image, const QRect& part) {
  // Inside the part's edges (the frame's outline and the buttons' divider);
  // the shading's lightest at its left, clear of the glyph, is the background.
  const QRect inside = part.adjusted(3, 3, -3, -3);
  int shading = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    shading = std::max(shading, image.pixelColor(inside.left(), y).lightness());
  int top = image.height(), bottom = -1, left = image.width(), right = -1;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (image.pixelColor(x, y).lightness() > shading * 7 / 10) continue;
      top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    }
  return bottom < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

// A combo box's arrow and a spin box's two arrows are drawn at the text
// scale (Fusion stops at 8 pixels whatever the room), one glyph each with
// no smaller one left inside; at actual size the drawing is the desktop's own.
TEST(TextScaleStyle, ComboAndSpinArrowsAreDrawnAtTheTextScale) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  const auto drawn = [](QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
  };
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    InWindow<QComboBox> combo(scale, &style);
    combo.widget->addItems({QStringLiteral("2 s"), QStringLiteral("10 s")});
    combo.widget->resize(240, static_cast<int>(30 * scale));
    InWindow<QSpinBox> spin(scale, &style);
    spin.widget->setRange(0, 10);
    spin.widget->setValue(5);
    spin.widget->resize(200, static_cast<int>(30 * scale));
    if (scale == 1.0) {
      InWindow<QComboBox> own_combo(scale, desktop.get());
      own_combo.widget->addItems({QStringLiteral("2 s"), QStringLiteral("10 s")});
      own_combo.widget->resize(combo.widget->size());
      InWindow<QSpinBox> own_spin(scale, desktop.get());
      own_spin.widget->setRange(0, 10);
      own_spin.widget->setValue(5);
      own_spin.widget->resize(spin.widget->size());
      EXPECT_EQ(drawn(combo.widget), drawn(own_combo.widget)) << "the combo box is not the desktop's own";
      EXPECT_EQ(drawn(spin.widget), drawn(own_spin.widget)) << "the spin box is not the desktop's own";
      continue;
    }
    QStyleOptionComboBox box;
    box.initFrom(combo.widget);
    box.rect = combo.widget->rect();
    const QRect arrow = style.subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxArrow, combo.widget);
    const QSize glyph = text_scale_style_glyph_in(drawn(combo.widget), arrow);
    ASSERT_TRUE(glyph.isValid()) << "no arrow in the combo box";
    EXPECT_GE(glyph.width(), 14) << "the desktop's 8-pixel arrow beside text twice as large";
    EXPECT_GT(glyph.width(), glyph.height()) << "pointing down: wider than deep";

    const QStyleOptionSpinBox numbers = spin_box_option(spin.widget);
    const QImage picture = drawn(spin.widget);
    for (const QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
      SCOPED_TRACE(button == QStyle::SC_SpinBoxUp ? "up" : "down");
      const QRect part = style.subControlRect(QStyle::CC_SpinBox, &numbers, button, spin.widget);
      const QSize each = text_scale_style_glyph_in(picture, part);
      ASSERT_TRUE(each.isValid()) << "no arrow in the button";
      EXPECT_GE(each.width(), 14);
      EXPECT_LE(each.height(), part.height()) << "one glyph, within its button";
      // Nothing of the desktop's small arrow left beside the large one's
      // point: the row through the glyph's middle is ink from edge to edge.
      int ink = 0;
      const int middle = part.center().y();
      for (int x = part.left() + 3; x <= part.right() - 3; ++x)
        if (picture.pixelColor(x, middle).lightness() < picture.pixelColor(part.left() + 3, middle).lightness() * 7 / 10) ++ink;
      EXPECT_GE(ink, 4);
    }
  }
}

// A checked button that stands for a choice (a switch's segment, a picker's
// push button) is filled as chosen: clearly apart from its unchecked
// neighbour and nearer the palette's highlight, on the dark palette as on
// the light one, with its text still legible on it. The desktop style only
// shades it a little darker, which on the dark palette reads as the half
// not chosen. Disabled, it is muted, its text still plain on it. A disclosure's checked state says
// open, not chosen: it keeps the desktop's look.
TEST(TextScaleStyle, ACheckedChoiceIsFilledAsChosenOnEitherPalette) {
  using button_fill::contrast;
  using button_fill::distance;
  using button_fill::fill_of;
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  struct Kind {
    const char* what;
    std::function<QAbstractButton*(QWidget*)> make;
    bool choice;
  };
  const std::vector<Kind> kinds{
      {"a switch's segment", [](QWidget* parent) { return new QToolButton(parent); }, true},
      {"a picker's push button", [](QWidget* parent) { return new QPushButton(parent); }, true},
      {"a disclosure",
       [](QWidget* parent) {
         auto* disclosure = new QToolButton(parent);
         disclosure->setAutoRaise(true);
         return disclosure;
       },
       false},
  };
  for (const auto appearance : {ScriptTarget::Appearance::Light, ScriptTarget::Appearance::Dark}) {
    const QPalette palette = appearance_palette(appearance, style.standardPalette());
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(appearance == ScriptTarget::Appearance::Dark ? "dark: " : "light: ") + kind.what);
      QWidget window;
      window.setPalette(palette);
      QAbstractButton* chosen = kind.make(&window);
      QAbstractButton* other = kind.make(&window);
      for (QAbstractButton* button : {chosen, other}) {
        button->setText(QStringLiteral("Monitor"));
        button->setCheckable(true);
        button->setStyle(&style);
        button->resize(120, 28);
      }
      chosen->setChecked(true);
      const QColor on = fill_of(chosen), off = fill_of(other);
      const QColor highlight = palette.color(QPalette::Highlight);
      if (kind.choice) {
        EXPECT_GE(distance(on, off), 60) << "the chosen fill " << on.name().toStdString() << " beside "
                                         << off.name().toStdString();
        EXPECT_LT(distance(on, highlight) + 40, distance(off, highlight)) << "the chosen one leans to the highlight";
        EXPECT_GE(contrast(on, palette.color(QPalette::ButtonText)), 4.5) << "its text legible on it";
        // Disabled, as the monitor's scope is while it runs: still apart from
        // the other, but muted beside the enabled one drawn just before it.
        window.setEnabled(false);
        const QColor muted = fill_of(chosen), muted_other = fill_of(other);
        EXPECT_GE(distance(muted, muted_other), 30) << "the disabled chosen fill " << muted.name().toStdString();
        EXPECT_GE(distance(muted, on), 30) << "the disabled chosen fill " << muted.name().toStdString();
        // And its text still reads plainly on that fill: which scope runs
        // is told by the chosen segment, disabled or not.
        const QColor ink = button_fill::ink_of(chosen, muted);
        EXPECT_GE(contrast(ink, muted), 4.5)
            << "the disabled chosen text " << ink.name().toStdString() << " on " << muted.name().toStdString();
      } else {
        const QImage own = chosen->grab().toImage();
        chosen->setStyle(desktop.get());
        EXPECT_EQ(own, chosen->grab().toImage()) << "drawn as the desktop draws it";
        chosen->setStyle(&style);
      }
    }
  }
}

// The mark of the keyboard: a default button looks other with it than
// without (the base style gives both the same outline, so Set Label looked
// the same focused and not), and a selected row's mark stands out on the
// selection's fill in the colour of its text (the base style's is a faint
// line of the fill's own colour).
TEST(TextScaleStyle, ADefaultButtonAndASelectedRowShowTheKeyboard) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
  QPushButton button(QStringLiteral("Set Label"));
  button.resize(120, 32);
  const auto drawn = [&](QStyle& with, bool focused) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, 120, 32);
    option.features = QStyleOptionButton::DefaultButton;
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (focused) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    QImage image(120, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    with.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, &button);
    return image;
  };
  EXPECT_EQ(drawn(*base, true), drawn(*base, false)) << "the base style tells them apart now: the ring may go";
  EXPECT_NE(drawn(style, true), drawn(style, false));

  QTableView table;
  QStyleOptionFocusRect mark;
  mark.initFrom(&table);
  mark.rect = QRect(0, 0, 200, 30);
  mark.state = QStyle::State_Enabled | QStyle::State_Item | QStyle::State_Selected | QStyle::State_HasFocus |
               QStyle::State_KeyboardFocusChange;
  const QColor fill = mark.palette.color(QPalette::Highlight);
  const QColor ring = mark.palette.color(QPalette::HighlightedText);
  QImage row(200, 30, QImage::Format_ARGB32);
  row.fill(fill);
  {
    QPainter painter(&row);
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, &table);
  }
  int in_ring = 0;
  for (int x = 0; x < row.width(); ++x)
    if (row.pixelColor(x, row.height() / 2 - 12) == ring || row.pixelColor(x, 2) == ring) ++in_ring;
  EXPECT_GT(in_ring, 100) << "the ring runs along the row in its text's colour";
}

}  // namespace text_scale_style_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace text_scale_style_test {

// Every thread of Qt's shared pool held: a drawing that would hand its fill
// to that pool fails rather than hang.
struct PoolHeld : veltrix::testing::PoolHeld {
  PoolHeld() : veltrix::testing::PoolHeld(*QThreadPool::globalInstance()) {}
};

// Where two drawings differ: their sizes, or how many pixels differ and the first; "" when alike.
std::string pixels_apart(const QImage& drawn, const QImage& expected) {
  if (drawn.size() != expected.size()) return "sizes differ";
  int apart = 0;
  std::string first;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) != expected.pixel(x, y) && ++apart == 1)
        first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                QColor::fromRgba(drawn.pixel(x, y)).name(QColor::HexArgb).toStdString() + " for " +
                QColor::fromRgba(expected.pixel(x, y)).name(QColor::HexArgb).toStdString();
  return apart == 0 ? std::string() : std::to_string(apart) + " pixels differ, first " + first;
}

// A look drawings are compared in: the desktop style's own palette, or a dark one.
struct Look {
  const char* name;
  QPalette palette;
};
std::vector<Look> light_and_dark(const QStyle& desktop) {
  QPalette dark = desktop.standardPalette();
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
  return {{"light", desktop.standardPalette()}, {"dark", dark}};
}

// The desktop's text size in points; the largest text size is twice it.
int desktop_text_points() { return QFont().pointSize() > 0 ? QFont().pointSize() : 10; }

// A scroll bar along `along`, `length` long, drawn by `style` into an image.
QImage scroll_bar_drawing(QStyle& style, Qt::Orientation along, int length) {
  QScrollBar bar(along);
  bar.setStyle(&style);
  const int extent = style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
  bar.resize(along == Qt::Vertical ? QSize(extent, length) : QSize(length, extent));
  bar.setRange(0, 1000);
  bar.setPageStep(80);
  bar.setValue(370);
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.subControls = QStyle::SC_All;
  option.orientation = along;
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = option.sliderValue = bar.value();
  option.pageStep = bar.pageStep();
  option.singleStep = bar.singleStep();
  if (along == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  // Over its window's ground, as a widget is drawn.
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(bar.palette().color(QPalette::Window));
  QPainter painter(&image);
  style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
  painter.end();
  return image;
}

// A long list's scroll bar is drawn again at each change of its length: it
// comes out as the desktop's own, pixel for pixel, at lengths about the
// bands a standing one is drawn in, and a standing one is drawn while every
// thread of the shared pool is held (a drawing that handed its fill to the
// pool would wait there). One lying across is the desktop's own drawing.
TEST(TextScaleStyle, ALongScrollBarIsTheDesktopsOwnAndDrawnWithoutThePool) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  for (Qt::Orientation along : {Qt::Vertical, Qt::Horizontal})
    for (int length : {30, 48, 49, 97, 700}) {
      SCOPED_TRACE(::testing::Message() << (along == Qt::Vertical ? "vertical " : "horizontal ") << length);
      EXPECT_EQ(pixels_apart(scroll_bar_drawing(style, along, length), scroll_bar_drawing(*desktop, along, length)),
                "");
    }
  PoolHeld held;
  QImage drawn = scroll_bar_drawing(style, Qt::Vertical, 700);
  EXPECT_TRUE(held.release()) << "the standing bar waited for the pool";
}

// A main window's toolbar, `width` wide, drawn by `style` over its window's ground.
QImage toolbar_drawing(QStyle& style, int width) {
  QMainWindow window;
  auto* bar = new QToolBar(&window);
  window.addToolBar(bar);
  bar->setStyle(&style);
  bar->resize(width, 40);
  QStyleOptionToolBar option;
  option.initFrom(bar);
  option.state |= QStyle::State_Horizontal;
  option.toolBarArea = Qt::TopToolBarArea;
  option.positionOfLine = QStyleOptionToolBar::OnlyOne;
  option.positionWithinLine = QStyleOptionToolBar::OnlyOne;
  QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(bar->palette().color(QPalette::Window));
  QPainter painter(&image);
  style.drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
  painter.end();
  return image;
}

// The main window's toolbar is drawn again as its buttons change (a connect,
// a read setting and clearing busy): it comes out as the desktop's own and
// is drawn while every thread of the shared pool is held; its lines along
// its width had been handed to the pool, a pixel a span.
TEST(TextScaleStyle, AWideToolbarIsTheDesktopsOwnAndDrawnWithoutThePool) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  for (int width : {30, 48, 49, 97, 1200}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(pixels_apart(toolbar_drawing(style, width), toolbar_drawing(*desktop, width)), "");
  }
  PoolHeld held;
  QImage drawn = toolbar_drawing(style, 1200);
  EXPECT_TRUE(held.release()) << "the toolbar waited for the pool";
}

}  // namespace text_scale_style_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace text_scale_style_test {

// A titled group box `size` large, drawn by `style` as it paints itself, in
// `palette` and at `points` over its window's ground; with `holes`, about
// four opaque children side by side, as a box holding a table is painted
// (every row of the box is then a span on each side of each child).
QImage group_box_drawing(QStyle& style, QSize size, const QPalette& palette, int points, bool holes = false) {
  QGroupBox box(QStringLiteral("Responder"));
  box.setStyle(&style);
  box.setPalette(palette);
  QFont font = box.font();
  font.setPointSize(points);
  box.setFont(font);
  box.resize(size);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(palette.color(QPalette::Window));
  QRegion painted(QRect(QPoint(), size));
  if (holes)
    for (int child = 0; child < 4; ++child)
      painted -= QRect(10 + child * size.width() / 4, 30, size.width() / 4 - 20, size.height() - 40);
  box.render(&image, QPoint(), painted, QWidget::DrawChildren);
  return image;
}

// A report's group boxes are drawn at its first show: each comes out as the
// desktop's own, pixel for pixel, on a light palette and a dark one, at the
// desktop's text and at the largest text size, and at heights about the
// bands it is drawn in; a tall one is drawn while every thread of the shared
// pool is held (Fusion stretches a picture of its frame over the whole box,
// a fill of a span a row that had been handed to the pool).
TEST(TextScaleStyle, AGroupBoxIsTheDesktopsOwnAndDrawnWithoutThePool) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  const int desktop_points = desktop_text_points();
  for (const Look& each : light_and_dark(*desktop))
    for (int points : {desktop_points, desktop_points * 2})
      for (QSize size : {QSize(60, 40), QSize(300, 48), QSize(300, 49), QSize(300, 97), QSize(640, 420)})
        for (bool holes : {false, true}) {
          SCOPED_TRACE(::testing::Message() << each.name << " at " << points << " points, " << size.width() << "x"
                                            << size.height() << (holes ? " about its children" : ""));
          EXPECT_EQ(pixels_apart(group_box_drawing(style, size, each.palette, points, holes),
                                 group_box_drawing(*desktop, size, each.palette, points, holes)),
                    "");
        }
  for (bool holes : {false, true}) {
    SCOPED_TRACE(holes ? "about its children" : "whole");
    PoolHeld held;
    QImage drawn = group_box_drawing(style, QSize(640, 420), desktop->standardPalette(), desktop_points, holes);
    EXPECT_TRUE(held.release()) << "the group box waited for the pool";
  }
}

}  // namespace text_scale_style_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace text_scale_style_test {

// The most two drawings of one size differ by in any channel of any pixel
// (256 when their sizes differ).
int levels_apart(const QImage& drawn, const QImage& expected) {
  if (drawn.size() != expected.size()) return 256;
  int most = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb a = drawn.pixel(x, y);
      const QRgb b = expected.pixel(x, y);
      most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    }
  return most;
}

// A progress bar `width` wide at `value` of 100 (busy with none: a range of
// 0 to 0), drawn by `style` as it paints itself over its window's ground.
QImage progress_bar_drawing(QStyle& style, int width, std::optional<int> value) {
  QProgressBar bar;
  bar.setStyle(&style);
  bar.setTextVisible(false);
  if (value) {
    bar.setRange(0, 100);
    bar.setValue(*value);
  } else {
    bar.setRange(0, 0);
  }
  bar.resize(width, bar.sizeHint().height());
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(bar.palette().color(QPalette::Window));
  bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// A read's progress bar is drawn again at each unit read: it comes out as
// the desktop's own at widths about the columns it is drawn in, part done
// and busy (within two levels in a channel: a column's soft edges are laid
// over the ground as a picture of their own), and a wide one is drawn while every thread of the shared pool
// is held (the lines of its chunk, a pixel a span, had been handed to it).
TEST(TextScaleStyle, AWideProgressBarIsTheDesktopsOwnAndDrawnWithoutThePool) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  for (std::optional<int> value : {std::optional<int>(37), std::optional<int>(100), std::optional<int>()})
    for (int width : {30, 48, 49, 97, 600}) {
      SCOPED_TRACE(::testing::Message() << (value ? std::to_string(*value) : std::string("busy")) << " at " << width);
      EXPECT_LE(levels_apart(progress_bar_drawing(style, width, value), progress_bar_drawing(*desktop, width, value)),
                2);
    }
  for (std::optional<int> value : {std::optional<int>(100), std::optional<int>()}) {
    SCOPED_TRACE(value ? "done" : "busy");
    PoolHeld held;
    QImage drawn = progress_bar_drawing(style, 600, value);
    EXPECT_TRUE(held.release()) << "the progress bar waited for the pool";
  }
}

}  // namespace text_scale_style_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace text_scale_style_test {

// A header along `along` over `widths.size()` sections of those widths
// (heights, standing), drawn by `style` as it paints itself, in `palette` and
// at `points` over its window's ground. Fusion keeps its drawings of a
// section by size, so its cache is emptied first: each drawing is made anew.
QImage header_drawing(QStyle& style, Qt::Orientation along, const std::vector<int>& widths, const QPalette& palette,
                      int points) {
  QStandardItemModel model(along == Qt::Horizontal ? 1 : int(widths.size()),
                           along == Qt::Horizontal ? int(widths.size()) : 1);
  QHeaderView header(along);
  header.setStyle(&style);
  header.setPalette(palette);
  QFont font = header.font();
  font.setPointSize(points);
  header.setFont(font);
  header.setModel(&model);
  header.setStretchLastSection(false);
  header.setSortIndicatorShown(true);
  header.setSortIndicator(0, Qt::AscendingOrder);
  for (int section = 0; section < int(widths.size()); ++section) {
    model.setHeaderData(section, along, QStringLiteral("Sensor %1").arg(section));
    header.resizeSection(section, widths[section]);
  }
  const int sum = std::accumulate(widths.begin(), widths.end(), 0);
  const QSize hint = header.sizeHint();
  header.resize(along == Qt::Horizontal ? QSize(sum, hint.height()) : QSize(std::max(hint.width(), 120), sum));
  QImage image(header.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(palette.color(QPalette::Window));
  QPixmapCache::clear();
  header.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// A table's header is drawn again as its rows come in: it comes out as the
// desktop's own, pixel for pixel, across and standing, on a light palette and
// a dark one, at the desktop's text and the largest text size, with sections
// about the pieces a wide one is drawn in; a header with a wide section is
// drawn while every thread of the shared pool is held (its lines along the
// section's width, a pixel a span, had been handed to the pool).
TEST(TextScaleStyle, AWideHeaderIsTheDesktopsOwnAndDrawnWithoutThePool) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  const int desktop_points = desktop_text_points();
  const std::vector<int> across = {30, 48, 49, 50, 97, 98, 99, 145, 600};
  for (const Look& each : light_and_dark(*desktop))
    for (int points : {desktop_points, desktop_points * 2}) {
      SCOPED_TRACE(::testing::Message() << each.name << " at " << points << " points");
      EXPECT_EQ(pixels_apart(header_drawing(style, Qt::Horizontal, across, each.palette, points),
                             header_drawing(*desktop, Qt::Horizontal, across, each.palette, points)),
                "")
          << "across";
      for (int width : {30, 97, 600}) {
        SCOPED_TRACE(::testing::Message() << "a single section " << width << " wide");
        EXPECT_EQ(pixels_apart(header_drawing(style, Qt::Horizontal, {width}, each.palette, points),
                               header_drawing(*desktop, Qt::Horizontal, {width}, each.palette, points)),
                  "");
      }
      EXPECT_EQ(pixels_apart(header_drawing(style, Qt::Vertical, {20, 40, 30}, each.palette, points),
                             header_drawing(*desktop, Qt::Vertical, {20, 40, 30}, each.palette, points)),
                "")
          << "standing";
    }
  PoolHeld held;
  QImage drawn = header_drawing(style, Qt::Horizontal, {120, 600}, desktop->standardPalette(), desktop_points);
  EXPECT_TRUE(held.release()) << "the header waited for the pool";
}

}  // namespace text_scale_style_test
}  // namespace veltrix::ui
