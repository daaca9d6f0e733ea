#pragma once
// PlatformServices: what the model asks of the desktop around it, in Qt Core
// types only: file dialogs, showing a file in the file manager, opening an
// address, the clipboard, keeping the computer awake while a task runs, and
// printing (the repair sheet drawn as its document among them), and the
// system log. The Linux implementation lives with the views (libs/ui); tests
// use a null one. GUI thread.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <optional>

namespace veltrix::tasks::repair_sheet {
struct RepairSheet;
}

namespace veltrix::appmodel {

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // A save panel: the chosen file, none when cancelled.
  virtual std::optional<QString> choose_save_file(const QString& title,
                                                  const QString& suggested_name,
                                                  const QString& filter) = 0;
  // A save panel that also says what will be saved; by default the plain one.
  virtual std::optional<QString> choose_save_file_explained(const QString& title,
                                                            const QString& message,
                                                            const QString& suggested_name,
                                                            const QString& filter);
  // An open panel: the chosen files (empty when cancelled).
  virtual QStringList choose_open_files(const QString& title, const QString& filter,
                                        bool several) = 0;
  // An open panel that also says what to choose, its button reading
  // `prompt` (empty: the panel's own word); by default the plain one.
  virtual QStringList choose_open_files_explained(const QString& title, const QString& message,
                                                  const QString& prompt, const QString& filter,
                                                  bool several);
  virtual std::optional<QString> choose_folder(const QString& title, const QString& start) = 0;
  // A folder chooser that also says what the folder is for, its button
  // reading `prompt` (empty: its own word); by default the plain one.
  virtual std::optional<QString> choose_folder_explained(const QString& title,
                                                         const QString& message,
                                                         const QString& prompt,
                                                         const QString& start);
  // Shows the file, selected, in the file manager.
  virtual void reveal_in_file_manager(const QString& path) = 0;
  // Shows the file as the reveal above does where the desktop can, and adds
  // nothing where it cannot: for a file whose place the caller says itself
  // (by default the plain reveal).
  virtual void reveal_where_said(const QString& path);
  // Shows the files selected together (in one window where the desktop can);
  // by default each through the single reveal.
  virtual void reveal_files_in_file_manager(const QStringList& paths);
  virtual void open_url(const QUrl& url) = 0;
  virtual void copy_to_clipboard(const QString& text) = 0;
  // Keeps the computer from sleeping until end_sleep_inhibit with the cookie
  // given; none when the desktop refuses.
  virtual std::optional<quint32> inhibit_sleep(const QString& reason) = 0;
  virtual void end_sleep_inhibit(quint32 cookie) = 0;
  // Prints the HTML document through the print dialog; false when cancelled or failed.
  virtual bool print_html(const QString& title, const QString& html) = 0;
  // Writes the HTML document as a PDF file; false when it could not be written.
  virtual bool write_pdf(const QString& html, const QString& path) = 0;
  // The repair sheet drawn as the document the customer gets, written as a
  // PDF file at `path`: false when it could not be written (this default,
  // for desktops that cannot draw it). Printed through the print dialog (by
  // default, not at all): none when it printed or the technician cancelled,
  // else why it failed, in the print system's words.
  virtual bool write_repair_sheet_pdf(const tasks::repair_sheet::RepairSheet& sheet,
                                      const QString& path);
  virtual std::optional<QString> print_repair_sheet(const tasks::repair_sheet::RepairSheet& sheet);
  // One line to the system log (syslog), apart from the application log:
  // what quitting released.
  virtual void system_log(const QString& line);
};

}  // namespace veltrix::appmodel
