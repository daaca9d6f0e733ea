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
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLabel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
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


// Whether two colours are alike within a level or two of each channel.
inline bool alike(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// Whether `image`'s ink is `colour` (within a level or two of each channel).
inline bool inked_in(const QImage& image, const QColor& colour) { return alike(ink_of(image), colour); }

// `tint` laid at `opacity` (times its own alpha) on `under`.
inline QColor laid_on(const QColor& tint, double opacity, const QColor& under) {
  const double a = opacity * tint.alphaF();
  return QColor::fromRgbF(static_cast<float>(a * tint.redF() + (1 - a) * under.redF()),
                          static_cast<float>(a * tint.greenF() + (1 - a) * under.greenF()),
                          static_cast<float>(a * tint.blueF() + (1 - a) * under.blueF()));
}

// What of `widget`'s ground is out of the look in use: the ground as the
// widget draws itself (over its window's colour), in the middle of its top
// edge, not `tint` laid at `opacity` on that colour.
inline std::vector<std::string> ground_out_of_look(const QWidget& widget, const QColor& tint, double opacity) {
  const QImage drawn = const_cast<QWidget&>(widget).grab().toImage();
  const QColor ground = drawn.pixelColor(QPoint(widget.width() / 2, 1) * drawn.devicePixelRatio());
  const QColor wanted = laid_on(tint, opacity, widget.palette().color(QPalette::Window));
  if (alike(ground, wanted)) return {};
  return {widget.objectName().toStdString() + " ground " + ground.name().toStdString() + ", not " +
          wanted.name().toStdString()};
}

// What of a banner's strip is out of the look in use: its symbol not inked
// in `mark`, or its ground not `tint` laid at `opacity` on the window's ground.
inline std::vector<std::string> banner_out_of_look(const QWidget& strip, const QColor& mark, const QColor& tint,
                                                   double opacity) {
  std::vector<std::string> found;
  for (const SymbolImage* symbol : strip.findChildren<SymbolImage*>(Qt::FindDirectChildrenOnly))
    if (!inked_in(symbol->pixmap().toImage(), mark))
      found.push_back(symbol->symbol().toStdString() + " in " + ink_of(symbol->pixmap().toImage()).name().toStdString() +
                      ", not " + mark.name().toStdString());
  for (std::string& fault : ground_out_of_look(strip, tint, opacity)) found.push_back(std::move(fault));
  return found;
}

// A part of a view drawn in a colour of the look: a symbol (by its own name or its symbol's), a
// button's symbol icon (by the button's name or its symbol), a widget's
// ground (by the widget's name; a scroll area's is its viewport's), a
// label's text (by its name), a table item's text (by the view's name, "row,column").
struct InLook {
  enum class Part { Symbol, Icon, Ground, Text, Item };
  Part part;
  QString name;
  PaletteColour colour;
  double opacity = 1.0;  // a ground's
  QString cell = {};     // an item's "row,column"
};

// The parts of `root` out of the look in use, each as "what: how".
inline std::vector<std::string> out_of_look(const QWidget& root, const std::vector<InLook>& parts) {
  std::vector<std::string> found;
  const QPalette& look = QApplication::palette();
  for (const InLook& part : parts) {
    const QColor wanted = part.colour(look);
    const std::string name = part.name.toStdString();
    bool seen = false;
    switch (part.part) {
      case InLook::Part::Symbol:
        for (const SymbolImage* symbol : root.findChildren<SymbolImage*>()) {
          if (symbol->symbol() != part.name && symbol->objectName() != part.name) continue;
          seen = true;
          if (!inked_in(symbol->pixmap().toImage(), wanted))
            found.push_back(name + " in " + ink_of(symbol->pixmap().toImage()).name().toStdString() + ", not " +
                            wanted.name().toStdString());
        }
        break;
      case InLook::Part::Icon:
        for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
          if (button->objectName() != part.name && button->property("symbol").toString() != part.name) continue;
          seen = true;
          const QImage icon = button->icon().pixmap(16).toImage();
          if (!inked_in(icon, wanted))
            found.push_back(name + " icon in " + ink_of(icon).name().toStdString() + ", not " +
                            wanted.name().toStdString());
        }
        break;
      case InLook::Part::Ground: {
        QList<QWidget*> named = const_cast<QWidget&>(root).findChildren<QWidget*>(part.name);
        if (root.objectName() == part.name) named.prepend(&const_cast<QWidget&>(root));
        for (const QWidget* widget : named) {
          seen = true;
          const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
          for (std::string& fault : ground_out_of_look(area ? *area->viewport() : *widget, wanted, part.opacity))
            found.push_back(name + ": " + fault);
        }
        break;
      }
      case InLook::Part::Text:
        for (const QLabel* label : root.findChildren<QLabel*>(part.name)) {
          seen = true;
          const QColor text = label->palette().color(QPalette::WindowText);
          if (!alike(text, wanted) || std::abs(text.alpha() - wanted.alpha()) > 2)
            found.push_back(name + " text in " + text.name(QColor::HexArgb).toStdString() + ", not " +
                            wanted.name(QColor::HexArgb).toStdString());
        }
        break;
      case InLook::Part::Item:
        for (const QAbstractItemView* view : root.findChildren<QAbstractItemView*>(part.name)) {
          const QStringList at = part.cell.split(QLatin1Char(','));
          const QModelIndex index = view->model()->index(at.value(0).toInt(), at.value(1).toInt());
          if (!index.isValid()) continue;
          seen = true;
          const QVariant brush = index.data(Qt::ForegroundRole);
          const QColor text = brush.canConvert<QBrush>() ? brush.value<QBrush>().color() : QColor();
          if (!alike(text, wanted))
            found.push_back(name + " " + part.cell.toStdString() + " text in " + text.name().toStdString() + ", not " +
                            wanted.name().toStdString());
        }
        break;
    }
    if (!seen) found.push_back(name + ": not found");
  }
  return found;
}

// The parts of `root` out of each look of `looks` taken on in turn while it
// is open, each as "dark: ..." or "light: ...".
inline std::vector<std::string> out_of_looks(const QWidget& root, const std::vector<InLook>& parts,
                                             std::initializer_list<bool> looks) {
  std::vector<std::string> found;
  for (const bool dark : looks) {
    take_on(dark);
    for (const std::string& fault : out_of_look(root, parts)) found.push_back((dark ? "dark: " : "light: ") + fault);
  }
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

// A view made anew in the light look, and its parts in a colour of the look.
struct ViewInLook {
  const char* what;
  std::function<std::unique_ptr<QWidget>()> make;
  std::vector<InLook> parts;
};

// What of each view, made in the light look and shown, is out of each look
// of `looks` taken on in turn while it is open, each as "what: dark: ...".
inline std::vector<std::string> views_out_of_looks(const std::vector<ViewInLook>& views,
                                                   std::initializer_list<bool> looks) {
  std::vector<std::string> found;
  for (const ViewInLook& view : views) {
    take_on(false);
    const std::unique_ptr<QWidget> shown = view.make();
    shown->show();
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    for (const std::string& fault : out_of_looks(*shown, view.parts, looks))
      found.push_back(std::string(view.what) + ": " + fault);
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
