#pragma once
// MainAlerts: the main window's three alerts, each a plain-text message box
// shown from the model's state: the error alert (errorMessage; "OK", and
// "Help" for a widget error, which opens the help topic "widget"), the
// internal-error alert (a failure an earlier run recorded; only while no
// error alert is up) and the problem-report alert. One alert at a time, in
// that order. The error alert comes up over a sheet that is up, so a
// failure during a sheet is seen at once. Any dismissal writes the state
// back. Call refresh() when a state it reads changes. GUI thread.

#include <cstdint>
#include <functional>
#include <string>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

namespace veltrix::appmodel {
class CoreActions;
class CoreFacts;
class WireLogModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class SheetPresenter;

class MainAlerts final : public QObject {
  Q_OBJECT

 public:
  struct Services {
    std::function<void(const QString& topic)> open_help;  // a topic address in the help window
    std::function<std::string()> report_address;         // where problem reports go
  };

  // The error and internal-error alerts follow the core's banner facts; the
  // problem-report alert, the wire log's report.
  MainAlerts(QWidget* window, const appmodel::CoreFacts& facts, appmodel::CoreActions& actions,
             appmodel::WireLogModel& wire_log, SheetPresenter& sheets, Services services);

  void refresh();
  // The alert up now, null when none.
  QMessageBox* current() const { return current_; }

  // The internal-error alert's sentence for a failure at `unix_ms`.
  static QString internal_error_text(std::uint64_t unix_ms);
  // The problem-report alert's sentence for the report at `path`.
  static QString problem_report_text(const QString& path, const QString& address);
  // The text with a word joiner after each "/", "-", "_", "." and ":" inside
  // an address or a file name, where a line would otherwise break; only in
  // the names `fits` holds whole on a line, when it is given (a longer one
  // may break there rather than run past the box's edge).
  static QString unbroken_names(const QString& text, const std::function<bool(const QString&)>& fits = {});

 private:
  enum class Kind { Error, Internal, Report };
  // `title` empty: the text is the alert's first line (the error alert).
  QMessageBox* make(const QString& title, const QString& text, QMessageBox::Icon icon, QWidget* over);
  void finished(Kind kind, QAbstractButton* clicked);

  QWidget* window_;
  const appmodel::CoreFacts& facts_;
  appmodel::CoreActions& actions_;
  appmodel::WireLogModel& wire_log_;
  SheetPresenter& sheets_;
  Services services_;
  QPointer<QMessageBox> current_;
  Kind current_kind_ = Kind::Error;
  bool waiting_for_window_ = false;  // a turn, until the window being shown has gone out
  QAbstractButton* help_ = nullptr;
  QAbstractButton* report_ = nullptr;
};

}  // namespace veltrix::ui
