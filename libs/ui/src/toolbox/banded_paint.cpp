// Drawing a part band by band, each fill within the painting thread.

#include "veltrix/ui/toolbox/banded_paint.hpp"

#include <QtGui/QPaintDevice>
#include <QtGui/QTransform>
#include <algorithm>
#include <cmath>

namespace veltrix::ui {

void paint_in_bands(QPainter* painter, const QRect& area, Qt::Orientation along,
                    const std::function<void()>& draw) {
  // A band's reach in the painter's own pixels: fewer where each is drawn
  // as several of the device's (a scaled screen, a scaled painter).
  const QTransform to_device = painter->deviceTransform();
  const double scale = along == Qt::Horizontal ? std::hypot(to_device.m11(), to_device.m12())
                                               : std::hypot(to_device.m21(), to_device.m22());
  const int reach = std::max(1, static_cast<int>(std::floor(kPaintBand / std::max(scale, 1e-6))));
  const int length = along == Qt::Horizontal ? area.width() : area.height();
  if (length <= reach || to_device.isRotating()) {
    draw();
    return;
  }
  for (int from = 0; from < length; from += reach) {
    const int span = std::min(reach, length - from);
    const QRect band = along == Qt::Horizontal ? QRect(area.left() + from, area.top(), span, area.height())
                                               : QRect(area.left(), area.top() + from, area.width(), span);
    painter->save();
    painter->setClipRect(band, Qt::IntersectClip);
    draw();
    painter->restore();
  }
}

}  // namespace veltrix::ui
