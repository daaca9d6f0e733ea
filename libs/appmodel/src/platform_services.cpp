/*
 * Answers the wider platform requests through plainer ones. The explained choosers drop their
 * unnamed texts and return what the plain choosers return, and both reveal calls end in
 * reveal_in_file_manager. The repair sheet calls do no work and say so in their result, while log
 * lines go to syslog.
 */
#include "veltrix/appmodel/platform_services.hpp"

#include <syslog.h>

namespace veltrix::appmodel {

std::optional<QString> PlatformServices::choose_save_file_explained(const QString& title,
                                                                  const QString&,
                                                                  const QString& suggested_name,
                                                                  const QString& filter) {
  return choose_save_file(title, suggested_name, filter);
}

QStringList PlatformServices::choose_open_files_explained(const QString& title, const QString&,
                                                          const QString&, const QString& filter,
                                                          bool several) {
  return choose_open_files(title, filter, several);
}

std::optional<QString> PlatformServices::choose_folder_explained(const QString& title,
                                                                 const QString&, const QString&,
                                                                 const QString& start) {
  return choose_folder(title, start);
}

void PlatformServices::reveal_where_said(const QString& path) { reveal_in_file_manager(path); }

// One call per path, in list order: an empty list shows nothing, and a path listed twice is asked
// for twice.
void PlatformServices::reveal_files_in_file_manager(const QStringList& paths) {
  for (const QString& path : paths) reveal_in_file_manager(path);
}

bool PlatformServices::write_repair_sheet_pdf(const tasks::repair_sheet::RepairSheet&,
                                              const QString&) {
  return false;
}

// An empty optional for every sheet, which is never looked at.
std::optional<QString> PlatformServices::print_repair_sheet(
    const tasks::repair_sheet::RepairSheet&) {
  return std::nullopt;
}

// The line is passed as an argument to "%s", so a percent sign in it is logged as text.
void PlatformServices::system_log(const QString& line) {
  ::syslog(LOG_NOTICE, "%s", line.toUtf8().constData());
}

}  // namespace veltrix::appmodel
