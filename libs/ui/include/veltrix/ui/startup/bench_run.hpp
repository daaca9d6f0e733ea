#pragma once
// BenchRun: a whole visit to the simulated bench with no one at the
// keyboard (`veltrix --bench-run DIR`): the scripted run connects the
// simulated line and reads every unit; once every listed unit has a
// snapshot and the model is idle, the first unit is selected, its repair
// sheet is written by the repair sheet step to DIR/repair-sheet.pdf, the
// main window is pictured in DIR/main-window.png, and a line per file and
// per unit is printed (UID, manufacturer and model, DMX address and
// footprint, worst severity, where its snapshot was filed). Anything that
// has not come within the limit is said in one sentence on stderr and the
// run fails.
//
//   BenchRun::environment(env, dir);   // the scripted run's variables
//   auto* run = new BenchRun(window, dir, [&](bool ok) { status = ok ? 0 : 1; quit.request(); });

#include <chrono>
#include <cstdio>
#include <functional>

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

class ContentView;

class BenchRun final : public QObject {
  Q_OBJECT

 public:
  // Adds what the run needs of the scripted run to `environment`.
  static void environment(ScriptEnvironment& environment);

  BenchRun(ContentView& window, QString folder, std::function<void(bool done)> finished,
           std::chrono::seconds limit = std::chrono::seconds(120), std::FILE* out = stdout,
           std::FILE* err = stderr);

 private:
  QCoro::Task<> run();
  void fail(const char* what);

  QPointer<ContentView> window_;
  QString folder_;
  std::function<void(bool)> finished_;
  std::chrono::seconds limit_;
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace veltrix::ui
