// veltrix: the bench's desktop application. Builds the real services and the
// one model, shows the main window, and answers every way of quitting
// (Ctrl+Q, closing the window, SIGTERM, SIGINT) through the quit handshake.
//
//   veltrix               the main window, not connected
//   veltrix --simulated   connected to the simulated bench once the window shows
//
// VELTRIX_REPORT_START=1 prints when the main window first showed;
// VELTRIX_GRAB_WINDOW=FILE saves a picture of it shortly after.

#include <cstdio>
#include <exception>
#include <memory>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCommandLineParser>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/log_sink.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/shell/desktop_services.hpp"
#include "veltrix/ui/shell/main_window.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"
#include "veltrix/ui/shell/termination_signals.hpp"

namespace {

using veltrix::appmodel::AppModel;
using veltrix::appmodel::Connection;
using veltrix::appmodel::LineClientPtr;

int run(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrix"));
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption simulated(QStringLiteral("simulated"), QStringLiteral("Connect to the simulated bench."));
  parser.addOption(simulated);
  parser.process(app);

  auto clients = std::make_shared<veltrix::appmodel::SessionLineClientFactory>();
  AppModel model({std::make_shared<veltrix::ui::DesktopServices>(),
                  std::make_shared<veltrix::appmodel::Settings>(veltrix::appmodel::Settings::default_path()),
                  std::make_shared<veltrix::appmodel::SystemModelClock>(), veltrix::appmodel::Timings{}, clients,
                  veltrix::appmodel::engine_log()});

  // The line this program opened itself; released off the GUI thread at quit.
  LineClientPtr line;
  veltrix::ui::QuitHandshake quit(
      [&line](AppModel&) {
        return QtConcurrent::run([client = line] {
          if (client) client->release_line();
        });
      },
      veltrix::ui::QuitHandshake::engine_release_limit());
  veltrix::ui::TerminationSignals signals_;
  QObject::connect(&signals_, &veltrix::ui::TerminationSignals::received, &quit,
                   &veltrix::ui::QuitHandshake::request);

  veltrix::ui::MainWindow window(model, quit);
  QObject::connect(&window, &veltrix::ui::MainWindow::first_shown, &window, [&] {
    if (qEnvironmentVariableIsSet("VELTRIX_REPORT_START"))
      std::fprintf(stderr, "main window shown after %lld ms\n", static_cast<long long>(since_start.elapsed()));
    // A picture of the window once it has settled, for looking at it without a desktop.
    if (const QString grab = qEnvironmentVariable("VELTRIX_GRAB_WINDOW"); !grab.isEmpty())
      QTimer::singleShot(1500, &window, [&window, grab] { window.grab().save(grab); });
    if (!parser.isSet(simulated)) return;
    model.set_connection(Connection::connecting());
    clients->simulated().then(&model, [&](LineClientPtr client) {
      line = std::move(client);
      model.set_connection(Connection::connected("Simulator"));
    });
  });
  window.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltrix: %s\n", error.what());
    return 1;
  }
}
