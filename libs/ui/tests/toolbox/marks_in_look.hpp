#pragma once
// The marks a view draws (its symbols, its buttons' symbol icons) as they
// read on their ground, for view tests of a look taken on while the view
// is open (the desktop going dark while the program runs).

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui::marks_in_look {

// The program's own light or dark look.
inline QPalette look(bool dark) {
  return appearance_palette(dark ? ScriptTarget::Appearance::Dark : ScriptTarget::Appearance::Light,
                            QApplication::style()->standardPalette());
}

// The look taken on by the whole application, as the desktop changes it,
// and passed down to every window before this returns.
inline void take_on(bool dark) {
  QApplication::setPalette(look(dark));
  QCoreApplication::processEvents();
}

// How `image` reads laid on `ground`: its ink's contrast, the ink being the
// pixel least like white among the most opaque. A symbol's white cut-outs
// (the "!" in a filled triangle) stay white in every colour, and at a small
// side their edges blend with the ink into opaque tints of it.
inline double contrast_on(const QImage& image, const QColor& ground) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  int most = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) most = std::max(most, argb.pixelColor(x, y).alpha());
  QColor inked(Qt::transparent);
  double unlike_white = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QColor pixel = argb.pixelColor(x, y);
      if (pixel.alpha() < most) continue;
      const double away = contrast_ratio(QColor(pixel.red(), pixel.green(), pixel.blue()), Qt::white);
      if (away > unlike_white) {
        unlike_white = away;
        inked = pixel;
      }
    }
  const double a = inked.alphaF();
  const QColor laid = QColor::fromRgbF(a * inked.redF() + (1 - a) * ground.redF(), a * inked.greenF() + (1 - a) * ground.greenF(),
                                       a * inked.blueF() + (1 - a) * ground.blueF());
  return contrast_ratio(laid, ground);
}

// The marks of `root` (shown or not) under 3:1 on their window's ground,
// each as "symbol (ratio)".
inline std::vector<std::string> unreadable_marks(const QWidget& root) {
  std::vector<std::string> found;
  const auto note = [&](const QString& name, double ratio) {
    if (ratio < 3.0) found.push_back(name.toStdString() + " (" + std::to_string(ratio).substr(0, 4) + ")");
  };
  for (const SymbolImage* symbol : root.findChildren<SymbolImage*>())
    note(symbol->symbol(), contrast_on(symbol->pixmap().toImage(), symbol->palette().color(QPalette::Window)));
  for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
    if (button->icon().isNull()) continue;
    const QString name = button->property("symbol").toString();
    note((name.isEmpty() ? button->objectName() : name) + QStringLiteral(" icon"),
         contrast_on(button->icon().pixmap(16).toImage(), button->palette().color(QPalette::Window)));
  }
  return found;
}

// The marks of `root` under 3:1 after each look of `looks` (dark or not) is
// taken on in turn, each as "dark: symbol (ratio)" or "light: ...".
inline std::vector<std::string> unreadable_through(const QWidget& root, std::initializer_list<bool> looks) {
  std::vector<std::string> found;
  for (const bool dark : looks) {
    take_on(dark);
    for (const std::string& mark : unreadable_marks(root)) found.push_back((dark ? "dark: " : "light: ") + mark);
  }
  return found;
}

// Gives the application back the style's own look when the test ends.
struct LookRestored {
  LookRestored() = default;
  LookRestored(const LookRestored&) = delete;
  LookRestored& operator=(const LookRestored&) = delete;
  ~LookRestored() { QApplication::setPalette(QApplication::style()->standardPalette()); }
};

}  // namespace veltrix::ui::marks_in_look
