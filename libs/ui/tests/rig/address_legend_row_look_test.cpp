// A made row of the address legend looks, pixel for pixel, as a row made the
// way the legend once made them, kept here as the reference (a style sheet
// for the button and one for each coloured text, each part following the
// text size on its own) made in the palette and at the text size the row
// shows in: every kind of row (plain and every other one lighter, sharing a
// slot, shared on purpose; the long titles given way at the largest size),
// light and dark, at the default and the largest text size, the legend made
// there or with the palette (the window's, the application's) or the text
// size changed under its made rows.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>
#include <random>
#include <set>

#include "fake_line_fixture.hpp"
#include "patched_unit.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/rig/address_legend.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace address_legend_row_look_test {

constexpr auto unit = testing_rig::patched_unit;

using appmodel::Fixture;

// The reference: a legend row as it was once made.
class ReferenceSwatch final : public QWidget {
 public:
  ReferenceSwatch(QColor colour, QWidget* parent) : QWidget(parent), colour_(std::move(colour)) {
    follow_text_scale(this, [this](double scale) {
      const int side = side_for_text(10, scale);
      setFixedSize(side, side);
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    const double corner = 0.2 * width();
    painter.drawRoundedRect(QRectF(rect()), corner, corner);
  }

 private:
  QColor colour_;
};

QColor reference_shade(const AddressLegend::Look& look, const QPalette& palette) {
  QColor colour = palette.color(QPalette::Highlight);
  if (look.clash)
    colour = severity_colour(SeverityColour::FaultMark, palette);
  else if (look.alike)
    colour = severity_colour(SeverityColour::PassMark, palette);
  else if (look.odd)
    colour.setAlphaF(0.55);
  return colour;
}

QLabel* reference_label(const QString& text, const QString& name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

void reference_colours(QWidget* row, const AddressLegend::Look& look, const QPalette& palette) {
  const auto colour = [](QWidget* label, const QColor& wanted) {
    const QString sheet = QStringLiteral("QLabel { color: %1; }").arg(wanted.name(QColor::HexArgb));
    if (label && label->styleSheet() != sheet) label->setStyleSheet(sheet);
  };
  const QColor secondary = secondary_text(palette);
  colour(row->findChild<QLabel*>(QStringLiteral("legendRange")), secondary);
  colour(row->findChild<QLabel*>(QStringLiteral("legendNote")),
         look.clash ? severity_colour(SeverityColour::Fault, palette) : secondary);
}

QPushButton* reference_row(const AddressLegend::Look& look, const QPalette& palette, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setFlat(true);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
  scale_font(button, ScaledFont{TextStyle::Body});
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 1, 0, 1);
  row->setSpacing(8);
  row->addWidget(new ReferenceSwatch(reference_shade(look, palette), button));
  QLabel* slots = reference_label(look.range, QStringLiteral("legendRange"), button);
  slots->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  scale_font(slots, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
  slots->setToolTip(look.note);
  row->addWidget(slots);
  auto* named = new ElidedLabel(look.title, button);
  named->setTextFormat(Qt::PlainText);
  scale_font(named, ScaledFont{TextStyle::Body});
  row->addWidget(named);
  if (look.clash || look.alike) {
    QLabel* words = reference_label(look.clash ? AddressLegend::tr("shares a slot")
                                               : AddressLegend::tr("same slots, same model and mode"),
                                    QStringLiteral("legendNote"), button);
    scale_font(words, ScaledFont{TextStyle::Caption});
    row->addWidget(words);
  }
  reference_colours(button, look, palette);
  row->addStretch(1);
  button->setMinimumHeight(row->sizeHint().height());
  follow_text_scale(button, [button, row](double) {
    QMetaObject::invokeMethod(
        button,
        [button, row] {
          row->invalidate();
          button->setMinimumHeight(row->sizeHint().height());
        },
        Qt::QueuedConnection);
  });
  return button;
}

QPalette dark_palette() {
  QPalette dark;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor text = group == QPalette::Disabled ? QColor(0x7a, 0x7c, 0x80) : QColor(0xe8, 0xe8, 0xea);
    dark.setColor(group, QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    dark.setColor(group, QPalette::Button, QColor(0x35, 0x37, 0x3a));
    dark.setColor(group, QPalette::WindowText, text);
    dark.setColor(group, QPalette::Text, text);
    dark.setColor(group, QPalette::ButtonText, text);
    dark.setColor(group, QPalette::Highlight, QColor(0x3d, 0x8e, 0xe6));
  }
  return dark;
}

class AddressLegendRowLookTest : public appmodel::FakeLineFixture {};

TEST_F(AddressLegendRowLookTest, EachMadeRowLooksAsTheReferenceRow) {
  // Seeded units: most alone, some sharing a slot with the one before (on
  // purpose or not).
  std::mt19937 random(7);
  const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  std::vector<Fixture> units;
  std::set<int> on_purpose_first;
  int address = 1;
  for (int i = 0; i < 40; ++i) {
    const int kind = pick(6);
    const bool shares = kind < 2 && !units.empty();
    if (!shares) address += 4;
    units.push_back(unit(i + 1, static_cast<std::uint16_t>(address), 4));
    if (shares && kind == 1) on_purpose_first.insert(static_cast<int>(units.size()) - 2);
  }
  const OnPurpose purpose = [&](const std::vector<int>& positions) {
    return !positions.empty() && on_purpose_first.contains(positions.front());
  };
  // Made in the palette and at the text size they show in, or with the
  // window's palette, the application's (as a desktop's change of look
  // comes) or the text size changed after.
  enum class Then { Nothing, PaletteChanged, AppPaletteChanged, TextSizeChanged };
  const QPalette desktop = QApplication::palette();
  std::set<std::string> kinds;  // of the rows compared: their note words, whether lighter
  for (const double scale : {1.0, 2.0})
    for (const bool dark : {false, true})
      for (const Then then : {Then::Nothing, Then::PaletteChanged, Then::AppPaletteChanged, Then::TextSizeChanged}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale << (dark ? ", dark" : ", light") << ", then "
                                        << static_cast<int>(then));
        const QPalette wanted = dark ? dark_palette() : desktop;
        const QPalette other = dark ? desktop : dark_palette();
        struct DesktopBack {
          const QPalette& palette;
          ~DesktopBack() { QApplication::setPalette(palette); }
        } back{desktop};
        const double first_scale = then == Then::TextSizeChanged ? (scale == 1.0 ? 2.0 : 1.0) : scale;
        model->actions().store_text_scale(first_scale);
        TextSizeRoot root(model->facts());
        QWidget window;
        if (then == Then::AppPaletteChanged)
          QApplication::setPalette(other);
        else
          window.setPalette(then == Then::PaletteChanged ? other : wanted);
        auto* column = new QVBoxLayout(&window);
        auto* legend = new AddressLegend(model->watch_model(), model->readings(), units, purpose, {});
        column->addWidget(legend);
        auto* shelf = new QWidget(&window);
        column->addWidget(shelf);
        window.resize(560, 100);
        window.show();
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        const auto made = legend->findChildren<QPushButton*>(QStringLiteral("legendRow"));
        ASSERT_EQ(made.size(), static_cast<qsizetype>(units.size()));
        if (then == Then::PaletteChanged) window.setPalette(wanted);
        if (then == Then::AppPaletteChanged) QApplication::setPalette(wanted);
        if (then == Then::TextSizeChanged) model->actions().store_text_scale(scale);
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        // The references made in the palette and at the text size as they are now.
        std::vector<QPushButton*> references;
        for (std::size_t at = 0; at < legend->rows_on_strip(); ++at)
          references.push_back(reference_row(legend->look_kept(at).value(), window.palette(), shelf));
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        // Each row as its column lays it out, beside its reference at the same size.
        const QLayout* rows = legend->findChild<QWidget*>(QStringLiteral("legendRows"))->layout();
        ASSERT_EQ(rows->count(), static_cast<int>(references.size()));
        for (int at = 0; at < rows->count(); ++at) {
          auto* row = qobject_cast<QPushButton*>(rows->itemAt(at)->widget());
          ASSERT_TRUE(row);
          QPushButton* reference = references[static_cast<std::size_t>(at)];
          EXPECT_EQ(row->minimumHeight(), reference->minimumHeight()) << "row " << at;
          reference->setGeometry(QRect(QPoint(0, 0), row->size()));
          reference->show();
          EXPECT_TRUE(row->grab().toImage() == reference->grab().toImage()) << "row " << at;
          const AddressLegend::Look look = legend->look_kept(static_cast<std::size_t>(at)).value();
          kinds.insert((look.clash ? "clash" : look.alike ? "alike" : "alone") + std::string(look.odd ? " odd" : ""));
        }
      }
  // The seed gave every kind of row.
  std::string seen;
  for (const std::string& kind : kinds) seen += kind + "; ";
  SCOPED_TRACE(seen);
  for (const char* kind : {"clash", "clash odd", "alike", "alike odd", "alone", "alone odd"})
    EXPECT_TRUE(kinds.contains(kind)) << kind;
}

}  // namespace address_legend_row_look_test
}  // namespace veltrix::ui
