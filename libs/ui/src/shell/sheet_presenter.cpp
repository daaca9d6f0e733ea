// SheetPresenter: one window-modal sheet at a time, in table order.

#include "veltrix/ui/shell/sheet_presenter.hpp"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

namespace veltrix::ui {

// Shows at most one dialog at a time over the host window, picking the earliest added row whose
// identity() has a value. Adding a row or a close by the user queues a refresh; refresh() keeps
// the open dialog while its identity is unchanged, else closes it and scans the rows again.
// closed() then drops the shared current_ state, and closing_for_model_ tells it whether to write
// back.
QString sheet_window_title(const QString& what, const QString& unit) {
  QStringList parts;
  if (!what.isEmpty()) parts << what;
  // A unit the heading already contains is left out: "Patch Dimmer 3" with "Dimmer 3" gives "Patch
  // Dimmer 3 — Veltrix".
  if (!unit.isEmpty() && !what.contains(unit)) parts << unit;
  parts << QStringLiteral("Veltrix");
  return parts.join(QString::fromUtf8(" — "));
}

SheetPresenter::SheetPresenter(QWidget* host) : QObject(host), host_(host) {}

void SheetPresenter::add(Sheet sheet) {
  sheets_.push_back(std::move(sheet));
  refresh_later();
}

QString SheetPresenter::current_id() const { return current_ ? sheets_[current_row_].id : QString(); }

void SheetPresenter::refresh_later() {
  // Several asks in one turn of the event loop share one refresh.
  if (refresh_pending_) return;
  refresh_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    refresh_pending_ = false;
    refresh();
  });
}

void SheetPresenter::refresh() {
  if (current_) {
    const std::optional<QString> now = sheets_[current_row_].identity();
    if (now == current_identity_) {
      retitle();  // the heading may have changed with the state
      return;
    }
    // The model took the sheet down or replaced its state: close without writing back.
    QDialog* dialog = current_;
    // Set before done(), which emits finished at once and so runs closed() inside this call.
    closing_for_model_ = true;
    dialog->done(QDialog::Rejected);
    closing_for_model_ = false;
    if (current_ == dialog) closed(current_row_, dialog);
  }
  for (std::size_t row = 0; row < sheets_.size(); ++row) {
    std::optional<QString> identity = sheets_[row].identity();
    if (!identity) continue;
    QDialog* dialog = sheets_[row].make(host_);
    dialog->setObjectName(sheets_[row].id);
    // A dialog of the main window: the desktop gives it no minimise button.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::WindowModal);
    // closed() disposes of the dialog, so Qt must not delete it on close as well.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    current_ = dialog;
    current_row_ = row;
    current_identity_ = std::move(identity);
    // Kept before retitle() overwrites it, as the fallback for a sheet without a heading.
    own_title_ = dialog->windowTitle();
    retitle();
    connect(dialog, &QDialog::finished, this, [this, row, dialog] { closed(row, dialog); });
    dialog->open();
    Q_EMIT current_changed();
    return;
  }
}

void SheetPresenter::retitle() {
  if (!current_) return;
  // The sheet frame's heading, or the heading of a sheet that draws its own.
  const QLabel* heading = current_->findChild<QLabel*>(QStringLiteral("sheetHeading"));
  if (!heading)
    for (const QLabel* label : current_->findChildren<QLabel*>())
      if (label->objectName().endsWith(QLatin1String("Heading")) && !label->text().isEmpty()) {
        heading = label;
        break;
      }
  const QString what = heading && !heading->text().isEmpty() ? heading->text() : own_title_;
  QString unit;
  if (unit_title_ && current_identity_) unit = unit_title_(*current_identity_);
  const QString title = sheet_window_title(what, unit);
  if (current_->windowTitle() != title) current_->setWindowTitle(title);
}

void SheetPresenter::closed(std::size_t row, QDialog* dialog) {
  // A repeated call for a dialog already dealt with does nothing.
  if (current_ != dialog) return;
  current_ = nullptr;
  current_identity_.reset();
  dialog->disconnect(this);
  dialog->hide();
  // Deletion is deferred because this may be running inside the dialog's own finished signal.
  dialog->deleteLater();
  if (!closing_for_model_) sheets_[row].write_back();
  Q_EMIT current_changed();
  // When the model closed it, refresh() is still running and scans the rows itself.
  if (!closing_for_model_) refresh_later();
}

}  // namespace veltrix::ui
