// AddressLegend: the swatch, range, title and note of each unit on the strip.

#include "veltrix/ui/rig/address_legend.hpp"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/locale_text.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

class Swatch final : public QWidget {
 public:
  Swatch(QColor colour, QWidget* parent) : QWidget(parent), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("swatch"));
    // As much larger as the range's text beside it (10 beside the body at scale 1).
    follow_text_scale(this, [this](double scale) {
      const int side = side_for_text(10, scale);
      setFixedSize(side, side);
    });
    setProperty("colour", colour_);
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

QLabel* legend_label(const QString& text, const QString& name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

AddressLegend::AddressLegend(const appmodel::WatchModel& watch, std::vector<appmodel::Fixture> units,
                             const OnPurpose& on_purpose, std::function<void(const std::string&)> select,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("addressLegend"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  std::vector<UnitSpans> spans;
  for (const auto& unit : units) spans.push_back(watch.patch(unit));
  const SharedSlots shared = shared_slots(AddressStrip::claims(spans), on_purpose);
  QStringList off_strip;
  for (int position = 0; position < static_cast<int>(units.size()); ++position) {
    const appmodel::Fixture& unit = units[static_cast<std::size_t>(position)];
    const QString title = QString::fromStdString(unit.title());
    const auto range = watch.patch_label(unit);
    if (!range) {
      off_strip << title;
      continue;
    }
    const bool clash = shared.clash.contains(position), alike = shared.alike.contains(position);
    QColor colour = palette().color(QPalette::Highlight);
    if (clash)
      colour = severity_colour(SeverityColour::FaultMark, palette());
    else if (alike)
      colour = severity_colour(SeverityColour::PassMark, palette());
    else if (position % 2 == 1)
      colour.setAlphaF(0.55);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("legendRow"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
    button->setAccessibleName(QString::fromStdString(*range) + QStringLiteral(" ") + title);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(8);
    auto* swatch = new Swatch(colour, button);
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(swatch);
    QLabel* slots =
        legend_label(QString::fromStdString(*range), QStringLiteral("legendRange"), button);
    slots->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    scale_font(slots, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
    use_secondary_text(slots);
    const auto note = watch.patch_note(unit);
    slots->setToolTip(note ? QString::fromStdString(*note) : tr("The DMX slots it is patched at"));
    row->addWidget(slots);
    // The body at the window's size: under the button's style sheet a label
    // takes no font from its window, and stayed at the desktop's size.
    QLabel* named = legend_label(title, QStringLiteral("legendTitle"), button);
    scale_font(named, ScaledFont{TextStyle::Body});
    row->addWidget(named);
    if (clash) {
      QLabel* words = legend_label(tr("shares a slot"), QStringLiteral("legendNote"), button);
      scale_font(words, ScaledFont{TextStyle::Caption});
      QPalette p = words->palette();
      p.setColor(QPalette::WindowText, severity_colour(SeverityColour::Fault, palette()));
      words->setPalette(p);
      row->addWidget(words);
    } else if (alike) {
      QLabel* words =
          legend_label(tr("same slots, same model and mode"), QStringLiteral("legendNote"), button);
      scale_font(words, ScaledFont{TextStyle::Caption});
      use_secondary_text(words);
      row->addWidget(words);
    }
    row->addStretch(1);
    button->setMinimumHeight(row->sizeHint().height());
    // Again once its texts have their fonts at a new size.
    follow_text_scale(button, [button, row](double) {
      QMetaObject::invokeMethod(
          button,
          [button, row] {
            row->invalidate();
            button->setMinimumHeight(row->sizeHint().height());
          },
          Qt::QueuedConnection);
    });
    connect(button, &QPushButton::clicked, this, [select, uid = unit.uid] {
      if (select) select(uid);
    });
    column->addWidget(button);
  }
  if (!off_strip.isEmpty()) {
    auto* rest = new QLabel(tr("Not on the strip — no footprint, or not read yet: ") + locale_list(off_strip), this);
    rest->setObjectName(QStringLiteral("notOnStrip"));
    rest->setTextFormat(Qt::PlainText);
    rest->setWordWrap(true);
    scale_font(rest, ScaledFont{TextStyle::Caption});
    use_secondary_text(rest);
    column->addWidget(rest);
  }
}

}  // namespace veltrix::ui
