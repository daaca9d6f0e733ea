// The tour: every window and sheet of the program opened on the line's
// content, each looked at as a technician would see it, written down.

#include "veltrix/ui/startup/tour_steps.hpp"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtGui/QTextDocument>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/monitor/monitor_rules.hpp"
#include "veltrix/ui/monitor/monitor_view.hpp"
#include "veltrix/ui/shell/command_menus.hpp"
#include "veltrix/ui/startup/script_values.hpp"
#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/startup/step_waits.hpp"
#include "veltrix/ui/startup/tour_checks.hpp"
#include "veltrix/ui/toolbox/first_focus.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/window_frame_follow.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
using C = MenuCommand;

// The commands that open a window or a sheet, with the name the tour gives what they open.
struct Stop {
  MenuCommand command;
  const char* name;
};
constexpr Stop kStops[] = {
    {C::Settings, "settings"},
    {C::About, "about"},
    {C::Connect, "connect"},
    {C::ExportRigSheet, "rig-sheet"},
    {C::WireLog, "wire-log"},
    {C::CompareWithPrevious, "compare"},
    {C::ChangeAddressesOnLine, "line-plan"},
    {C::LoadTest, "load-test"},
    {C::SendDmx, "dmx"},
    {C::WalkChannels, "walk"},
    {C::SweepModes, "sweep"},
    {C::ChangeAddressAndMode, "address-and-mode"},
    {C::SetLabel, "label"},
    {C::RepairSheet, "repair-sheet"},
    {C::FinishRepair, "finish-repair"},
    {C::ConsoleModes, "console-modes"},
    {C::GdtfLibrary, "gdtf-library"},
    {C::PidLibrary, "pid-library"},
    {C::GdtfShare, "gdtf-share"},
    {C::CheckBehaviour, "behaviour"},
    {C::ContributeModel, "contribute"},
    {C::MatchOthers, "match-others"},
    {C::FiledStandards, "standards"},
    {C::BackUpBenchData, "backup"},
    {C::RestoreFromBackup, "restore"},
    {C::InterruptedWork, "recovery"},
    {C::ReportProblem, "problem-report"},
    {C::VeltrixHelp, "help"},
    {C::ShowLicenses, "licenses"},
    {C::CheckForUpdates, "updates"},
};

// How far a window may stand from the place centred over the main window.
constexpr int kOverSlack = 24;

class TourLog {
 public:
  explicit TourLog(const QString& path) : file_(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    (void)file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
  }
  void line(const QString& text) {
    QTextStream(&file_) << text << '\n';
    file_.flush();
  }
  void fault(const QString& where, const QString& what) {
    line(QStringLiteral("fault %1: %2").arg(where, what));
  }
  QString folder() const { return QFileInfo(file_.fileName()).absolutePath(); }

 private:
  QFile file_;
};

// A menu of the menu bar, as it stands when it opens, and its submenus: each
// shown item has an access key, and the menu stands in one column on its
// screen (Qt folds a menu taller than the screen into a second one).
void check_menu(QMenu* menu, const QString& path, TourLog& log) {
  Q_EMIT menu->aboutToShow();  // the items as they stand when the menu opens
  menu->ensurePolished();
  std::optional<int> column;
  for (QAction* item : menu->actions()) {
    if (!item->isVisible() || item->isSeparator()) continue;
    const int left = menu->actionGeometry(item).left();
    if (column && left != *column) {
      log.fault(QStringLiteral("menus"),
                QStringLiteral("\"%1\" folds into a second column at \"%2\"").arg(path, item->text()));
      break;
    }
    column = left;
    if (item->text().isEmpty()) continue;
    const QString title = QString(item->text()).remove(QLatin1Char('&'));
    if (!has_access_key(item->text()))
      log.fault(QStringLiteral("menus"), QStringLiteral("\"%1\" › \"%2\" has no access key").arg(path, item->text()));
    if (item->menu()) check_menu(item->menu(), path + QStringLiteral(" › ") + title, log);
  }
}

// Guarded: a window may close, and be deleted, while a stop waits.
std::vector<QPointer<QWidget>> shown_windows(const QWidget* main) {
  std::vector<QPointer<QWidget>> shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == main || !window->isVisible() || qobject_cast<QMenu*>(window)) continue;
    if (window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup) continue;
    shown.push_back(window);
  }
  return shown;
}

// What the technician would find wrong in `window` as it stands. The
// toolkit's own file dialog (a desktop gives its own) is only noted.
void look_at(QWidget* window, const QWidget* main, const QString& where, TourLog& log) {
  if (window->inherits("QFileDialog")) {
    log.line(QStringLiteral("file dialog %1").arg(where));
    return;
  }
  const QRect frame = window->frameGeometry();
  const QRect room = window->screen() ? window->screen()->availableGeometry() : QRect();
  log.line(QStringLiteral("window %1 %2x%3+%4+%5 in %6x%7+%8+%9")
               .arg(where)
               .arg(frame.width())
               .arg(frame.height())
               .arg(frame.x())
               .arg(frame.y())
               .arg(room.width())
               .arg(room.height())
               .arg(room.x())
               .arg(room.y()));
  if (!room.isEmpty() && !room.contains(frame))
    log.fault(where, QStringLiteral("not within the work area"));
  if (main && window != main) {
    const QRect over = frame_centred_over(main->frameGeometry(), frame.size(), room);
    // Within a title bar's height: the frame a window manager adds is known
    // to the program only once the window stands.
    if ((over.center() - frame.center()).manhattanLength() > kOverSlack)
      log.fault(where, QStringLiteral("not over the main window (at %1,%2, over it at %3,%4)")
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(over.x())
                           .arg(over.y()));
  }
  for (const QString& fault : look_faults(window, main)) log.fault(where, fault);
}

void picture(QWidget* window, const QString& where, TourLog& log) {
  if (auto* content = qobject_cast<ContentView*>(window)) content->flush_views();
  window->grab().save(QDir(log.folder()).filePath(where + QStringLiteral(".png")));
}

// The whole screen as the technician sees it: where each window stands
// over the main one, with the window manager's frames and the panel.
void screen_picture(const QWidget* main, const QString& where, TourLog& log) {
  if (QScreen* screen = main->screen())
    screen->grabWindow(0).save(QDir(log.folder()).filePath(where + QStringLiteral("-screen.png")));
}

// The keys pressed in `window`: its shortcut or action for them where it has
// one, else the key itself to what has the focus (a dialog's Escape). Each
// is delivered from the event loop, never from within the tour: what it
// opens may be modal and run a loop of its own (a question, a file dialog).
void press(QWidget* window, const QKeySequence& keys) {
  for (QShortcut* shortcut : window->findChildren<QShortcut*>())
    if (shortcut->isEnabled() && shortcut->keys().contains(keys)) {
      QMetaObject::invokeMethod(shortcut, [shortcut] { Q_EMIT shortcut->activated(); }, Qt::QueuedConnection);
      return;
    }
  QList<QAction*> actions = window->actions();
  actions += window->findChildren<QAction*>();
  for (QAction* action : actions)
    if (action->isEnabled() && action->shortcuts().contains(keys)) {
      QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
      return;
    }
  QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
  const QKeyCombination key = keys[0];
  QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key.key(), key.keyboardModifiers()));
  QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key.key(), key.keyboardModifiers()));
}

// Whether `window` stands where its fit put it, waiting for nothing more (a
// window without a fit, a question or a file dialog, as it stands).
bool fit_settled(const QWidget* window) {
  const WindowFit* fit = window_fit_of(window);
  return !fit || fit->settled();
}

// Whether `window` wears its frame as the program knows it: on X11 the one
// the window manager says it gave (where Qt measured the frame while the
// manager was still framing the window, the widget holds another until it
// has taken the manager's in), elsewhere any.
bool wears_its_frame(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  const std::optional<QMargins> given = window_manager_frame(window);
  if (!given) return frame != inner;
  // The manager's frame in the screen's pixels, the widget's in the
  // program's: each side the same within one of the program's pixels.
  const double ratio = window->devicePixelRatioF();
  const auto same = [ratio](int worn, int side) { return std::abs(worn * ratio - side) < ratio; };
  return same(inner.left() - frame.left(), given->left()) && same(inner.top() - frame.top(), given->top()) &&
         same(frame.right() - inner.right(), given->right()) && same(frame.bottom() - inner.bottom(), given->bottom());
}

// Until nothing runs (10 s at the most), then until the window manager has
// had its word on where it placed what opened: every window shown, the main
// one among them, framed (wearing the frame the window manager says it
// gave), its fit waiting for nothing (the window manager's
// word on the place it asked for come or given up) and standing still over
// three looks 50 ms apart; then two turns of the event loop, for what a
// window does a turn after it shows (its access keys among them). A window
// without a fit (a message box, placed by the toolkit and the window
// manager alone) is given 700 ms from the start of the wait besides, as
// the tour gave every window before it could tell when a fit is done. On a
// loaded machine framing and placing take long, so the wait goes on as long
// as they do, 3 s at the most (a window it never frames is looked at then).
QCoro::Task<bool> settle(StepHost host) {
  StepClock clock(host);
  auto idle = clock.until([&clock] { return clock.facts() && !clock.facts()->busy(); }, 100ms, 100);
  co_await idle;
  if (!clock.model()) co_return false;
  struct Frames {
    std::vector<QRect> last;
    int still = 0;
  };
  const auto began = std::chrono::steady_clock::now();
  auto frames = std::make_shared<Frames>();
  auto placed = clock.until(
      [main = host.window, frames] {
        if (!main) return true;
        std::vector<QPointer<QWidget>> windows = shown_windows(main);
        windows.emplace_back(main.data());
        std::vector<QRect> now;
        bool framed = true;
        for (QWidget* window : windows) {
          now.push_back(window->frameGeometry());
          framed = framed && wears_its_frame(window) && fit_settled(window);
        }
        frames->still = framed && now == frames->last ? frames->still + 1 : 0;
        frames->last = std::move(now);
        return frames->still >= 2;
      },
      50ms, 60);
  co_await placed;
  if (host.window) {
    const std::vector<QPointer<QWidget>> shown = shown_windows(host.window);
    if (std::any_of(shown.begin(), shown.end(), [](const QWidget* window) { return !window_fit_of(window); })) {
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
      auto rest = clock.sleep(700ms - waited);
      if (!co_await rest) co_return false;
    }
  }
  for (int turn = 0; turn < 2; ++turn) {
    auto turned = clock.sleep(0ms);
    if (!co_await turned) co_return false;
  }
  co_return true;
}

// By the keyboard alone: Tab pressed round `window` from where its keyboard
// is (its first control where it has none yet), a picture at each stop
// (WHERE-key-N.png), what the eye and the field found written down. The
// window is made active first (1 s at the most; a window that never
// becomes active is said and not walked).
QCoro::Task<bool> walk_keys(StepHost host, QPointer<QWidget> window, QString where, std::shared_ptr<TourLog> log) {
  StepClock clock(host);
  // The toolkit's own file dialog is the desktop's to mend.
  if (!window || window->inherits("QFileDialog")) co_return true;
  window->activateWindow();
  auto active = clock.until([window] { return !window || QApplication::activeWindow() == window; }, 20ms, 50);
  co_await active;
  if (!clock.model() || !host.window) co_return false;
  if (!window) co_return true;
  if (QApplication::activeWindow() != window) {
    log->line(QStringLiteral("keys %1: not walked, the window never became active").arg(where));
    co_return true;
  }
  if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window) focus_first(window);
  int stops = 0;
  const QStringList faults = keyboard_faults(window, [&](int stop, QWidget*) {
    picture(window, QStringLiteral("%1-key-%2").arg(where).arg(stop), *log);
    stops = stop + 1;
  });
  log->line(QStringLiteral("keys %1: %2 stops").arg(where).arg(stops));
  for (const QString& fault : faults) log->fault(where, fault);
  co_return true;
}

QCoro::Task<> tour_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto log = std::make_shared<TourLog>(QDir::current().absoluteFilePath(context.value));
  // The line's first report in (the unit read where one is chosen).
  auto read =
      clock.until([](appmodel::AppModel& model) { return idle_with_snapshot(model); }, 200ms, 150);
  const bool unit_read = co_await read;
  if (!clock.model()) co_return;
  if (!unit_read) log->line(QStringLiteral("no unit read within 30 s"));
  auto first = settle(host);
  if (!co_await first || !host.window) co_return;

  QWidget* main = host.window;
  look_at(main, nullptr, QStringLiteral("main"), *log);
  picture(main, QStringLiteral("main"), *log);
  auto main_keys = walk_keys(host, main, QStringLiteral("main"), log);
  if (!co_await main_keys || !host.window) co_return;
  // The monitor pane of the whole line before a session, its controls (the
  // sensors check box among them) as the technician finds them.
  if (appmodel::AppModel* model = clock.model()) {
    model->show_detail(appmodel::DetailMode::Monitor);
    auto monitor_shown = settle(host);
    if (!co_await monitor_shown || !host.window) co_return;
    if (auto* monitor = host.window->findChild<MonitorView*>())
      for (QToolButton* segment : monitor->findChildren<QToolButton*>())
        if (segment->text() == scope_title(MonitorScope::Line)) segment->click();
    auto line_shown = settle(host);
    if (!co_await line_shown || !host.window) co_return;
    look_at(host.window, nullptr, QStringLiteral("main-monitor"), *log);
    picture(host.window, QStringLiteral("main-monitor"), *log);
    // The whole line watched, its sensors too (the widest table), once two
    // rounds are in (each unit's worst sensor and its trend); then stopped,
    // as the technician leaves it. Every second, the pane's shortest
    // interval: the table is the same at any, and two rounds come sooner.
    if (appmodel::MonitorModel* monitor = clock.monitor_model()) {
      // Two rounds of this watch: the one of the look before, stopped, may
      // still be the model's until this one starts.
      const std::weak_ptr<appmodel::LineMonitorState> before = monitor->line_monitor();
      monitor->start_line_monitor(1000ms, true);
      auto rounds = clock.until(
          [before](appmodel::AppModel& watched) {
            const auto& line = watched.monitor_model().line_monitor();
            return line && line != before.lock() && line->polls() >= 2 && line->latest().size() >= line->uids.size();
          },
          200ms, 100);
      const bool answered = co_await rounds;
      if (!clock.model() || !host.window) co_return;
      if (!answered) log->line(QStringLiteral("not two rounds of the line's monitor within 20 s"));
      auto running_shown = settle(host);
      if (!co_await running_shown || !host.window) co_return;
      look_at(host.window, nullptr, QStringLiteral("main-monitor-line"), *log);
      picture(host.window, QStringLiteral("main-monitor-line"), *log);
      if (appmodel::MonitorModel* running = clock.monitor_model()) running->stop_monitor();
      auto stopped = settle(host);
      if (!co_await stopped || !host.window) co_return;
      // The session's summary it opens, looked at and closed by Escape.
      for (QPointer<QWidget> summary : shown_windows(host.window)) {
        if (!summary || !host.window) continue;
        look_at(summary, host.window, QStringLiteral("line-summary"), *log);
        picture(summary, QStringLiteral("line-summary"), *log);
        const auto hidden = [summary] { return !summary || !summary->isVisible(); };
        press(summary, QKeySequence(Qt::Key_Escape));
        auto escaped = clock.until(hidden, 20ms, 16);
        co_await escaped;
        if (!clock.model() || !host.window) co_return;
        if (summary && summary->isVisible()) {
          log->fault(QStringLiteral("line-summary"), QStringLiteral("%1 closes not on Escape").arg(tour_name(summary)));
          QMetaObject::invokeMethod(summary, &QWidget::close, Qt::QueuedConnection);
        }
      }
      auto summary_closed = settle(host);
      if (!co_await summary_closed || !host.window) co_return;
    }
    if (appmodel::AppModel* back = clock.model()) back->show_detail(appmodel::DetailMode::Report);
    auto report_shown = settle(host);
    if (!co_await report_shown || !host.window) co_return;
  }
  // The menus as the model stands now (paced, they may be a frame behind).
  if (CommandMenus* menus = host.window->menus()) menus->refresh();
  if (QMenuBar* bar = host.window->menuBar())
    for (QAction* menu : bar->actions()) {
      if (!has_access_key(menu->text()))
        log->fault(QStringLiteral("menus"),
                   QStringLiteral("menu \"%1\" has no access key").arg(menu->text()));
      if (menu->menu()) check_menu(menu->menu(), QString(menu->text()).remove(QLatin1Char('&')), *log);
    }
  // An earlier visit of the unit, for the comparison.
  if (CommandMenus* menus = host.window->menus())
    if (QAction* snapshot = menus->action(C::TakeSnapshot); snapshot && snapshot->isEnabled()) {
      QMetaObject::invokeMethod(snapshot, &QAction::trigger, Qt::QueuedConnection);
      auto taken = settle(host);
      if (!co_await taken) co_return;
    }

  for (const Stop& stop : kStops) {
    if (!host.window) co_return;
    const QString where = QString::fromLatin1(stop.name);
    if (host.window->menus()) host.window->menus()->refresh();
    QAction* action = host.window->menus() ? host.window->menus()->action(stop.command) : nullptr;
    if (!action || !action->isEnabled()) {
      log->line(QStringLiteral("skipped %1: not offered").arg(where));
      continue;
    }
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    auto opened = clock.until([main = host.window] { return main && !shown_windows(main).empty(); },
                              20ms, 250);
    const bool shown = co_await opened;
    auto settled = settle(host);
    if (!co_await settled || !host.window) co_return;
    // Where it comes to stand, within 3 s: a window manager's placement is
    // answered by the window's own once the window manager has told it.
    auto standing = clock.until(
        [main = host.window] {
          if (!main) return true;
          for (QWidget* window : shown_windows(main))
            if (window->screen() && !window->screen()->availableGeometry().contains(window->frameGeometry()))
              return false;
          return true;
        },
        100ms, 30);
    co_await standing;
    if (!host.window) co_return;
    if (!shown) {
      log->fault(where, QStringLiteral("opened nothing"));
      continue;
    }
    const std::vector<QPointer<QWidget>> opened_windows = shown_windows(host.window);
    screen_picture(host.window, where, *log);
    for (QPointer<QWidget> window : opened_windows) {
      if (!window || !host.window) continue;
      const QString name =
          opened_windows.size() > 1 ? where + QLatin1Char('-') + tour_name(window) : where;
      look_at(window, host.window, name, *log);
      picture(window, name, *log);
      // Each page of its tabs, where it has them.
      QPointer<QTabWidget> tabs = window->findChild<QTabWidget*>();
      for (int tab = 0; tabs && tabs->isVisibleTo(window) && tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        auto turned = settle(host);
        if (!co_await turned || !window || !tabs || !host.window) co_return;
        const QString page = name + QStringLiteral("-tab%1").arg(tab);
        look_at(window, host.window, page, *log);
        picture(window, page, *log);
      }
      if (tabs && tabs->count() > 0) tabs->setCurrentIndex(0);
      auto keys = walk_keys(host, window, name, log);
      if (!co_await keys || !host.window) co_return;
    }
    // Closed by Escape, or by Ctrl+W where Escape is the window's own: each
    // given 300 ms to close.
    for (QPointer<QWidget> window : shown_windows(host.window)) {
      if (!window) continue;
      const auto hidden = [window] { return !window || !window->isVisible(); };
      press(window, QKeySequence(Qt::Key_Escape));
      auto escaped = clock.until(hidden, 20ms, 16);
      co_await escaped;
      if (!clock.model()) co_return;
      if (window && window->isVisible()) {
        press(window, QKeySequence(Qt::CTRL | Qt::Key_W));
        auto closed = clock.until(hidden, 20ms, 16);
        co_await closed;
        if (!clock.model()) co_return;
      }
      if (window && window->isVisible() && window->objectName() == QLatin1String("channelWalkSheet")) {
        // A running walk is ended by Finish alone, and then closed.
        if (appmodel::OutputModel* output = clock.output_model()) output->finish_channel_walk();
        auto finished = settle(host);
        if (!co_await finished) co_return;
        if (appmodel::OutputModel* output = clock.output_model()) output->close_channel_walk();
        auto walk_closed = settle(host);
        if (!co_await walk_closed) co_return;
      }
      if (window && window->isVisible()) {
        log->fault(where,
                   QStringLiteral("%1 closes on neither Escape nor Ctrl+W").arg(tour_name(window)));
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
      }
    }
    // What closing left open (a question it asked, once what the close
    // queued has run) is answered No by Escape, else closed, each round
    // given 400 ms.
    auto closed_all = settle(host);
    if (!co_await closed_all) co_return;
    bool answered_some = false;
    for (int round = 0; round < 3 && host.window && !shown_windows(host.window).empty(); ++round) {
      answered_some = true;
      for (QPointer<QWidget> left : shown_windows(host.window)) {
        if (!left) continue;
        if (round == 0) log->line(QStringLiteral("left open after %1: %2").arg(where, tour_name(left)));
        if (round < 2)
          press(left, QKeySequence(Qt::Key_Escape));
        else
          QMetaObject::invokeMethod(left, &QWidget::close, Qt::QueuedConnection);
      }
      auto answered = clock.until([main = host.window] { return !main || shown_windows(main).empty(); },
                                  20ms, 21);
      co_await answered;
      if (!clock.model()) co_return;
    }
    if (answered_some) {
      auto after = settle(host);
      if (!co_await after) co_return;
    }
  }
  log->line(QStringLiteral("tour done"));
}

// The tour once for each of the value's comma-separated files; a file
// written "dark=FILE" or "light=FILE" is toured in that look, taken on
// while the program runs as when the desktop changes its own, the first
// file in the look the program started in.
QCoro::Task<> tours_step(StepHost host, StepContext context) {
  const QStringList tours = script_list(context.value);
  for (qsizetype at = 0; at < tours.size(); ++at) {
    StepContext one = context;
    one.value = tours.at(at);
    for (const auto& [word, look] : {std::pair{QStringLiteral("dark="), ScriptTarget::Appearance::Dark},
                                     std::pair{QStringLiteral("light="), ScriptTarget::Appearance::Light}})
      if (one.value.startsWith(word)) {
        one.value.remove(0, word.size());
        if (at > 0) apply_appearance(look);
      }
    auto toured = tour_step(host, one);
    co_await toured;
    if (!host.model || !host.window) co_return;
  }
}

}  // namespace

void add_tour_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_TOUR", step_body<tours_step>());
}

}  // namespace veltrix::ui
