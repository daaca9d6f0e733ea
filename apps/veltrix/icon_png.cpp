// Draws the program's SVG icon as the PNGs the desktop's icon theme asks
// for: veltrix_icon_png ICON.svg OUT_DIR SIZE... writes
// OUT_DIR/hicolor/<size>x<size>/apps/veltrix.png for each size. It draws
// with the same SVG renderer the program draws its symbols with, so the
// build needs no other tool.

#include <cstdio>
#include <cstdlib>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: veltrix_icon_png ICON.svg OUT_DIR SIZE...\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's runtime folder, which it would make (and leave) in the temporary
  // folder without one: a folder of this run's own, gone with it.
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QGuiApplication app(argc, argv);
  QSvgRenderer icon(QString::fromLocal8Bit(argv[1]));
  if (!icon.isValid()) {
    std::fprintf(stderr, "veltrix_icon_png: %s is not an SVG drawing\n", argv[1]);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    bool number = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
    if (!number || size < 1 || size > 4096) {
      std::fprintf(stderr, "veltrix_icon_png: the size \"%s\" is not a number of pixels from 1 to 4096\n", argv[i]);
      return 1;
    }
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "veltrix_icon_png: cannot make %s\n", qPrintable(folder));
      return 1;
    }
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    icon.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    const QString file = folder + QStringLiteral("/veltrix.png");
    if (!picture.save(file, "PNG")) {
      std::fprintf(stderr, "veltrix_icon_png: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
