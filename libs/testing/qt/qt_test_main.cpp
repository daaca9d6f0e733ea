// The main of every Qt test program: the application object offscreen, the
// numeric locale back to "C", then GoogleTest.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>

#include "veltrix/client/format/c_numeric.hpp"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  veltrix::client::use_c_numeric();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Jobs a test left on the shared pool (a future is answered before its job
  // has let go of what it held, a TLS connection among them) end, and the
  // pool's threads with their per-thread state, before the leak check looks.
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
