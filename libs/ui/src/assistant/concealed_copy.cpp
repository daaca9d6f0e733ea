// copy_password: the password with the clipboard managers' "leave it alone" marks.

#include "veltrix/ui/assistant/concealed_copy.hpp"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace veltrix::ui {

void copy_password(const QString& password) {
  auto* data = new QMimeData;
  data->setText(password);
  data->setData(QStringLiteral("org.nspasteboard.ConcealedType"), QByteArray());
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace veltrix::ui
