// The main of every view test program: a QApplication on the offscreen
// platform, in American English at UTC, with the configuration, data and
// cache folders in a temporary folder of its own, and one desktop font
// (DejaVu Sans, 13 pixels) whatever the machine's, since every text style
// is derived from it; then GoogleTest.

#include <cstdlib>

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>

#include "veltrix/client/format/c_numeric.hpp"
#include "veltrix/client/line/background_pool.hpp"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  qputenv("LANG", "en_US.UTF-8");
  QTemporaryDir home;
  if (!home.isValid()) return 3;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    qputenv(name, (home.path() + "/" + name).toUtf8());
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication app(argc, argv);
  QFont desktop(QStringLiteral("DejaVu Sans"));
  desktop.setPixelSize(13);
  QApplication::setFont(desktop);
  veltrix::client::use_c_numeric();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Jobs a test left on the background pool (a future is answered before
  // its job has let go of what it held, a TLS connection among them) end,
  // then what they left on Qt's shared pool, and each pool's threads with
  // their per-thread state, before the leak check looks.
  veltrix::client::background_pool().waitForDone();
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
