#include "veltrix/appmodel/platform_services.hpp"

#include <syslog.h>

namespace veltrix::appmodel {

void PlatformServices::system_log(const QString& line) {
  ::syslog(LOG_NOTICE, "%s", line.toUtf8().constData());
}

}  // namespace veltrix::appmodel
