// veltrix: the bench's desktop application. Builds the real services and the
// one model, shows the main window, and answers every way of quitting
// (Ctrl+Q, closing the window, SIGTERM, SIGINT, SIGHUP) through the quit handshake,
// which has the model release the line first; the request ends the engine's
// background work, and the program ends within the release limit of it
// whatever still runs. A display that goes away ends it too, the line
// released first within the same limit.
//
//   veltrix               the main window, not connected
//   veltrix --bench-run DIR   a whole visit to the simulated bench with no one at
//                         the keyboard (offscreen without a display): every unit
//                         read, the first one's repair sheet and a picture of the
//                         window written into DIR, a line per unit printed
//   veltrix --simulated   connected to the simulated bench once the window shows
//                         (as VELTRIX_AUTO_SIM=1 does, unless that names something else)
//
// A start while the program runs on the same settings raises the running
// copy's window and ends (single_instance.hpp); a bench run runs beside it.
//
// When the main window first shows, the start-up gets the bench its first
// line and runs the scripted run's VELTRIX_AUTO_* variables.
// VELTRIX_REPORT_START=1 prints when the main window first showed, and at
// the end whether the quit's release and the background work ended in time
// or ran out their limits;
// VELTRIX_GRAB_WINDOW=FILE saves a picture of it shortly after (VELTRIX_GRAB_AFTER
// milliseconds, 1500 unless set), and of every other window then shown (its
// sheets, auxiliary windows) beside it as FILE-1.png, FILE-2.png, ...; the
// texts each shows beside its picture, as FILE.txt, FILE-1.txt, ...;
// VELTRIX_GRAB_EVERY=MS takes them again every MS milliseconds after that,
// so a scripted run's reader can wait for the state it looks for;
// VELTRIX_APP_FEED_URL replaces the update feed's address for every check;
// VELTRIX_AUTO_UPDATE (not "" or "0") checks for updates a second after start.

#include <QtCore/QCommandLineParser>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <pthread.h>
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/every_task.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/log_sink.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/appmodel/update/app_updater.hpp"
#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/core/address_space.hpp"
#include "veltrix/core/failure.hpp"
#include "veltrix/session/background_work.hpp"
#include "veltrix/session/constants.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/stale_parts.hpp"
#include "veltrix/ui/app/app_windows.hpp"
#include "veltrix/ui/app/desktop_services.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"
#include "veltrix/ui/shell/single_instance.hpp"
#include "veltrix/ui/shell/termination_signals.hpp"
#include "veltrix/ui/shell/window_texts.hpp"
#include "veltrix/ui/startup/bench_run.hpp"
#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/toolbox/keyboard_marks.hpp"
#include "veltrix/ui/toolbox/text_scale_style.hpp"

namespace {

using veltrix::appmodel::AppModel;

// The model's release of the line, as the future the quit handshake waits on.
QCoro::Task<> release_then_finish(veltrix::appmodel::ConnectModel* connect,
                                  std::shared_ptr<QPromise<void>> released) {
  auto releasing = connect->release_line_for_quit();
  co_await releasing;
  released->finish();
}

QFuture<void> release_line(veltrix::appmodel::ConnectModel& connect) {
  auto released = std::make_shared<QPromise<void>>();
  released->start();
  QFuture<void> future = released->future();
  release_then_finish(&connect, released);
  return future;
}

using Steady = std::chrono::steady_clock;

// What an end from under the event loop needs of the program (end_from_under).
struct EndFromUnder {
  veltrix::appmodel::ConnectModel* connect = nullptr;
  veltrix::appmodel::Settings* settings = nullptr;
  veltrix::ui::SingleInstance* instance = nullptr;  // none for a bench run
  const std::optional<Steady::time_point>* quit_asked = nullptr;
  std::chrono::milliseconds release_limit{0};
};
EndFromUnder* ending_from_under = nullptr;

// The platform ends the program with exit(1) from inside the event loop when
// its display goes away (the X server ending with the desktop session): no
// request reaches the quit handshake, nothing on the stack is destroyed, and
// exit's handlers take the statics away under threads still running. Told
// first, in the platform's word on it, this takes no more hand-overs and
// releases the line as a quit would, within the release limit of the first request (now, if none came),
// writes the settings and ends the process there. Only on the GUI thread,
// while the event loop runs.
void end_from_under() {
  if (!ending_from_under || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  const EndFromUnder ending = *std::exchange(ending_from_under, nullptr);
  if (ending.instance) ending.instance->quit_begun();
  veltrix::session::end_background_work();
  const Steady::time_point asked = ending.quit_asked->value_or(Steady::now());
  ending.connect->release_line_for_quit_now(asked + ending.release_limit);
  ending.settings->flush();
  std::fflush(nullptr);
  std::_Exit(1);
}

// What the platform says that a technician cannot act on: the offscreen
// platform's word on size hints, and the runtime folder a session without a
// desktop has not set (Qt makes its own). Every other message goes on.
QtMessageHandler passed_on_messages = nullptr;

void quiet_platform_noise(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  if (type == QtWarningMsg &&
      (message.startsWith(QLatin1String("This plugin does not support propagateSizeHints()")) ||
       message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
    return;
  if (passed_on_messages)
    passed_on_messages(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) end_from_under();
}

// Pictures of the shown windows under `grab`'s name (see the top of this
// file). Each picture is written whole under its name (a reader never sees
// half a file), the texts the window shows before it as the same name's
// .txt, the main window's last: once it stands, the others do.
void save_windows(QWidget& window, const QString& grab) {
  const auto save = [](QWidget* shown, const QString& path) {
    QSaveFile texts((path.endsWith(QLatin1String(".png")) ? path.chopped(4) : path) + QStringLiteral(".txt"));
    if (texts.open(QIODevice::WriteOnly)) {
      texts.write(veltrix::ui::window_texts(*shown).join(QLatin1Char('\n')).toUtf8());
      texts.commit();
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && shown->grab().save(&file, "PNG")) file.commit();
  };
  const QString stem = grab.endsWith(QLatin1String(".png")) ? grab.chopped(4) : grab;
  int n = 0;
  for (QWidget* other : QApplication::topLevelWidgets())
    if (other != &window && other->isVisible()) save(other, QStringLiteral("%1-%2.png").arg(stem).arg(++n));
  // Windows an earlier taking showed and that have closed since leave no pictures behind.
  for (int gone = n + 1; QFile::exists(QStringLiteral("%1-%2.png").arg(stem).arg(gone)); ++gone) {
    QFile::remove(QStringLiteral("%1-%2.txt").arg(stem).arg(gone));
    QFile::remove(QStringLiteral("%1-%2.png").arg(stem).arg(gone));
  }
  save(&window, grab);
}


// What the program's end gets at least after the quit's answer, when the
// release took the whole limit: the model's tasks cancelled, the pool asked.
constexpr std::chrono::milliseconds kEndAtLeast{250};

// The end's watch: a thread made at start (a quit may come when no thread
// can be started any more), parked until it is given a deadline, then
// ending the process with the status given once that has passed, unless it
// has ended by then: whatever still runs at that time (work that looks at
// no stop, a destructor waiting for it, a pool's job that never started) is
// not waited for. A later deadline given replaces the earlier. Never
// destroyed, and sharing nothing with the program, it may sleep on while
// the statics go.
struct EndWatch {
  std::mutex lock;
  std::condition_variable given;
  std::optional<std::pair<Steady::time_point, int>> end;
};
EndWatch* end_watch = nullptr;

// Makes the end's watch if it is not made; false when no thread can be started.
bool watch_the_end() {
  if (end_watch) return true;
  auto* watch = new EndWatch;
  try {
    std::thread([watch] {
      std::unique_lock held(watch->lock);
      watch->given.wait(held, [watch] { return watch->end.has_value(); });
      while (Steady::now() < watch->end->first) watch->given.wait_until(held, watch->end->first);
      const int status = watch->end->second;
      // Output the quit did not get to release goes out now (a release
      // that ran has left nothing held).
      veltrix::core::run_last_releases();
      std::fflush(nullptr);
      std::quick_exit(status);
    }).detach();
  } catch (const std::exception&) {
    delete watch;
    return false;
  }
  end_watch = watch;
  return true;
}

// Qt's shared pool and the background pool: each thread made now and kept
// (client::make_pool_threads). Qt's painter and image conversions hand
// stripes of their work to the shared pool and wait for them, so a window
// painting when no thread could be made any more would wait for good; the
// background pool's jobs are the model's own.
constexpr int kPoolThreads = 8;

void make_pool_threads() {
  (void)veltrix::client::make_pool_threads(*QThreadPool::globalInstance(), kPoolThreads);
  (void)veltrix::client::make_pool_threads(veltrix::client::background_pool(),
                                           veltrix::client::kBackgroundThreadsMost);
}

// The program's options; its name and version are set before the
// application object is made, as both parsers read them.
struct Options {
  QCommandLineOption simulated{QStringLiteral("simulated"), QStringLiteral("Connect to the simulated bench.")};
  QCommandLineOption bench_run{QStringLiteral("bench-run"),
                               QStringLiteral("Visit the simulated bench and write its results into <folder>."),
                               QStringLiteral("folder")};

  Options() {
    QCoreApplication::setApplicationName(QStringLiteral("Veltrix"));
    QCoreApplication::setApplicationVersion(QString::fromStdString(veltrix::session::version()));
  }
  void add_to(QCommandLineParser& parser) const {
    parser.setApplicationDescription(
        QStringLiteral("The bench's desktop application: discover, read, judge and document RDM fixtures."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(simulated);
    parser.addOption(bench_run);
  }
};

// Whether the command line asks only for what the parser prints and ends on.
bool only_prints(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view each(argv[i]);
    if (each == "--") return false;
    if (each == "-h" || each == "--help" || each == "-?" || each == "--help-all" || each == "-v" ||
        each == "--version")
      return true;
  }
  return false;
}

// Ends the process with `status` once `deadline` has passed (see EndWatch);
// false when there is no watch to do it.
bool end_by(Steady::time_point deadline, int status) {
  if (!watch_the_end()) return false;
  {
    std::lock_guard held(end_watch->lock);
    end_watch->end = {deadline, status};
  }
  end_watch->given.notify_one();
  return true;
}

// How long past the release limit of the request the process lasts at most
// whatever holds the GUI thread then.
constexpr std::chrono::seconds kEndAtMost{2};

// How long the window's thread has to take up a signal to end before the
// signal's watch takes it as held.
constexpr std::chrono::milliseconds kWindowAnswers{500};

// The signal's watch: a thread made at start that the signal handler wakes
// (TerminationSignals::also_post), so that a signal to end is answered
// whatever the window's thread is doing. When the window's thread takes up
// the request (`window_answered`) the quit goes its usual way and this only
// sees that the process ends in time; when it does not within
// kWindowAnswers (a thread held in a paint, a wait that never ends), the
// watch lets go of every held output itself and ends the process at the
// release limit of the signal. Never destroyed.
struct SignalWatch {
  sem_t signalled;
  std::atomic<bool> window_answered{false};
  std::chrono::milliseconds release_limit{0};
};

// Makes the signal's watch; null when no thread can be started.
SignalWatch* watch_signals(std::chrono::milliseconds release_limit) {
  auto* watch = new SignalWatch;
  watch->release_limit = release_limit;
  if (::sem_init(&watch->signalled, 0, 0) != 0) {
    delete watch;
    return nullptr;
  }
  try {
    std::thread([watch] {
      ::pthread_setname_np(::pthread_self(), "signal watch");
      while (::sem_wait(&watch->signalled) != 0) {
      }
      const Steady::time_point asked = Steady::now();
      (void)end_by(asked + watch->release_limit + kEndAtMost, 1);
      while (!watch->window_answered.load() && Steady::now() < asked + kWindowAnswers)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (watch->window_answered.load()) return;
      veltrix::core::run_last_releases();
      (void)end_by(asked + watch->release_limit, 1);
    }).detach();
  } catch (const std::exception&) {
    ::sem_destroy(&watch->signalled);
    delete watch;
    return nullptr;
  }
  veltrix::ui::TerminationSignals::also_post(&watch->signalled);
  return watch;
}

// For end-to-end tests of a held window thread: once the file that
// VELTRIX_TEST_HOLD_WINDOW names exists, the window's thread is held for
// good, as by a paint that waits for a thread never made.
void hold_window_on_request(QObject& owner) {
  const QString gate = qEnvironmentVariable("VELTRIX_TEST_HOLD_WINDOW");
  if (gate.isEmpty()) return;
  auto* look = new QTimer(&owner);
  QObject::connect(look, &QTimer::timeout, &owner, [gate] {
    if (!QFile::exists(gate)) return;
    std::fprintf(stderr, "veltrix: the window's thread is held, as asked\n");
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  look->start(50);
}

int run(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  veltrix::core::fit_address_space(QThread::idealThreadCount());
  // A write past the file-size limit (ulimit -f) fails with EFBIG, which
  // every writer reports as it does a full disk, its part file removed,
  // rather than end the program halfway through a file with the line
  // still driven.
  ::signal(SIGXFSZ, SIG_IGN);
  // Standard error whose reader has gone (a terminal's pipe closed) makes a
  // message fail with EPIPE, rather than end the program with the line driven.
  ::signal(SIGPIPE, SIG_IGN);
  passed_on_messages = qInstallMessageHandler(quiet_platform_noise);
  // A bench run needs no display: without one it draws offscreen, on a
  // desktop's full-HD screen (the platform's own is 800 × 600, and every
  // window keeps within its screen), described in a file that lasts the run.
  std::optional<QTemporaryDir> offscreen_screen;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--bench-run" && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      QByteArray platform("offscreen");
      offscreen_screen.emplace();
      if (QFile screen(offscreen_screen->filePath(QStringLiteral("screen.json")));
          offscreen_screen->isValid() && screen.open(QIODevice::WriteOnly) &&
          screen.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") > 0) {
        screen.close();
        platform += ":configfile=" + QFile::encodeName(screen.fileName());
      }
      qputenv("QT_QPA_PLATFORM", platform);
    }
  const Options options;
  // --help and --version answer on standard output and end, with or without a
  // display: they are read before anything opens one.
  if (only_prints(argc, argv)) {
    QCoreApplication printing(argc, argv);
    QCommandLineParser parser;
    options.add_to(parser);
    parser.process(printing);
  }
  QApplication app(argc, argv);
  (void)watch_the_end();
  make_pool_threads();
  // A part file this process leaves anywhere (a kill in the middle of a
  // backup into a chosen folder) is found by the next start.
  veltrix::session::list_part_folders();
  // The desktop's style, with what sits beside a text at that text's size.
  QApplication::setStyle(new veltrix::ui::TextScaleStyle(QApplication::style()->name()));
  // Every control that holds the keyboard shows it, those that draw no mark of their own too.
  veltrix::ui::KeyboardMarks keyboard_marks;
  app.installEventFilter(&keyboard_marks);
  QCommandLineParser parser;
  options.add_to(parser);
  parser.process(app);
  const QCommandLineOption& simulated = options.simulated;
  const QCommandLineOption& bench_run = options.bench_run;
  // Once per user's settings: a second start from the desktop's menu hands
  // over to the running copy, whose window comes up, and ends. A bench run
  // (no one at the keyboard) runs beside whatever runs.
  std::optional<veltrix::ui::SingleInstance> instance;
  if (!parser.isSet(bench_run)) {
    instance.emplace(veltrix::appmodel::Settings::default_path().parent_path());
    if (instance->role() == veltrix::ui::SingleInstance::Role::HandedOver) return 0;
    if (instance->role() == veltrix::ui::SingleInstance::Role::Unanswered) return 1;
  }
  // The scripted run's one look at the environment, before any window reads it.
  veltrix::ui::ScriptEnvironment environment = veltrix::ui::process_environment();
  if (parser.isSet(simulated)) environment.try_emplace(QStringLiteral("VELTRIX_AUTO_SIM"), QStringLiteral("1"));
  if (parser.isSet(bench_run)) veltrix::ui::BenchRun::environment(environment);
  veltrix::ui::use_script_environment(std::move(environment));

  auto clients = std::make_shared<veltrix::appmodel::SessionLineClientFactory>();
  AppModel model({std::make_shared<veltrix::ui::DesktopServices>(),
                  std::make_shared<veltrix::appmodel::Settings>(veltrix::appmodel::Settings::default_path()),
                  std::make_shared<veltrix::appmodel::SystemModelClock>(), veltrix::appmodel::Timings{}, clients,
                  veltrix::appmodel::engine_log(),
                  /*pid_library_check: the library's own check over the network*/ {}});

  const std::chrono::milliseconds release_limit = veltrix::ui::QuitHandshake::engine_release_limit();
  veltrix::ui::QuitHandshake quit(release_line, release_limit);
  // From the request on this copy takes no hand-over: a start made now waits
  // for it to end and then runs (single_instance.hpp).
  if (instance)
    QObject::connect(&quit, &veltrix::ui::QuitHandshake::requested, &*instance,
                     &veltrix::ui::SingleInstance::quit_begun);
  // From the request on the program is ending: long work in the background
  // (a backup being written, the simulated node's start) stops now, while
  // the line is released, and the whole end keeps to the release limit.
  std::optional<Steady::time_point> quit_asked;
  QObject::connect(&quit, &veltrix::ui::QuitHandshake::requested, [&quit_asked, release_limit] {
    if (!quit_asked) (void)end_by(Steady::now() + release_limit + kEndAtMost, 1);
    quit_asked = Steady::now();
    veltrix::session::end_background_work();
  });
  veltrix::ui::TerminationSignals signals_;
  SignalWatch* signal_watch = watch_signals(release_limit);
  QObject::connect(&signals_, &veltrix::ui::TerminationSignals::received, &quit, [&quit, signal_watch] {
    if (signal_watch) signal_watch->window_answered.store(true);
    quit.request();
  });
  hold_window_on_request(quit);

  // The update checks: the release feed, never an installer.
  veltrix::appmodel::AppUpdater::Options update_options = veltrix::appmodel::AppUpdater::options_from_environment();
  if (const auto wanted = veltrix::ui::script_variable("VELTRIX_AUTO_UPDATE"))
    update_options.auto_update = wanted->toStdString();
  veltrix::appmodel::AppUpdater updater(model.services().settings, model.services().clock,
                                        veltrix::appmodel::AppUpdater::feed_check(), update_options);

  // Every window of the program: the main window, the auxiliary windows by
  // identifier, the settings window and About.
  veltrix::ui::AppWindows windows(model, quit, &updater);
  veltrix::ui::ContentView& window = windows.main_window();
  bool bench_failed = false;
  QObject::connect(&window, &veltrix::ui::MainWindow::first_shown, &window, [&] {
    if (qEnvironmentVariableIsSet("VELTRIX_REPORT_START"))
      std::fprintf(stderr, "main window shown after %lld ms\n", static_cast<long long>(since_start.elapsed()));
    // A picture of the window once it has settled, for looking at it without a desktop.
    if (const QString grab = qEnvironmentVariable("VELTRIX_GRAB_WINDOW"); !grab.isEmpty()) {
      const int after = qEnvironmentVariableIntValue("VELTRIX_GRAB_AFTER");
      const int every = qEnvironmentVariableIntValue("VELTRIX_GRAB_EVERY");
      QTimer::singleShot(after > 0 ? after : 1500, &window, [&window, grab, every] {
        save_windows(window, grab);
        if (every <= 0) return;
        auto* again = new QTimer(&window);
        QObject::connect(again, &QTimer::timeout, &window, [&window, grab] { save_windows(window, grab); });
        again->start(every);
      });
    }
    updater.start();
    veltrix::ui::run_startup(window, veltrix::ui::standard_steps(), veltrix::ui::script_environment());
    if (parser.isSet(bench_run))
      new veltrix::ui::BenchRun(window, parser.value(bench_run), [&](bool done) {
        bench_failed = !done;
        quit.request();
      });
  });
  if (instance)
    QObject::connect(&*instance, &veltrix::ui::SingleInstance::show_asked, &window, [&window] {
      window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
      window.show();
      window.raise();
      window.activateWindow();
    });
  window.show();
  EndFromUnder ending{&model.connect_model(), model.services().settings.get(), instance ? &*instance : nullptr,
                      &quit_asked, release_limit};
  ending_from_under = &ending;
  const int answered = app.exec();
  ending_from_under = nullptr;
  const bool report = qEnvironmentVariableIsSet("VELTRIX_REPORT_START");
  if (report)
    std::fprintf(stderr, "%s\n",
                 quit.ran_out() ? "the quit's release ran out its limit" : "the quit's release ended in time");
  const int status = bench_failed ? 1 : answered;
  // Settings changed in the last moments reach their file before anything ends.
  model.services().settings->flush();
  // The line is released (or the limit passed); what is left of the end
  // runs within the release limit of the request, however long work still
  // running takes: past it the process ends without waiting for it.
  veltrix::session::end_background_work();
  const Steady::time_point now = Steady::now();
  const Steady::time_point deadline = std::max(quit_asked.value_or(now) + release_limit, now + kEndAtLeast);
  const bool watched = end_by(deadline, status);
  // The model's background tasks (watches, polls, the backup scheduler) end
  // now rather than be left waiting as the program ends.
  veltrix::appmodel::cancel_every_task();
  for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
  // Engine calls still running on background threads end before the
  // program's own objects go; work that has not ended by the deadline is
  // not waited for (the application object would wait for it without end).
  // The background pool's first (its jobs may still hand work to Qt's).
  // With no watch (no thread could be started), the process ends here.
  bool done = veltrix::client::end_background_pool(deadline);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now());
  done = done && QThreadPool::globalInstance()->waitForDone(static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
  if (report)
    std::fprintf(stderr, "%s\n", done ? "background work ended in time" : "background work still ran at the end's limit");
  if (!done || !watched) {
    std::fflush(nullptr);
    std::quick_exit(status);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 1;
  try {
    status = run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out under the event loop: the failure hook lets go of the
    // held output, records it with no allocation and ends the process.
    std::terminate();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltrix: %s\n", error.what());
  }
  // The simulated rig's node threads end while the statics they use stand.
  veltrix::session::stop_simulated_node();
  return status;
}
