// The data folder as the views write it.

#include "veltrix/ui/toolbox/data_folder_text.hpp"

#include <QtCore/QDir>

#include "veltrix/appmodel/backup/backups.hpp"

namespace veltrix::ui {

// Shortens paths under the home folder to begin with ~, and builds the data folder's text that
// way, with a fixed text where no folder is known.
QString home_as_tilde(const QString& path, const QString& home) {
  const QString clean = QDir::cleanPath(path), root = QDir::cleanPath(home);
  if (root.isEmpty() || root == QStringLiteral("/")) return clean;
  if (clean == root) return QStringLiteral("~");
  // The added slash keeps siblings out: with home /home/u, /home/u/x becomes ~/x but /home/u2/x
  // stays whole.
  if (clean.startsWith(root + QLatin1Char('/'))) return QStringLiteral("~") + clean.mid(root.size());
  return clean;
}

QString data_folder_text(const QString& sub) {
  const std::optional<std::string> dir = appmodel::backups::data_dir();
  const QString folder = dir ? home_as_tilde(QString::fromStdString(*dir), QDir::homePath())
                             : QStringLiteral("~/.local/share/Veltrix");
  return sub.isEmpty() ? folder : folder + QLatin1Char('/') + sub;
}

}  // namespace veltrix::ui
