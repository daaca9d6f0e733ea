#pragma once
// Symbol icons: the application's own drawings of the named symbols its
// views use ("cable.connector", "light.beacon.max", "waveform.path.ecg", ...),
// kept as SVG resources under ":/symbols/<name>.svg" and drawn in any colour
// (their black parts take the colour, white cut-outs stay white).
// SymbolImage is the widget that shows one; it carries the name in its
// `symbol` property so tests and screen readers can tell which it shows.
//
//   auto* mark = new SymbolImage("hand.raised", PaletteColour(secondary_text), 14);

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QPalette>
#include <QtWidgets/QLabel>
#include <functional>
#include <optional>

#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

class QAbstractButton;

namespace veltrix::ui {

// Whether the application has a drawing of `symbol`.
bool has_symbol(const QString& symbol);
// The symbol at `side` logical pixels in `colour`; a null pixmap for an unknown name.
QPixmap symbol_pixmap(const QString& symbol, const QColor& colour, int side, qreal device_ratio = 1.0);
// The symbol as an icon (toolbars, menus, buttons), drawn at the usual sizes.
QIcon symbol_icon(const QString& symbol, const QColor& colour);
// How many drawings in `colour` were rendered from their SVG rather than
// found among those drawn before, since the program started (a view's test
// counts them).
int symbol_renders(const QColor& colour);

// A colour the palette gives (its secondary text, its highlight, a
// severity's mark), worked out again from the palette in use.
using PaletteColour = std::function<QColor(const QPalette&)>;

// The colour of `role` in the palette in use (a symbol in the highlight's colour).
PaletteColour palette_role(QPalette::ColorRole role);

// The colour of a severity's `kind` (a mark, a text) in the palette in use.
PaletteColour severity_mark(SeverityColour kind);

// Gives `button` the symbol as its icon in the colour `colour` gives from
// the button's palette, and again at each change of that palette: an icon
// drawn once in the light look's text stayed near black on the dark one.
void follow_symbol_icon(QAbstractButton* button, const QString& symbol, PaletteColour colour);

class SymbolImage final : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString symbol READ symbol)

 public:
  // No colour: the palette's window text, followed on palette changes.
  // `side` beside the 13-pixel body at scale 1: the symbol is as much
  // larger as its window's text, with the text size and the desktop's font
  // (a mark had stayed a speck beside a large text), until its owner sizes it.
  SymbolImage(QString symbol, std::optional<QColor> colour, int side, QWidget* parent = nullptr);
  // In the colour `colour` gives from the widget's palette, followed on
  // palette changes (light, dark): a colour taken once from the palette
  // stayed the light look's in the dark one, near black on its ground.
  SymbolImage(QString symbol, PaletteColour colour, int side, QWidget* parent = nullptr);

  QString symbol() const { return symbol_; }
  void set_symbol(const QString& symbol, std::optional<QColor> colour);
  void set_symbol(const QString& symbol, PaletteColour colour);
  // Draws the symbol `side` pixels square, from now on as its owner says.
  void set_side(int side);
  // Keeps the symbol a line of `font` high at its window's text scale (and
  // at least `least_width` wide), now and after every change of the scale.
  void follow_line_of(ScaledFont font, int least_width = 0);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Sized and drawn, following the text scale.
  void start(int side);
  void redraw();
  void apply_side(int side);

  QString symbol_;
  std::optional<QColor> colour_;
  PaletteColour colour_of_;
  int side_;
  bool owner_sizes_ = false;
};

}  // namespace veltrix::ui
