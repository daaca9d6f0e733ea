#pragma once
// DesktopServices: the platform services of the Linux desktop. File panels
// are Qt's; reveal asks the file manager over the session bus
// (org.freedesktop.FileManager1.ShowItems) without waiting for it, and opens
// the folder when none answers or the answer is an error; sleep is held off by logind's Inhibit("sleep:idle", "block") on
// the system bus, asked without waiting for the answer, whose descriptor is
// kept from that answer until the inhibit ends (none without a system bus,
// nothing held where logind refuses); printing and PDF go through QPrinter. The buses are
// injectable so tests use private ones. GUI thread.

#include <map>
#include <memory>
#include <optional>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>

#include "veltrix/appmodel/platform_services.hpp"

namespace veltrix::ui {

class DesktopServices final : public appmodel::PlatformServices {
 public:
  DesktopServices();
  DesktopServices(QDBusConnection session_bus, QDBusConnection system_bus);
  ~DesktopServices() override;

  std::optional<QString> choose_save_file(const QString& title, const QString& suggested_name,
                                          const QString& filter) override;
  // The save panel with the message under its fields (Qt's own panel, which
  // takes a widget of ours; a desktop's native one has no place for it).
  std::optional<QString> choose_save_file_explained(const QString& title, const QString& message,
                                                    const QString& suggested_name, const QString& filter) override;
  QStringList choose_open_files(const QString& title, const QString& filter, bool several) override;
  std::optional<QString> choose_folder(const QString& title, const QString& start) override;
  // The open panel and the folder chooser with the message under their
  // fields and the prompt on their button, in Qt's own panel as above.
  QStringList choose_open_files_explained(const QString& title, const QString& message,
                                          const QString& prompt, const QString& filter,
                                          bool several) override;
  std::optional<QString> choose_folder_explained(const QString& title, const QString& message,
                                                 const QString& prompt,
                                                 const QString& start) override;
  void reveal_in_file_manager(const QString& path) override;
  void reveal_where_said(const QString& path) override;
  // One file manager window with every file selected (ShowItems takes several).
  void reveal_files_in_file_manager(const QStringList& paths) override;
  // Where nothing opens the folder, `say_where` says where the first item is.
  void reveal_items(const QStringList& paths, bool say_where = true);
  void open_url(const QUrl& url) override;
  void copy_to_clipboard(const QString& text) override;
  std::optional<quint32> inhibit_sleep(const QString& reason) override;
  void end_sleep_inhibit(quint32 cookie) override;
  bool print_html(const QString& title, const QString& html) override;
  bool write_pdf(const QString& html, const QString& path) override;
  // The repair sheet's own document (RepairSheetDocument), printed through
  // the print dialog or written as a PDF file.
  bool write_repair_sheet_pdf(const tasks::repair_sheet::RepairSheet& sheet, const QString& path) override;
  std::optional<QString> print_repair_sheet(const tasks::repair_sheet::RepairSheet& sheet) override;

 private:
  QDBusConnection session_bus_;
  QDBusConnection system_bus_;
  std::map<quint32, int> inhibitors_;  // cookie -> logind's descriptor, -1 until it answers
  std::unique_ptr<QObject> answers_;   // the answers still awaited, ending with the services
  quint32 next_cookie_ = 1;
};

}  // namespace veltrix::ui
