// The strip of a detail-column banner.

#include "library/banner_strip.hpp"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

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
  BannerGround(QWidget* strip, QColor ground) : QObject(strip), strip_(strip), ground_(ground) {
    strip->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == strip_ && event->type() == QEvent::Paint) {
      QPainter painter(strip_);
      painter.fillRect(strip_->rect(), ground_);
    }
    return false;
  }

 private:
  QWidget* strip_;
  QColor ground_;
};

}  // namespace

BannerRow* banner_strip(QWidget* strip, QColor ground, const QString& symbol, const QColor& symbol_colour) {
  new BannerGround(strip, ground);
  auto* row = new BannerRow(strip, 12);
  row->setContentsMargins(16, 10, 16, 10);
  auto* mark = new SymbolImage(symbol, symbol_colour, 16, strip);
  mark->setAccessibleName(QString());
  // As tall as a line of the banner's text, at every text size and desktop font.
  mark->follow_line_of(ScaledFont{TextStyle::Body});
  row->set_mark(mark);
  return row;
}

}  // namespace veltrix::ui
