#pragma once
// The main of a benchmark of the desktop views: offscreen drawing where no
// platform is named, Qt's runtime folder one of the benchmark's own (Qt would
// make one, and leave it, in the temporary folder), and the program's own
// address space and style, as its start-up sets them: the window measured
// allocates in as few heap arenas as it does in the program.
//
//   int main(int argc, char** argv) { return run_view_benchmarks(argc, argv); }

#include <benchmark/benchmark.h>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <filesystem>

#include "run_benchmarks.hpp"
#include "veltrix/core/address_space.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/toolbox/text_scale_style.hpp"

inline int run_view_benchmarks(int argc, char** argv) {
  veltrix::core::fit_address_space(QThread::idealThreadCount());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  veltrix::testing::TempDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", runtime.path().c_str());
  }
  QApplication app(argc, argv);
  QApplication::setStyle(new veltrix::ui::TextScaleStyle(QApplication::style()->name()));
  return veltrix::bench::run_benchmarks(argc, argv);
}
