#pragma once
// The marks a view draws (its symbols, its buttons' symbol icons) as they
// read on their ground, for view tests of a look taken on while the view
// is open (the desktop going dark while the program runs).

#include <QtGui/QBrush>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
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

// The ink of `image`: the pixel least like white among the most opaque. A
// symbol's white cut-outs (the "!" in a filled triangle) stay white in
// every colour, and at a small side their edges blend with the ink into
// opaque tints of it.
inline QColor ink_of(const QImage& image) {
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
  return inked;
}

// How `image` reads laid on `ground`: its ink's contrast.
inline double contrast_on(const QImage& image, const QColor& ground) {
  const QColor inked = ink_of(image);
  const double a = inked.alphaF();
  const QColor laid = QColor::fromRgbF(a * inked.redF() + (1 - a) * ground.redF(), a * inked.greenF() + (1 - a) * ground.greenF(),
                                       a * inked.blueF() + (1 - a) * ground.blueF());
  return contrast_ratio(laid, ground);
}

// The lists and tables of `root` with a model, each model once (a table's
// headers are views of its model too).
inline std::vector<const QAbstractItemView*> item_views(const QWidget& root) {
  std::vector<const QAbstractItemView*> views;
  std::vector<const QAbstractItemModel*> models;
  for (const QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
    if (!view->model() || qobject_cast<const QHeaderView*>(view) ||
        std::find(models.begin(), models.end(), view->model()) != models.end())
      continue;
    models.push_back(view->model());
    views.push_back(view);
  }
  return views;
}

// The marks of `root` (shown or not) under 3:1 on their window's ground,
// each as "symbol (ratio)": its symbols, its buttons' symbol icons and the
// icons of its lists' and tables' items (on the view's base; an item's
// icon carries no name, so it is named by its row and column).
inline std::vector<std::string> unreadable_marks(const QWidget& root) {
  std::vector<std::string> found;
  const auto note = [&](const QString& name, double ratio) {
    if (ratio < 3.0) found.push_back(name.toStdString() + " (" + std::to_string(ratio).substr(0, 4) + ")");
  };
  for (const QAbstractItemView* view : item_views(root)) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
      for (int column = 0; column < model->columnCount(); ++column) {
        const QVariant icon = model->index(row, column).data(Qt::DecorationRole);
        if (!icon.canConvert<QIcon>() || icon.value<QIcon>().isNull()) continue;
        note(QStringLiteral("%1 item %2,%3 icon").arg(view->objectName()).arg(row).arg(column),
             contrast_on(icon.value<QIcon>().pixmap(16).toImage(), view->palette().color(QPalette::Base)));
      }
  }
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

// The texts of `root` (shown or not) given a colour of their own that
// read under 3:1 on their ground, each as "name: text (ratio)": labels on
// their window, the items of its lists and tables on the view's base.
inline std::vector<std::string> unreadable_texts(const QWidget& root) {
  std::vector<std::string> found;
  const auto note = [&](const QString& name, const QString& text, double ratio) {
    if (ratio < 3.0)
      found.push_back(name.toStdString() + ": " + text.left(24).toStdString() + " (" +
                      std::to_string(ratio).substr(0, 4) + ")");
  };
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    if (label->text().isEmpty() || qobject_cast<const SymbolImage*>(label)) continue;
    const QPalette& palette = label->palette();
    note(label->objectName(), label->text(),
         contrast_ratio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)));
  }
  for (const QAbstractItemView* view : item_views(root)) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        const QVariant brush = index.data(Qt::ForegroundRole);
        if (!brush.canConvert<QBrush>() || brush.value<QBrush>().style() == Qt::NoBrush) continue;
        note(QStringLiteral("%1 item %2,%3").arg(view->objectName()).arg(row).arg(column),
             index.data(Qt::DisplayRole).toString(),
             contrast_ratio(brush.value<QBrush>().color(), view->palette().color(QPalette::Base)));
      }
  }
  return found;
}

// The marks and the texts of `root` under 3:1.
inline std::vector<std::string> unreadable_marks_and_texts(const QWidget& root) {
  std::vector<std::string> found = unreadable_marks(root);
  for (std::string& text : unreadable_texts(root)) found.push_back(std::move(text));
  return found;
}

// The marks and the texts of `root` under 3:1 after each look of `looks`
// (dark or not) taken on in turn, each as "dark: ..." or "light: ...".
inline std::vector<std::string> unreadable_marks_and_texts_through(const QWidget& root,
                                                                   std::initializer_list<bool> looks) {
  std::vector<std::string> found;
  for (const bool dark : looks) {
    take_on(dark);
    for (const std::string& faint : unreadable_marks_and_texts(root)) found.push_back((dark ? "dark: " : "light: ") + faint);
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

// Whether `image`'s ink is `colour` (within a level or two of each channel).
inline bool inked_in(const QImage& image, const QColor& colour) {
  const QColor inked = ink_of(image);
  return std::abs(inked.red() - colour.red()) <= 2 && std::abs(inked.green() - colour.green()) <= 2 &&
         std::abs(inked.blue() - colour.blue()) <= 2;
}

// What of a banner's strip is out of the look in use: its symbol not inked
// in `mark`, or its ground (a corner of the strip as its window draws it)
// not `tint` laid at `opacity` on the window's ground.
inline std::vector<std::string> banner_out_of_look(const QWidget& strip, const QColor& mark, const QColor& tint,
                                                   double opacity) {
  std::vector<std::string> found;
  for (const SymbolImage* symbol : strip.findChildren<SymbolImage*>(Qt::FindDirectChildrenOnly))
    if (!inked_in(symbol->pixmap().toImage(), mark))
      found.push_back(symbol->symbol().toStdString() + " in " + ink_of(symbol->pixmap().toImage()).name().toStdString() +
                      ", not " + mark.name().toStdString());
  QWidget* window = strip.window();
  const QImage drawn = window->grab().toImage();
  const QColor under = window->palette().color(QPalette::Window);
  const QColor wanted = QColor::fromRgbF(static_cast<float>(opacity * tint.redF() + (1 - opacity) * under.redF()),
                                         static_cast<float>(opacity * tint.greenF() + (1 - opacity) * under.greenF()),
                                         static_cast<float>(opacity * tint.blueF() + (1 - opacity) * under.blueF()));
  const QColor ground = drawn.pixelColor(strip.mapTo(window, QPoint(3, 3)) * drawn.devicePixelRatio());
  if (std::abs(ground.red() - wanted.red()) > 2 || std::abs(ground.green() - wanted.green()) > 2 ||
      std::abs(ground.blue() - wanted.blue()) > 2)
    found.push_back("ground " + ground.name().toStdString() + ", not " + wanted.name().toStdString());
  return found;
}

// What of a banner's strip in the look's accent (its symbol, its ground at
// 8 %) is out of each look of `looks` taken on in turn, each as "dark: ..."
// or "light: ...".
inline std::vector<std::string> accent_banner_out_of_looks(const QWidget& strip, std::initializer_list<bool> looks) {
  std::vector<std::string> found;
  for (const bool dark : looks) {
    take_on(dark);
    const QColor accent = look(dark).color(QPalette::Highlight);
    for (const std::string& fault : banner_out_of_look(strip, accent, accent, 0.08))
      found.push_back((dark ? "dark: " : "light: ") + fault);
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
