#include "veltrix/appmodel/platform_services.hpp"

#include <syslog.h>

namespace veltrix::appmodel {

std::optional<QString> PlatformServices::choose_save_file_explained(const QString& title,
                                                                  const QString&,
                                                                  const QString& suggested_name,
                                                                  const QString& filter) {
  return choose_save_file(title, suggested_name, filter);
}

void PlatformServices::system_log(const QString& line) {
  ::syslog(LOG_NOTICE, "%s", line.toUtf8().constData());
}

}  // namespace veltrix::appmodel
