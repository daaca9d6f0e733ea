// A window's paint beside the model's background work: with every thread of
// the background pool taken (lines let go waiting for their last calls, a
// rig being read), a long translucent fill, which Qt's painter splits into
// stripes on its shared pool and waits for, still ends.

#include <gtest/gtest.h>

#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/testing/qt/pool_held.hpp"

namespace veltrix::ui {
namespace paint_beside_background_test {

TEST(PaintBesideBackgroundWork, ALongFillEndsWhileEveryBackgroundThreadIsTaken) {
  testing::PoolHeld taken(client::background_pool());
  QImage image(480, 480, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A row of spans each: more than the painter does on its own thread.
    painter.fillRect(image.rect(), QColor(0, 0, 255, 40));
    painter.setBrush(QColor(255, 0, 0, 90));
    painter.drawEllipse(image.rect().adjusted(20, 20, -20, -20));
  }
  EXPECT_TRUE(taken.release()) << "the paint waited behind the background jobs";
  EXPECT_NE(image.pixelColor(240, 240), image.pixelColor(2, 2)) << "the fill was drawn";
}

}  // namespace paint_beside_background_test
}  // namespace veltrix::ui
