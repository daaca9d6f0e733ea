#pragma once
// The data folder as the views write it: the folder the program really
// keeps its data in ($XDG_DATA_HOME/Veltrix, else ~/.local/share/Veltrix),
// with the home folder written "~", and a sub-folder of it.
//
//   tr("Downloaded tables go to %1").arg(data_folder_text("manufacturer-pids"))

#include <QtCore/QString>

namespace veltrix::ui {

// `home` written "~" where `path` is inside it; `path` itself otherwise.
QString home_as_tilde(const QString& path, const QString& home);
// The data folder, or `sub` inside it; "~/.local/share/Veltrix" where no
// home folder is known.
QString data_folder_text(const QString& sub = {});

}  // namespace veltrix::ui
