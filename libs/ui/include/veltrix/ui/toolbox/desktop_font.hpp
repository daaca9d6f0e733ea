#pragma once
// DesktopFont: the desktop's font as its settings name it now, for following
// a change of it while the program runs. On a GTK desktop Qt's GTK platform
// theme reads the font once, at start (gtk-font-name, which GTK takes from
// XSETTINGS' Gtk/FontName); when the desktop changes it later, GTK's
// settings take the new name and Qt tells every window of a theme change,
// but the application's font stays the one read at start (Qt 6.4). So the
// program reads the name again on a theme change and, where it differs from
// the one it last saw, makes the font it names the application's, as Qt
// made the first: every view then follows it as it follows any change of
// the application's font (QEvent::ApplicationFontChange).
//
// The name is read from the GTK the platform theme loaded, only where it
// did: without the GTK theme there is no name, and the font stays Qt's.
//
//   if (auto name = gtk_font_name()) QApplication::setFont(font_of_gtk_name(*name).value());

#include <optional>

#include <QtCore/QString>
#include <QtGui/QFont>

namespace veltrix::ui {

// GTK's font setting now ("DejaVu Sans 14"); none when GTK is not loaded in
// this process (no GTK platform theme) or names none.
std::optional<QString> gtk_font_name();

// The font a GTK font name names, read as Qt's GTK theme reads it: the last
// word the size in points, the words before it the family; none for a name
// without a size.
std::optional<QFont> font_of_gtk_name(const QString& name);

}  // namespace veltrix::ui
