// The parameter library's repository page, asked of the engine once.

#include "veltrix/appmodel/pids/pid_library_repository.hpp"

#include "veltrix/client/services/pid_library.hpp"

namespace veltrix::appmodel {

const QUrl& pid_library_repository() {
  static const QUrl address(QString::fromStdString(client::PidLibrary::repository()));
  return address;
}

}  // namespace veltrix::appmodel
