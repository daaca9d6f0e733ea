#pragma once
// copy_password: puts a password on the clipboard the way password managers
// do, so clipboard histories leave it alone: the text itself, an empty
// "org.nspasteboard.ConcealedType" entry and "x-kde-passwordManagerHint"
// "secret". Linux has no clipboard shared between devices, so it stays on
// this computer as it is. Never an ordinary copy, and never logged.

#include <QtCore/QString>

namespace veltrix::ui {

void copy_password(const QString& password);

}  // namespace veltrix::ui
