// DesktopServices: panels, file manager, logind and printing on Linux.

#include "veltrix/ui/app/desktop_services.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QtCore/QFileInfo>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusReply>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageLayout>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "veltrix/ui/repair/repair_sheet_document.hpp"
#include "veltrix/ui/shell/pdf_file.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

constexpr int kBusTimeoutMs = 3000;
// An inhibit asked for whose answer has not come yet.
constexpr int kNotAnswered = -1;
// Long enough for a file manager that is started by the request itself.
constexpr int kRevealTimeoutMs = 15000;

// Opens the folder of what was to be shown; where nothing on this desktop
// opens a folder (no file manager, no xdg-open), says where it is instead
// (unless its caller says so itself), in a small window over the active one
// that does not hold up the rest.
void open_folder_else_say_where(const QUrl& folder, bool say_where) {
  if (QDesktopServices::openUrl(folder) || !say_where) return;
  auto* where = new QMessageBox(QMessageBox::Information, QStringLiteral("Veltrix"),
                                QCoreApplication::translate("DesktopServices", "No file manager could show it."),
                                QMessageBox::Ok, QApplication::activeWindow());
  where->setObjectName(QStringLiteral("revealFallback"));
  where->setInformativeText(
      QCoreApplication::translate("DesktopServices", "It is in %1").arg(folder.toLocalFile()));
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  where->setAttribute(Qt::WA_DeleteOnClose);
  where->setWindowModality(Qt::NonModal);
  add_close_keys(where, EscapeCloses::No);
  scale_icon(where->button(QMessageBox::Ok), 16);  // as much larger as its text
  where->show();
}

// Qt's own panel (a desktop's native one has no place for a message) with
// `message` under its fields and its button reading `prompt` when given.
void explain_panel(QFileDialog& panel, const QString& message, const QString& prompt) {
  panel.setOption(QFileDialog::DontUseNativeDialog);
  if (!prompt.isEmpty()) panel.setLabelText(QFileDialog::Accept, prompt);
  if (message.isEmpty()) return;
  auto* said = new QLabel(message, &panel);
  said->setObjectName(QStringLiteral("panelMessage"));
  said->setWordWrap(true);
  said->setTextFormat(Qt::PlainText);
  if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
    grid->addWidget(said, grid->rowCount(), 0, 1, grid->columnCount());
}

// The files the panel ends with: none when cancelled.
QStringList panel_answer(QFileDialog& panel) {
  if (panel.exec() != QDialog::Accepted) return {};
  QStringList chosen = panel.selectedFiles();
  chosen.removeAll(QString());
  return chosen;
}

void print_document(const QString& html, QPrinter& printer) {
  QTextDocument document;
  document.setHtml(html);
  document.print(&printer);
}

}  // namespace

DesktopServices::DesktopServices()
    : DesktopServices(QDBusConnection::sessionBus(), QDBusConnection::systemBus()) {}

DesktopServices::DesktopServices(QDBusConnection session_bus, QDBusConnection system_bus)
    : session_bus_(std::move(session_bus)), system_bus_(std::move(system_bus)), answers_(std::make_unique<QObject>()) {}

DesktopServices::~DesktopServices() {
  answers_.reset();  // answers still to come are not waited for
  for (auto& [cookie, descriptor] : inhibitors_)
    if (descriptor >= 0) ::close(descriptor);
}

std::optional<QString> DesktopServices::choose_save_file(const QString& title, const QString& suggested_name,
                                                         const QString& filter) {
  const QString chosen = QFileDialog::getSaveFileName(nullptr, title, suggested_name, filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

std::optional<QString> DesktopServices::choose_save_file_explained(const QString& title, const QString& message,
                                                                   const QString& suggested_name,
                                                                   const QString& filter) {
  if (message.isEmpty()) return choose_save_file(title, suggested_name, filter);
  QFileDialog panel(nullptr, title, suggested_name, filter);
  panel.setAcceptMode(QFileDialog::AcceptSave);
  panel.setFileMode(QFileDialog::AnyFile);
  explain_panel(panel, message, {});
  const QStringList chosen = panel_answer(panel);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.constFirst();
}

QStringList DesktopServices::choose_open_files(const QString& title, const QString& filter, bool several) {
  if (several) return QFileDialog::getOpenFileNames(nullptr, title, {}, filter);
  const QString chosen = QFileDialog::getOpenFileName(nullptr, title, {}, filter);
  return chosen.isEmpty() ? QStringList{} : QStringList{chosen};
}

std::optional<QString> DesktopServices::choose_folder(const QString& title, const QString& start) {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, title, start);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

QStringList DesktopServices::choose_open_files_explained(const QString& title,
                                                         const QString& message,
                                                         const QString& prompt,
                                                         const QString& filter, bool several) {
  if (message.isEmpty() && prompt.isEmpty()) return choose_open_files(title, filter, several);
  QFileDialog panel(nullptr, title, {}, filter);
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  panel.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  explain_panel(panel, message, prompt);
  QStringList chosen = panel_answer(panel);
  if (!several && chosen.size() > 1) chosen = QStringList{chosen.constFirst()};
  return chosen;
}

std::optional<QString> DesktopServices::choose_folder_explained(const QString& title,
                                                                const QString& message,
                                                                const QString& prompt,
                                                                const QString& start) {
  if (message.isEmpty() && prompt.isEmpty()) return choose_folder(title, start);
  QFileDialog panel(nullptr, title, start);
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  panel.setFileMode(QFileDialog::Directory);
  panel.setOption(QFileDialog::ShowDirsOnly);
  explain_panel(panel, message, prompt);
  const QStringList chosen = panel_answer(panel);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.constFirst();
}

void DesktopServices::reveal_in_file_manager(const QString& path) { reveal_items({path}); }

void DesktopServices::reveal_where_said(const QString& path) { reveal_items({path}, false); }

void DesktopServices::reveal_files_in_file_manager(const QStringList& paths) { reveal_items(paths); }

void DesktopServices::reveal_items(const QStringList& paths, bool say_where) {
  if (paths.isEmpty()) return;
  const QUrl folder = QUrl::fromLocalFile(QFileInfo(paths.front()).absolutePath());
  if (!session_bus_.isConnected()) {
    open_folder_else_say_where(folder, say_where);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // File managers take the items as URIs: spaces, "#" and letters beyond ASCII percent-encoded.
  QStringList items;
  for (const QString& path : paths)
    items << QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
  call << items << QString();
  // The file manager may first have to start: its answer is awaited off the
  // event loop, and any failure (none on the bus, an error, no answer) opens
  // the first item's folder.
  auto* answer = new QDBusPendingCallWatcher(session_bus_.asyncCall(call, kRevealTimeoutMs));
  QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer,
                   [folder, say_where](QDBusPendingCallWatcher* done) {
    if (done->isError()) open_folder_else_say_where(folder, say_where);
    done->deleteLater();
  });
}

void DesktopServices::open_url(const QUrl& url) { QDesktopServices::openUrl(url); }

void DesktopServices::copy_to_clipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

std::optional<quint32> DesktopServices::inhibit_sleep(const QString& reason) {
  if (!system_bus_.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep:idle") << QStringLiteral("Veltrix") << reason << QStringLiteral("block");
  // logind may take its time (a busy or starting system bus): the window
  // goes on at once and the inhibit holds from logind's answer on. An
  // inhibit ended before that answer lets the answer's descriptor go.
  const quint32 cookie = next_cookie_++;
  inhibitors_[cookie] = kNotAnswered;
  auto* answer = new QDBusPendingCallWatcher(system_bus_.asyncCall(call, kBusTimeoutMs), answers_.get());
  QObject::connect(answer, &QDBusPendingCallWatcher::finished, answers_.get(),
                   [this, cookie](QDBusPendingCallWatcher* done) {
                     done->deleteLater();
                     const auto found = inhibitors_.find(cookie);
                     if (found == inhibitors_.end()) return;  // ended meanwhile
                     const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *done;
                     // The reply's descriptor closes with it: keep a duplicate of our own, not
                     // inherited by programs started later (a file manager, a browser), which
                     // would hold the inhibit after it ended here.
                     const int descriptor = reply.isValid() && reply.value().isValid()
                                                ? ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0)
                                                : -1;
                     if (descriptor < 0)
                       inhibitors_.erase(found);  // refused or unanswered: nothing is held
                     else
                       found->second = descriptor;
                   });
  return cookie;
}

void DesktopServices::end_sleep_inhibit(quint32 cookie) {
  const auto found = inhibitors_.find(cookie);
  if (found == inhibitors_.end()) return;
  if (found->second >= 0) ::close(found->second);
  inhibitors_.erase(found);
}

bool DesktopServices::print_html(const QString& title, const QString& html) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  QPrintDialog dialog(&printer);
  dialog.setWindowTitle(title);
  if (dialog.exec() != QDialog::Accepted) return false;
  print_document(html, printer);
  return true;
}

bool DesktopServices::write_pdf(const QString& html, const QString& path) {
  return write_pdf_file(path, [&html](QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    print_document(html, printer);
    return true;  // the document's printing reports nothing; the draft is checked whole
  });
}

bool DesktopServices::write_repair_sheet_pdf(const tasks::repair_sheet::RepairSheet& sheet,
                                             const QString& path) {
  return RepairSheetDocument::write_pdf(sheet, path);
}

std::optional<QString> DesktopServices::print_repair_sheet(
    const tasks::repair_sheet::RepairSheet& sheet) {
  QPrinter printer(QPrinter::HighResolution);
  RepairSheetDocument::set_up(printer);
  QPrintDialog dialog(&printer);
  dialog.setWindowTitle(printer.docName());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (RepairSheetDocument::print(sheet, printer)) return std::nullopt;
  return RepairSheetDocument::print_failure(printer);
}

}  // namespace veltrix::ui
