// LevelText: the level and its percentage.

#include "veltrix/ui/output/level_text.hpp"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/output/dmx_rules.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// Shows a level as a number with its percentage beside it, both held at the right edge by a
// leading stretch. set_level writes the two texts and keeps the raised state, and recolour paints
// the number from that state and the widget's own palette. A palette change runs recolour again,
// so the colour follows the theme.
LevelText::LevelText(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addStretch(1);
  value_ = plain_label(QString(), ScaledFont{TextStyle::Body, std::nullopt, false, true}, this);
  value_->setObjectName(QStringLiteral("levelValue"));
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  percent_ =
      plain_label(QString(), ScaledFont{TextStyle::Caption, std::nullopt, false, true}, this, true);
  percent_->setObjectName(QStringLiteral("levelPercent"));
  percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The fixed width keeps the number in place however long the percentage is. At a text ratio of
  // 1.5 it is 51 pixels.
  follow_text_scale(percent_, [this](double scale) {
    percent_->setFixedWidth(static_cast<int>(std::lround(34 * text_ratio(scale))));
  });
  row->addWidget(value_);
  row->addWidget(percent_);
}

void LevelText::set_level(int value, bool raised) {
  value_->setText(QString::number(value));
  percent_->setText(QStringLiteral("%1%").arg(level_percent(value)));
  // The property is unset until the first call, so that call styles the number even when raised
  // equals the starting raised_. Later calls restyle only when raised flips.
  if (raised != raised_ || value_->property("raised").isNull()) {
    raised_ = raised;
    value_->setProperty("raised", raised);
    scale_font(value_,
               ScaledFont{TextStyle::Body, raised ? QFont::DemiBold : QFont::Normal, false, true});
    recolour();
  }
}

void LevelText::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    recolour();
}

void LevelText::recolour() {
  QPalette colours = value_->palette();
  // Read from the widget, not from value_, whose own WindowText was overridden by the last
  // recolour.
  const QPalette base = palette();
  colours.setColor(QPalette::WindowText, raised_ ? severity_colour(SeverityColour::Caution, base)
                                                 : base.color(QPalette::WindowText));
  value_->setPalette(colours);
}

}  // namespace veltrix::ui
