// window_texts: the texts of a window's shown widgets, one line each.

#include "veltrix/ui/shell/window_texts.hpp"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

namespace veltrix::ui {
namespace {

// Splits on line breaks and drops blank lines, yet keeps the spaces of a line that has text: "a\n
// \n b" adds "a" and " b".
void add_text(QStringList& out, const QString& text) {
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) out << line;
}

// Every row of `model` below `parent`, each cell's display text and tooltip.
void add_rows(QStringList& out, const QAbstractItemModel& model, const QModelIndex& parent) {
  for (int row = 0; row < model.rowCount(parent); ++row)
    for (int column = 0; column < model.columnCount(parent); ++column) {
      const QModelIndex cell = model.index(row, column, parent);
      add_text(out, model.data(cell, Qt::DisplayRole).toString());
      add_text(out, model.data(cell, Qt::ToolTipRole).toString());
      // Child rows are looked for under column 0 alone, the usual place in Qt's tree models. The
      // recursion runs at once, so a row's descendants are listed before the texts of its own
      // later columns.
      if (column == 0 && model.hasChildren(cell)) add_rows(out, model, cell);
    }
}

// The first matching type decides which text is taken, and a widget of no listed type gives only
// its tooltip. An empty line edit gives its placeholder instead.
void add_widget(QStringList& out, const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) add_text(out, label->text());
  else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) add_text(out, button->text());
  else if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
    add_text(out, field->text().isEmpty() ? field->placeholderText() : field->text());
  else if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) add_text(out, text->toPlainText());
  else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) add_text(out, plain->toPlainText());
  else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) add_text(out, group->title());
  else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
    for (int i = 0; i < tabs->count(); ++i) add_text(out, tabs->tabText(i));
  } else if (const auto* choice = qobject_cast<const QComboBox*>(&widget)) {
    // Lists the closed choices as well as the current one.
    for (int i = 0; i < choice->count(); ++i) add_text(out, choice->itemText(i));
  } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
    // Starting at the view's root index keeps out model rows that lie outside the subtree it
    // shows.
    if (view->model()) add_rows(out, *view->model(), view->rootIndex());
  }
  if (!widget.toolTip().isEmpty()) add_text(out, widget.toolTip());
}

}  // namespace

// The title comes first, then the window's own text, then its descendants at every depth. Repeated
// texts stay repeated.
QStringList window_texts(const QWidget& window) {
  QStringList out;
  add_text(out, window.windowTitle());
  add_widget(out, window);
  for (const QWidget* child : window.findChildren<QWidget*>())
    if (child->isVisibleTo(&window)) add_widget(out, *child);
  return out;
}

}  // namespace veltrix::ui
