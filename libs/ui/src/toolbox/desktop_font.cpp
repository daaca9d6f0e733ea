// DesktopFont: the desktop's font name read from the GTK the platform theme loaded.

#include "veltrix/ui/toolbox/desktop_font.hpp"

#include <dlfcn.h>

#include <cmath>

namespace veltrix::ui {
namespace {

// GLib's and GTK's own calls, looked up in the libraries already loaded: the
// program links neither, and loads neither where the platform theme did not.
using SettingsDefault = void* (*)();
using ObjectGet = void (*)(void*, const char*, ...);
using Free = void (*)(void*);

void* loaded(const char* library) { return dlopen(library, RTLD_LAZY | RTLD_NOLOAD); }

}  // namespace

std::optional<QString> gtk_font_name() {
  void* gtk = loaded("libgtk-3.so.0");
  void* gobject = loaded("libgobject-2.0.so.0");
  void* glib = loaded("libglib-2.0.so.0");
  std::optional<QString> name;
  if (gtk && gobject && glib) {
    const auto settings_default = reinterpret_cast<SettingsDefault>(dlsym(gtk, "gtk_settings_get_default"));
    const auto object_get = reinterpret_cast<ObjectGet>(dlsym(gobject, "g_object_get"));
    const auto free = reinterpret_cast<Free>(dlsym(glib, "g_free"));
    // GTK's settings exist once the theme has opened GTK's display.
    if (void* settings = settings_default && object_get && free ? settings_default() : nullptr) {
      char* font = nullptr;
      object_get(settings, "gtk-font-name", &font, nullptr);
      if (font && *font) name = QString::fromUtf8(font);
      free(font);
    }
  }
  // Each dlopen above counted one more use of a library already loaded.
  for (void* library : {gtk, gobject, glib})
    if (library) dlclose(library);
  return name;
}

std::optional<QFont> font_of_gtk_name(const QString& name) {
  const QString trimmed = name.trimmed();
  const qsizetype split = trimmed.lastIndexOf(QLatin1Char(' '));
  if (split <= 0) return std::nullopt;
  bool number = false;
  const float size = QStringView(trimmed).mid(split + 1).toFloat(&number);
  if (!number || !std::isfinite(size) || size < 1.0F) return std::nullopt;
  // Whole points, as the theme made the font at start: the same name gives
  // the same font, so a change back to it is no change.
  return QFont(trimmed.left(split), static_cast<int>(size));
}

}  // namespace veltrix::ui
