// MainAlerts: the error, internal-error and problem-report alerts.

#include "veltrix/ui/mainwindow/main_alerts.hpp"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <algorithm>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {

MainAlerts::MainAlerts(QWidget* window, const appmodel::CoreFacts& facts,
                       appmodel::CoreActions& actions, appmodel::WireLogModel& wire_log,
                       SheetPresenter& sheets, Services services)
    : QObject(window),
      window_(window),
      facts_(facts),
      actions_(actions),
      wire_log_(wire_log),
      sheets_(sheets),
      services_(std::move(services)) {
  using F = appmodel::CoreFacts;
  for (auto signal :
       {&F::error_message_changed, &F::error_is_widget_changed, &F::internal_error_changed})
    connect(&facts_, signal, this, &MainAlerts::refresh);
  connect(&wire_log_, &appmodel::WireLogModel::problem_report_changed, this, &MainAlerts::refresh);
  refresh();
}

QString MainAlerts::internal_error_text(std::uint64_t unix_ms) {
  return tr("On %1, something inside Veltrix went wrong that it could not handle. A problem report gathers the "
            "details into one file for you to send.")
      .arg(date_and_time_ms(unix_ms));
}

QString MainAlerts::problem_report_text(const QString& path, const QString& address) {
  const QFileInfo file(path);
  return tr("%1 is in %2. It holds the app's log, the last error and the packets of the last connection; passwords, "
            "cookies and tokens were hidden. Open it to see what it holds before you send it to %3.")
      .arg(file.fileName(), file.dir().dirName(), address);
}

QString MainAlerts::unbroken_names(const QString& text, const std::function<bool(const QString&)>& fits) {
  // A line may break after "/" or "-": inside an address or a file name a
  // word joiner after each stops that, so a name is never split mid-word.
  static const QChar kJoiner(0x2060);
  QStringList words = text.split(QLatin1Char(' '));
  for (QString& word : words) {
    const bool name = word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')) ||
                      (word.size() > 1 && word.left(word.size() - 1).contains(QLatin1Char('.')));
    if (!name || (fits && !fits(word))) continue;
    QString joined;
    for (qsizetype i = 0; i < word.size(); ++i) {
      joined += word[i];
      if (i + 1 < word.size() && QStringView(u"/\\-_.:").contains(word[i])) joined += kJoiner;
    }
    word = joined;
  }
  return words.join(QLatin1Char(' '));
}

QMessageBox* MainAlerts::make(const QString& title, const QString& text, QMessageBox::Icon icon, QWidget* over) {
  auto* box = new QMessageBox(over);
  box->setObjectName(QStringLiteral("alert"));
  // The program's name once, in the window's title; the alert's own words below it.
  box->setWindowTitle(title.isEmpty() ? QStringLiteral("Veltrix")
                                      : title + QString::fromUtf8(" — Veltrix"));
  box->setTextFormat(Qt::PlainText);
  if (title.isEmpty()) {
    box->setText(unbroken_names(text));
  } else {
    box->setText(title);
    box->setInformativeText(unbroken_names(text));
  }
  box->setIcon(icon);
  // Wide enough for a sentence on one line, up to about 60 characters;
  // longer ones wrap. Measured in the font the box shows in, at its text
  // size and the desktop's font (the box takes its window's scale only as it
  // shows), again whenever either changes.
  follow_text_scale(box, [box, text, over, titled = !title.isEmpty()](double scale) {
    const QFontMetrics metrics(ScaledFont{TextStyle::Body}.font(scale));
    const QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() : 1024;
    // The widest the box lets itself be (Qt's own rule), less its icon, its
    // margins and their spacing: what its text has at the most.
    const int box_most = room <= 1024 ? room : std::min(room - 480, 1000);
    const auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    const QMargins margins = box->layout() ? box->layout()->contentsMargins() : QMargins();
    const int most = box_most - (icon ? icon->sizeHint().width() : 0) - margins.left() - margins.right() - 2 * 12;
    const auto width_of = [&](const QString& words) { return metrics.horizontalAdvance(words) + metrics.averageCharWidth(); };
    const int whole = width_of(text);
    int widest = std::min(whole, 60 * metrics.averageCharWidth());
    if (whole > widest) {
      // The box wraps its text only where its least width passes half the
      // screen (500 beside the 13-pixel body at most); below that it keeps
      // one line and cuts it. A longer sentence asks for that much, so it
      // wraps instead.
      widest = std::max(widest, std::min(room / 2, side_for_text(500, scale)));
    }
    // A name that never breaks (a file's, an address) is whole on its line
    // as far as the box holds it; one longer than that breaks at its
    // hyphens and slashes rather than run past the box's edge.
    const auto fits = [&](const QString& name) { return width_of(name) <= most; };
    const QString shown = unbroken_names(text, fits);
    for (const QString& word : shown.split(QLatin1Char(' ')))
      if (word.contains(QChar(0x2060))) widest = std::max(widest, width_of(word));
    widest = std::min(widest, most);
    if (titled)
      box->setInformativeText(shown);
    else
      box->setText(shown);
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"})
      if (auto* label = box->findChild<QLabel*>(QLatin1String(name))) label->setMinimumWidth(widest);
  });
  box->setWindowModality(Qt::WindowModal);
  add_close_keys(box, EscapeCloses::No);  // Escape is the box's own: its cancel button
  keep_on_screen(box);  // over its window, as every sheet, whatever the window manager chose
  return box;
}

void MainAlerts::refresh() {
  if (current_) {
    // The model cleared the state itself: the alert goes without a write-back.
    const bool still =
        (current_kind_ == Kind::Error && facts_.error_message()) ||
        (current_kind_ == Kind::Internal && facts_.internal_error() && !facts_.error_message()) ||
        (current_kind_ == Kind::Report && wire_log_.problem_report());
    if (still) {
      // The widget mark may come after the text: Help follows it.
      if (current_kind_ == Kind::Error && facts_.error_is_widget() != (help_ != nullptr)) {
        if (help_) {
          current_->removeButton(help_);
          help_->deleteLater();
          help_ = nullptr;
        } else {
          help_ = current_->addButton(tr("Help"), QMessageBox::HelpRole);
        }
      }
      return;
    }
    QMessageBox* box = current_;
    current_ = nullptr;
    box->disconnect(this);
    box->close();
    box->deleteLater();
  }
  help_ = report_ = nullptr;
  // Said from within the window's own showing (the start-up runs as the
  // main window first shows, and reads the failure recorded last time): the
  // alert waits a turn, until the window has gone to the window manager,
  // which would otherwise place the window away from an alert already
  // standing (a screen's far corner) rather than centred.
  const QWindow* handle = window_->window()->windowHandle();
  if (window_->isVisible() && handle && !handle->isVisible()) {
    if (!waiting_for_window_) {
      waiting_for_window_ = true;
      QTimer::singleShot(0, this, [this] {
        waiting_for_window_ = false;
        refresh();
      });
    }
    return;
  }
  if (const auto& message = facts_.error_message()) {
    QWidget* over = sheets_.current() ? static_cast<QWidget*>(sheets_.current()) : window_;
    current_kind_ = Kind::Error;
    current_ = make(QString(), QString::fromStdString(*message), QMessageBox::Warning, over);
    current_->setObjectName(QStringLiteral("errorAlert"));
    current_->addButton(tr("OK"), QMessageBox::RejectRole);
    if (facts_.error_is_widget()) help_ = current_->addButton(tr("Help"), QMessageBox::HelpRole);
  } else if (const auto& failure = facts_.internal_error()) {
    current_kind_ = Kind::Internal;
    current_ = make(tr("Veltrix Recorded an Internal Error"), internal_error_text(failure->at_unix_ms),
                    QMessageBox::Critical, window_);
    current_->setObjectName(QStringLiteral("internalErrorAlert"));
    report_ = current_->addButton(tr("Report a Problem…"), QMessageBox::AcceptRole);
    current_->setEscapeButton(current_->addButton(tr("Not Now"), QMessageBox::RejectRole));
  } else if (const auto& path = wire_log_.problem_report()) {
    current_kind_ = Kind::Report;
    const std::string address = services_.report_address ? services_.report_address() : std::string();
    current_ = make(tr("Problem Report Saved"),
                    problem_report_text(QString::fromStdString(*path), QString::fromStdString(address)),
                    QMessageBox::Information, window_);
    current_->setObjectName(QStringLiteral("problemReportAlert"));
    current_->addButton(tr("OK"), QMessageBox::RejectRole);
  } else {
    return;
  }
  QMessageBox* box = current_;
  const Kind kind = current_kind_;
  connect(box, &QMessageBox::finished, this, [this, box, kind] {
    if (current_ != box) return;
    QAbstractButton* clicked = box->clickedButton();
    current_ = nullptr;
    box->deleteLater();
    finished(kind, clicked);
  });
  box->open();
}

void MainAlerts::finished(Kind kind, QAbstractButton* clicked) {
  switch (kind) {
    case Kind::Error: {
      const bool help = clicked && clicked == help_;
      actions_.dismiss_error();
      if (help && services_.open_help) services_.open_help(QStringLiteral("widget"));
      break;
    }
    case Kind::Internal: {
      const bool report = clicked && clicked == report_;
      // Any dismissal forgets the recorded failure, so it is not offered again;
      // the report forgets it once written, so a report that could not be
      // written leaves it for the next start.
      if (facts_.internal_error()) {
        if (report)
          actions_.close_internal_error();
        else
          actions_.dismiss_internal_error();
      }
      // The report goes to the model's own folder; its alert says where.
      if (report) wire_log_.report_problem(std::nullopt);
      break;
    }
    case Kind::Report:
      wire_log_.dismiss_problem_report();
      break;
  }
  help_ = report_ = nullptr;
  QTimer::singleShot(0, this, &MainAlerts::refresh);
}

}  // namespace veltrix::ui
