// The main of every Qt test program: the application object offscreen, the
// numeric locale back to "C", then GoogleTest.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>

#include "veltrix/client/format/c_numeric.hpp"
#include "veltrix/client/line/background_pool.hpp"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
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
