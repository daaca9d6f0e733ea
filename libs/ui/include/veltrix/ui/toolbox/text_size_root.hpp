#pragma once
// TextSizeRoot: the text scale at the root of every window, so that the one
// setting "textScale", as the model holds it, sizes the text of all of them.
// Each top-level window (main, auxiliary, dialog), as it is shown, gets the
// usable scale as its property "textScale" and, when that scale is not
// exactly 1.0, the body font at that scale as its default font, so that text
// which names no font scales too; at exactly 1.0 the window keeps the
// desktop's font.
// It follows the model's scale (CoreFacts::text_scale_changed): a change,
// from the View menu or anywhere else, re-fonts every open window at once.
// It follows the desktop's font too: a change of the application's font
// derives every style anew in every window, and a theme change the desktop
// makes while the program runs (its font among its settings) reads the
// desktop's font name again, making the font it names the application's
// when the name changed (toolbox/desktop_font.hpp says why Qt does not).
//
// Views that take a text style keep it with `scale_font`; views that scale
// something other than a font (a page's zoom, a table's row height) read
// their window's scale through `follow_text_scale`. Both are re-applied
// whenever the window's scale changes and when the view moves to another
// window. GUI thread.
//
//   auto* root = new TextSizeRoot(facts, main_window);
//   scale_font(heading, ScaledFont{TextStyle::Title2});

#include <functional>
#include <optional>

#include <QtCore/QObject>
#include <QtCore/QString>

#include "veltrix/ui/toolbox/text_size.hpp"

class QAbstractButton;
class QWidget;
class QTableWidget;
class QTableWidgetItem;

namespace veltrix::appmodel {
class CoreFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

// The desktop's font name as its settings hold it now; none where they
// cannot be read.
using DesktopFontName = std::function<std::optional<QString>()>;

class TextSizeRoot final : public QObject {
  Q_OBJECT

 public:
  // Follows `facts`, which outlive it, and the desktop's font as `desktop_font`
  // names it (GTK's settings, by default).
  explicit TextSizeRoot(const appmodel::CoreFacts& facts, QObject* parent = nullptr,
                        DesktopFontName desktop_font = {});
  ~TextSizeRoot() override;

  // The scale every window is drawn at: the stored one made usable.
  double scale() const { return scale_; }

 public Q_SLOTS:
  // Reads the model's scale again and applies it to every top-level window.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A theme change: the desktop's font taken on when its name changed.
  void follow_desktop_font();

  const appmodel::CoreFacts& facts_;
  double scale_;
  DesktopFontName desktop_font_;
  // The name last read, the one the program started with first.
  std::optional<QString> desktop_font_name_;
};

// The scale of the window `widget` sits in: the nearest "textScale" a root
// set on it or its parents; 1.0 where none did.
double text_scale_of(const QWidget* widget);
// Calls `apply` with the scale of `widget`'s window now, and again whenever
// that scale changes or the widget is shown in another window; it stops with the widget.
void follow_text_scale(QWidget* widget, std::function<void(double scale)> apply);
// Keeps `widget`'s font the concrete font of `font` at its window's scale.
void scale_font(QWidget* widget, ScaledFont font);
// Keeps `button`'s icon `side` pixels square beside a 13-pixel body at
// scale 1, as much larger as its window's text (a help symbol beside a
// heading, a symbol in a row), with the text size and the desktop's font.
void scale_icon(QAbstractButton* button, int side);

// A table cell that keeps a text style: its font is `font` at `scale` (its
// table's, as the table is filled), and the style stays with the item so
// that `scale_item_fonts` re-fonts it at every later change of the scale.
QTableWidgetItem* scaled_item(QTableWidgetItem* item, ScaledFont font, double scale);
void scale_item_fonts(QTableWidget* table);

}  // namespace veltrix::ui
