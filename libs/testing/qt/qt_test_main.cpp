// The main of every Qt test program: the application object offscreen, the
// numeric locale back to "C", then GoogleTest.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "veltrix/client/format/c_numeric.hpp"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  veltrix::client::use_c_numeric();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
