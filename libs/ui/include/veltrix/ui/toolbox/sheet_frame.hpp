#pragma once
// SheetFrame: the frame every sheet of the application shares: a dialog with
// its heading (the headline font), the unit's UID below it (monospaced
// caption, secondary colour), the sheet's own content, and a button row at
// the bottom right: "Cancel" answers Escape, the button that does the
// sheet's work (or "Done") answers Return, Ctrl+W closes the sheet as
// Escape does. While the sheet's work runs a small running indicator shows
// in the button row. Escape, Ctrl+W or the window's close does nothing while
// Cancel is disabled. Each showing puts the keyboard where the technician
// types first (`first_focus`). The sheet is as tall as its content, never
// taller than the screen: there the content scrolls between the heading and
// the buttons, which stay in view. A sheet of a set width widens with the
// text size up to the screen's. It opens centred over its window, where
// the window manager places it on X11, and stays whole on the screen, its
// frame included, also as it grows after it shows: centred over its window
// still until the technician moves it (`WindowFit`).
//
//   auto* sheet = new SheetFrame(tr("Set Label"), uid, parent);
//   sheet->body()->addWidget(field);
//   QPushButton* save = sheet->add_default_button(tr("Save"));

#include <functional>
#include <optional>

#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {

class SymbolImage;
class WindowFit;

class SheetFrame : public QDialog {
  Q_OBJECT

 public:
  // `uid` none: no UID line. `width` fixes the sheet's width when given, in
  // points at text size 1.0: it grows with the text, never past the screen.
  SheetFrame(const QString& heading, std::optional<QString> uid, QWidget* parent = nullptr,
             std::optional<int> width = std::nullopt);

  // Where the sheet puts its content, between the heading and the buttons.
  QVBoxLayout* body() const { return body_; }
  // "Cancel": closes the sheet (rejected); Escape presses it.
  QPushButton* cancel_button() const { return cancel_; }
  // The button that does the sheet's work, placed after Cancel; Return presses it.
  QPushButton* add_default_button(const QString& title);
  // The button row, for a sheet that puts more in it (counts at its start).
  QHBoxLayout* button_row() const { return buttons_; }
  // A further button after those added so far, never the default.
  QPushButton* add_button(const QString& title);
  // A button at the left end of the row, before the flexible space.
  QPushButton* add_leading_button(const QString& title);
  // Ends the heading with a help button (symbol "questionmark.circle") that
  // opens `topic` through `open_help`.
  void set_help(const QString& topic, std::function<void(const QString&)> open_help);
  // Puts `symbol` in the colour `colour` gives from the look in use (and
  // again as the desktop changes it), a title line high, before the heading, and,
  // when `caption` is given (empty: its text comes later), a caption under
  // the heading in the secondary colour, wrapping. Once per sheet; returns
  // both for the sheet to change later (no caption: null).
  struct Header {
    SymbolImage* symbol;
    QLabel* caption;
  };
  Header set_symbol(const QString& symbol, PaletteColour colour, std::optional<QString> caption = std::nullopt);
  // The heading's row, for a sheet that shows more beside its heading.
  QHBoxLayout* heading_row() const { return heading_row_; }
  // The control the keyboard goes to as the sheet shows, when it is shown
  // and enabled (otherwise the first text field, else the default button).
  void set_first_focus(QWidget* widget) { first_focus_ = widget; }
  // Puts the keyboard there again: for a step that hides the control that had it.
  void focus_first();
  // Fixes the sheet's width at `points` beside the 13-pixel body, as much
  // wider as its text (the text size and the desktop's font), never past the
  // screen's room, now and as either changes. Such a sheet asks the window
  // manager for no maximise (a maximised sheet of a set width stood in the
  // screen's corner) and so for no resizing by hand: its height follows its
  // content.
  void set_sheet_width(int points);
  // Shows or hides the running indicator.
  void set_running(bool running);
  bool running() const;

  // Escape and the window's close: nothing while a shown Cancel is disabled.
  void reject() override;

 protected:
  // Follows its content's height (wrapped lines counted at the sheet's
  // width) both ways; a window does not grow by itself.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The content's height within `room`, the height the screen leaves it.
  int fitted_height(int room) const;
  void apply_sheet_width();
  // Tab in reading order: the body's controls, the button row from left to
  // right, the heading's own (its help), and round to the body again.
  void order_tab_keys();

  QHBoxLayout* heading_row_;
  QVBoxLayout* body_;
  QHBoxLayout* buttons_;
  QPushButton* cancel_;
  QProgressBar* running_;
  int leading_ = 0;
  QPointer<QWidget> first_focus_;
  WindowFit* fit_ = nullptr;
  std::optional<int> width_points_;  // the set width beside the 13-pixel body at text size 1.0
};

}  // namespace veltrix::ui
