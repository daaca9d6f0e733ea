// The desktop font's watch: the windows written down at the font the program
// started in and after each change of it.

#include "veltrix/ui/startup/desktop_font_steps.hpp"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <algorithm>
#include <chrono>

#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/shell/command_menus.hpp"
#include "veltrix/ui/startup/step_waits.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

// The windows shown beside the main one (the sheet it opened).
QWidget* shown_sheet(const QWidget* main) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == main || !window->isVisible() || qobject_cast<QMenu*>(window)) continue;
    if (window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup) continue;
    return window;
  }
  return nullptr;
}

// The buttons and one-line labels of `window` drawn narrower than their
// texts, each "text (width of wanted px)"; an elided label's text ends in
// "…" where it is cut, a wrapped one takes more lines.
QStringList cut_texts(const QWidget* window) {
  QStringList cut;
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
    if (button->width() < button->sizeHint().width())
      cut << QStringLiteral("\"%1\" (%2 of %3 px)").arg(button->text()).arg(button->width()).arg(button->sizeHint().width());
  }
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty()) continue;
    if (qobject_cast<const ElidedLabel*>(label) || label->textFormat() == Qt::RichText) continue;
    if (label->width() < label->sizeHint().width())
      cut << QStringLiteral("\"%1\" (%2 of %3 px)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
  }
  return cut;
}

// One record: "font 14.0 body 19 row 52 sheet 1100x700 columns 980 of 980
// sideways 0 cut-main 0 cut-sheet 0", then the cut texts, if any.
QString record(const QWidget* main, const ContentView* content, const QWidget* sheet) {
  const QFont font = QApplication::font();
  QString line = QStringLiteral("font %1 body %2")
                     .arg(font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF(), 0, 'f', 1)
                     .arg(ScaledFont{TextStyle::Body}.font(text_scale_of(main)).pixelSize());
  int row = 0;
  if (SidebarView* sidebar = content->sidebar())
    if (QTreeView* list = sidebar->list(); list && list->model() && list->model()->rowCount() > 0) {
      sidebar->flush_rows();
      // The tallest row: a unit's, of two lines (a head's is one).
      const QAbstractItemModel* rows = list->model();
      for (int r = 0; r < rows->rowCount(); ++r) {
        const QModelIndex at = rows->index(r, 0);
        row = std::max(row, list->visualRect(at).height());
        for (int child = 0; child < rows->rowCount(at); ++child)
          row = std::max(row, list->visualRect(rows->index(child, 0, at)).height());
      }
    }
  line += QStringLiteral(" row %1").arg(row);
  const QTableView* table = sheet ? sheet->findChild<QTableView*>() : nullptr;
  if (sheet) line += QStringLiteral(" sheet %1x%2").arg(sheet->width()).arg(sheet->height());
  if (table) {
    int columns = 0;
    for (int c = 0; c < table->horizontalHeader()->count(); ++c) columns += table->columnWidth(c);
    line += QStringLiteral(" columns %1 of %2 sideways %3")
                .arg(columns)
                .arg(table->viewport()->width())
                .arg(table->horizontalScrollBar()->maximum());
  }
  const QStringList main_cut = cut_texts(main);
  const QStringList sheet_cut = sheet ? cut_texts(sheet) : QStringList();
  line += QStringLiteral(" cut-main %1 cut-sheet %2").arg(main_cut.size()).arg(sheet_cut.size());
  for (const QString& text : main_cut) line += QStringLiteral("\n  cut in main: ") + text;
  for (const QString& text : sheet_cut) line += QStringLiteral("\n  cut in sheet: ") + text;
  return line;
}

void write(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream(&file) << text << '\n';
}

QCoro::Task<> desktop_font_step(StepHost host, StepContext context) {
  StepClock clock(host);
  const QString path = QDir::current().absoluteFilePath(context.value);
  QDir().mkpath(QFileInfo(path).absolutePath());
  auto read = clock.until([](appmodel::AppModel& model) { return idle_with_snapshot(model); }, 200ms, 150);
  co_await read;
  if (!clock.model() || !host.window) co_return;
  if (CommandMenus* menus = host.window->menus()) {
    menus->refresh();  // as the model stands now: paced, they may be a frame behind
    if (QAction* rig = menus->action(MenuCommand::ExportRigSheet); rig && rig->isEnabled())
      QMetaObject::invokeMethod(rig, &QAction::trigger, Qt::QueuedConnection);
  }
  auto opened = clock.until([main = QPointer<QWidget>(host.window->window())] { return !main || shown_sheet(main); },
                            20ms, 250);
  co_await opened;
  for (int change = 0; host.window; ++change) {
    // Laid out and drawn in the font as it stands.
    auto settled = clock.sleep(1500ms);
    if (!co_await settled || !host.window) co_return;
    QWidget* main = host.window->window();
    QWidget* sheet = shown_sheet(main);
    const QFont font = QApplication::font();
    const QString folder = QFileInfo(path).absolutePath();
    main->grab().save(QDir(folder).filePath(QStringLiteral("font-%1-main.png").arg(change)));
    if (sheet) sheet->grab().save(QDir(folder).filePath(QStringLiteral("font-%1-sheet.png").arg(change)));
    write(path, record(main, host.window, sheet));
    auto changed = clock.until([font] { return QApplication::font() != font; }, 100ms);
    if (!co_await changed) co_return;
  }
}

}  // namespace

void add_desktop_font_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_DESKTOP_FONT", step_body<desktop_font_step>());
}

}  // namespace veltrix::ui
