// The style's long and tall parts drawn in bands: a tool bar and a group
// box's frame are drawn without handing a fill to
// the process's shared thread pool (whose threads a busy machine leaves
// waiting for a core, and the window's turn with them), pixel for pixel as
// the base style draws them whole.

#include "veltrix/ui/toolbox/banded_paint.hpp"

#include <gtest/gtest.h>

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "veltrix/ui/toolbox/text_scale_style.hpp"

namespace veltrix::ui {
namespace banded_paint_test {

// While it lives, the shared pool's one thread is held, so that a fill
// handed to the pool waits until the hold runs out (a few seconds).
class HeldPool {
 public:
  HeldPool() : pool_(QThreadPool::globalInstance()), most_(pool_->maxThreadCount()) {
    pool_->waitForDone();
    pool_->setMaxThreadCount(1);
    pool_->start([this] {
      held_.release();
      ran_out_ = !let_go_.tryAcquire(1, 3000);
    });
    held_.acquire();
  }
  ~HeldPool() {
    let_go_.release();
    pool_->waitForDone();
    pool_->setMaxThreadCount(most_);
  }
  HeldPool(const HeldPool&) = delete;
  HeldPool& operator=(const HeldPool&) = delete;

  // Whether anything drawn so far had to wait for the pool.
  bool waited() const { return ran_out_; }

 private:
  QThreadPool* pool_;
  int most_;
  QSemaphore held_;
  QSemaphore let_go_;
  std::atomic<bool> ran_out_{false};
};

// `widget` drawn as the window draws it, at `ratio` device pixels a pixel.
QImage drawn(QWidget* widget, double ratio) {
  QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  widget->render(&image);
  return image;
}

// Where `image` differs from `expected`: how many pixels and within which
// rectangle; nothing where they are the same.
std::string differing(const QImage& image, const QImage& expected) {
  if (image.size() != expected.size()) return "another size";
  int count = 0;
  QRect within;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != expected.pixel(x, y)) {
        ++count;
        within |= QRect(x, y, 1, 1);
      }
  if (count == 0) return "";
  return std::to_string(count) + " pixels within " + std::to_string(within.width()) + "x" +
         std::to_string(within.height()) + " at " + std::to_string(within.x()) + "," + std::to_string(within.y());
}

// A part drawn with `style`, and the widget that draws it.
struct Part {
  std::unique_ptr<QWidget> holder;
  QWidget* drawing;
};

Part tool_bar(QStyle* style) {
  // Fusion draws a tool bar's edge lines only in a main window.
  auto window = std::make_unique<QMainWindow>();
  auto* bar = new QToolBar(window.get());
  window->addToolBar(bar);
  bar->addAction(QStringLiteral("Rediscover"));
  bar->setStyle(style);
  bar->resize(1100, 33);
  return {std::move(window), bar};
}

Part group_box(QStyle* style) {
  auto box = std::make_unique<QGroupBox>(QStringLiteral("Identity"));
  auto* column = new QVBoxLayout(box.get());
  column->addWidget(new QLabel(QStringLiteral("Robe MegaPointe")));
  box->setStyle(style);
  box->resize(804, 185);
  QWidget* drawing = box.get();
  return {std::move(box), drawing};
}

TEST(BandedPaint, LongAndTallPartsAreDrawnOnThePaintingThreadAsTheBaseStyleDrawsThem) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
  struct Case {
    const char* what;
    std::function<Part(QStyle*)> make;
    double ratio;
  };
  for (const Case& c : {
           Case{"a main window's tool bar", tool_bar, 1.0},
           Case{"a group box", group_box, 1.0},
           Case{"a group box on a screen of two pixels a pixel", group_box, 2.0},
       }) {
    SCOPED_TRACE(c.what);
    const Part whole = c.make(base.get());
    const QImage expected = drawn(whole.drawing, c.ratio);
    const Part banded = c.make(&style);
    QImage image;
    {
      const HeldPool held;
      image = drawn(banded.drawing, c.ratio);
      EXPECT_FALSE(held.waited()) << "a fill waited for the shared pool";
    }
    EXPECT_EQ(differing(image, expected), "") << "drawn otherwise than the base style draws it";
  }
}

// The bands cover the area once, each of the device's pixels at most so
// many across, fewer of the painter's own on a scaled device; an area
// within one band is drawn once, unclipped.
TEST(BandedPaint, BandsCoverTheAreaOnceEachWithinItsReach) {
  struct Case {
    QRect area;
    Qt::Orientation along;
    double ratio;
    int bands;
  };
  for (const Case& c : {Case{{0, 0, 1100, 33}, Qt::Horizontal, 1.0, 35}, Case{{10, 5, 14, 600}, Qt::Vertical, 1.0, 19},
                        Case{{0, 0, 804, 185}, Qt::Vertical, 2.0, 12}, Case{{0, 0, 200, 20}, Qt::Vertical, 1.0, 1}}) {
    QImage image((QSizeF(1200, 700) * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    int bands = 0;
    QRegion covered;
    paint_in_bands(&painter, c.area, c.along, [&] {
      ++bands;
      const QRect band = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : c.area;
      EXPECT_FALSE(covered.intersects(band)) << "bands overlap";
      covered += band;
      const int across = c.along == Qt::Horizontal ? band.width() : band.height();
      EXPECT_LE(across * c.ratio, kPaintBand);
    });
    EXPECT_EQ(bands, c.bands);
    EXPECT_EQ(covered, QRegion(c.area));
  }
}

}  // namespace banded_paint_test
}  // namespace veltrix::ui
