#include "veltrix/ui/startup/bench_run.hpp"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QBuffer>
#include <QtCore/QSaveFile>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/reading/saved_snapshot.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/startup/repair_steps.hpp"
#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

// Every listed unit read, nothing running.
bool all_read(const appmodel::CoreFacts& facts, const appmodel::Readings& readings) {
  if (facts.fixtures().empty() || facts.busy() || readings.scanning() ||
      !readings.reading().empty())
    return false;
  for (const auto& fixture : facts.fixtures())
    if (!readings.snapshots().contains(fixture.uid)) return false;
  return true;
}

}  // namespace

void BenchRun::environment(ScriptEnvironment& environment) {
  environment[QStringLiteral("VELTRIX_AUTO_SIM")] = QStringLiteral("1");
  environment[QStringLiteral("VELTRIX_AUTO_SCAN_ALL")] = QStringLiteral("1");
}

BenchRun::BenchRun(ContentView& window, QString folder, std::function<void(bool)> finished,
                   std::chrono::seconds limit, std::FILE* out, std::FILE* err)
    : QObject(&window), window_(&window), folder_(std::move(folder)), finished_(std::move(finished)),
      limit_(limit), out_(out), err_(err) {
  run();
}

void BenchRun::fail(const char* what) {
  std::fprintf(err_, "veltrix: %s did not come within %lld s.\n", what, static_cast<long long>(limit_.count()));
  std::fflush(err_);
  if (finished_) finished_(false);
}

QCoro::Task<> BenchRun::run() {
  QPointer<BenchRun> self(this);
  StepHost host = step_host(*window_);
  StepClock clock(host);
  const int looks = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(limit_) / 100ms);
  int used = 0;
  const auto within = [&](std::function<bool()> ready) {
    return clock.until(
        [&used, ready = std::move(ready)] {
          ++used;
          return ready();
        },
        100ms, std::max(1, looks - used));
  };

  if (!QDir().mkpath(folder_)) {
    std::fprintf(err_, "veltrix: the folder %s could not be made.\n", qPrintable(folder_));
    if (finished_) finished_(false);
    co_return;
  }
  auto read = within([&clock] { return all_read(*clock.facts(), *clock.readings()); });
  const bool every_unit_read = co_await read;
  if (!self) co_return;
  if (!every_unit_read) {
    fail("A snapshot of every unit on the simulated line");
    co_return;
  }

  const std::string first = clock.facts()->fixtures().front().uid;
  clock.actions()->select(first);
  const QString pdf = QDir(folder_).absoluteFilePath(QStringLiteral("repair-sheet.pdf"));
  QFile::remove(pdf);
  StepContext sheet;
  sheet.value = QStringLiteral("pdf:") + pdf;
  (*standard_steps().find(QStringLiteral("VELTRIX_AUTO_REPAIR_SHEET")))(host, sheet);
  auto written = within([&pdf, &clock] {
    return QFileInfo::exists(pdf) || clock.facts()->error_message().has_value();
  });
  const bool sheet_done = co_await written;
  if (!self) co_return;
  if (sheet_done && !QFileInfo::exists(pdf)) {
    // The model said why (the sheet could not be built or written).
    std::fprintf(err_, "veltrix: %s\n",
                 clock.facts()->error_message().value_or("no repair sheet").c_str());
    if (finished_) finished_(false);
    co_return;
  }
  if (!sheet_done) {
    fail("The repair sheet PDF");
    co_return;
  }

  const QString png = QDir(folder_).absoluteFilePath(QStringLiteral("main-window.png"));
  if (!window_) {
    fail("The picture of the main window");
    co_return;
  }
  // Written whole or not at all: a picture an earlier run left stays until
  // the new one is complete, and a disk that fills leaves no part of one.
  // Drawn into memory first, written until all is written or a write fails
  // outright, and flushed before the commit: a write cut short, like one the
  // image writer or the commit's close sees fail, leaves no reason behind it
  // ("Unknown error"), where a write that fails says what the disk said (a
  // full disk, the file-size limit).
  QByteArray drawn;
  QBuffer drawing(&drawn);
  QSaveFile picture(png);
  const auto written_whole = [&picture, &drawn] {
    for (qint64 at = 0; at < drawn.size();) {
      const qint64 n = picture.write(drawn.constData() + at, drawn.size() - at);
      if (n <= 0) return false;
      at += n;
    }
    return picture.flush();
  };
  window_->flush_views();
  if (!drawing.open(QIODevice::WriteOnly) || !window_->grab().save(&drawing, "PNG") ||
      !picture.open(QIODevice::WriteOnly) || !written_whole() || !picture.commit()) {
    std::fprintf(err_, "veltrix: the picture of the main window could not be written to %s: %s\n",
                 qPrintable(png), qPrintable(picture.errorString()));
    std::fflush(err_);
    if (finished_) finished_(false);
    co_return;
  }

  std::fprintf(out_, "repair sheet: %s\n", qPrintable(pdf));
  std::fprintf(out_, "main window:  %s\n", qPrintable(png));
  const appmodel::Readings& readings = *clock.readings();
  for (const auto& fixture : clock.facts()->fixtures()) {
    const auto& snapshot = readings.snapshots().at(fixture.uid);
    const auto& config = snapshot->config;
    const auto filed = appmodel::saved_snapshot(fixture.uid, clock.facts()->is_simulated());
    // The title names the manufacturer and the model; a unit with no slots has no address.
    const std::string dmx = config.footprint == 0
                                ? std::string("no DMX")
                                : "DMX " + std::to_string(config.start_address) + ", " +
                                      std::to_string(config.footprint) + (config.footprint == 1 ? " channel" : " channels");
    std::fprintf(out_, "%s  %s  %s  worst: %s  snapshot: %s\n", fixture.uid.c_str(), fixture.title().c_str(),
                 dmx.c_str(), std::string(findings::assess::json_name(snapshot->rollup)).c_str(),
                 filed ? filed->c_str() : "not filed");
  }
  // What the discovery heard but could not list (two units sharing a UID),
  // as the sidebar's "Could not be listed" shows it.
  if (host.model)
    for (const auto& unresolved : host.model->reading_model().unresolved())
      std::fprintf(out_, "%s%s  could not be listed: %s\n", unresolved.uid.to_string().c_str(),
                   unresolved.through ? (" – " + unresolved.through->to_string()).c_str() : "",
                   unresolved.finding.text.c_str());
  std::fflush(out_);
  if (finished_) finished_(true);
}

}  // namespace veltrix::ui
