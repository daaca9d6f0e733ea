// The strip of a detail-column banner.

#include "library/banner_strip.hpp"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <utility>

#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {
namespace {

// Lays the banner's ground over whatever is behind the strip as the strip
// paints. Painted rather than given as a style sheet, which would put the
// strip's buttons and labels under the style sheet's style: their fonts and
// colours fixed as they were made, not following the window's text size or
// a palette that changes later.
class BannerGround final : public QObject {
 public:
  BannerGround(QWidget* strip, PaletteColour ground, double opacity)
      : QObject(strip), strip_(strip), ground_(std::move(ground)), opacity_(opacity) {
    strip->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == strip_ && event->type() == QEvent::Paint) {
      QColor ground = ground_(strip_->palette());
      ground.setAlphaF(static_cast<float>(opacity_ * ground.alphaF()));
      QPainter painter(strip_);
      painter.fillRect(strip_->rect(), ground);
    }
    return false;
  }

 private:
  QWidget* strip_;
  PaletteColour ground_;
  double opacity_;
};

}  // namespace

BannerRow* banner_strip(QWidget* strip, PaletteColour ground, double opacity, const QString& symbol,
                        PaletteColour symbol_colour) {
  new BannerGround(strip, std::move(ground), opacity);
  auto* row = new BannerRow(strip, 12);
  row->setContentsMargins(16, 10, 16, 10);
  auto* mark = new SymbolImage(symbol, std::move(symbol_colour), 16, strip);
  mark->setAccessibleName(QString());
  // As tall as a line of the banner's text, at every text size and desktop font.
  mark->follow_line_of(ScaledFont{TextStyle::Body});
  row->set_mark(mark);
  return row;
}

}  // namespace veltrix::ui
