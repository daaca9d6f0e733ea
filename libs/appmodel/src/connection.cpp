/*
 * Picks the text for a connection from its kind, filling in the description where a widget is
 * connected or awaited.
 */
#include "veltrix/appmodel/connection.hpp"

#include <QtCore/QCoreApplication>

namespace veltrix::appmodel {

QString Connection::label() const {
  switch (kind) {
    case Kind::Connected:
      return QString::fromStdString(description);
    case Kind::Waiting:
      return QCoreApplication::translate("Connection",
                                         "%1 unplugged — reconnects when plugged back in")
          .arg(QString::fromStdString(description));
    case Kind::Disconnected:
      return QStringLiteral("Not connected");
    case Kind::Connecting:
      break;
  }
  // Connecting breaks out of the switch to land here, so each path through the function returns a
  // text.
  return QStringLiteral("Connecting…");
}

}  // namespace veltrix::appmodel
