#pragma once
// The address of the public parameter library's repository page, fixed by
// the engine: where the library sheet's source line links and under which
// contribution links are built.

#include <QtCore/QUrl>

namespace veltrix::appmodel {

const QUrl& pid_library_repository();

}  // namespace veltrix::appmodel
