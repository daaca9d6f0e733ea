// What the tour finds wrong in a window, as the eye and the keys find it.

#include "veltrix/ui/startup/tour_checks.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/text_columns.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// The characters of a readable line of a pane's text.
constexpr int kReadableLine = 20;
// The Tabs a control may keep for its own parts before it lets the keyboard go.
constexpr int kOwnParts = 40;

// What of `widget` is in sight in its window, in the window's coordinates:
// its rectangle cut by every parent's.
QRect shown_in_window(const QWidget* widget) {
  const QWidget* window = widget->window();
  if (widget == window) return widget->rect();
  QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    rect &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
  return rect & window->rect();
}

QRect in_window(const QWidget* widget) { return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()}; }

// The nearest scrolling box `widget` sits in (its viewport's content), if any.
const QAbstractScrollArea* scrolled_in(const QWidget* widget) {
  for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        area && up == area->viewport())
      return area;
  return nullptr;
}

bool scrolls(const QScrollBar* bar, const QWidget* window) {
  return bar->isVisibleTo(window) && bar->isEnabled() && bar->maximum() > 0;
}

// How far `area` scrolls sideways, in pixels: a table that scrolls a column
// at a time counts its columns' length past its pane.
int sideways_px(const QAbstractScrollArea* area) {
  const auto* table = qobject_cast<const QTableView*>(area);
  if (table && table->horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
    return table->horizontalHeader()->length() - table->viewport()->width();
  return area->horizontalScrollBar()->maximum();
}

// The room `window` has on its screen to grow, in pixels across and down.
QSize room_to_grow(const QWidget* window) {
  if (!window->screen()) return {};
  const QRect room = window->screen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  return {std::max(0, room.width() - frame.width()), std::max(0, room.height() - frame.height())};
}

// A control: a button, a field, a list to choose from, a number box, or a
// drawn control of the program's own that Tab stops at (a channel map); a
// scrolling box is what holds controls, a label what names them.
bool is_control(const QWidget* widget) {
  if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
      qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
    return true;
  return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
         !qobject_cast<const QAbstractScrollArea*>(widget) && !qobject_cast<const QLabel*>(widget);
}

bool within(const QWidget* widget, const QWidget* outer) {
  for (const QWidget* up = widget; up; up = up->parentWidget())
    if (up == outer) return true;
  return false;
}

// The most height `window` leaves empty that `area` could take: a stretch
// of a column standing in sight, anywhere in the window but inside `area`
// (the window's own, or a step's page beside it), across from it.
int empty_height_beside(QWidget* window, const QAbstractScrollArea* area) {
  const QRect box = shown_in_window(area);
  int most = 0;
  const std::function<void(QWidget*, QLayout*)> walk = [&](QWidget* owner, QLayout* layout) {
    const auto* box_layout = qobject_cast<const QBoxLayout*>(layout);
    const bool column = box_layout && (box_layout->direction() == QBoxLayout::TopToBottom ||
                                       box_layout->direction() == QBoxLayout::BottomToTop);
    for (int at = 0; at < layout->count(); ++at) {
      QLayoutItem* item = layout->itemAt(at);
      if (QLayout* inner = item->layout()) walk(owner, inner);
      if (!column || !item->spacerItem()) continue;
      const QRect empty =
          QRect(owner->mapTo(window, item->geometry().topLeft()), item->geometry().size()) & shown_in_window(owner);
      if (empty.left() <= box.right() && empty.right() >= box.left()) most = std::max(most, empty.height());
    }
  };
  QList<QWidget*> owners = window->findChildren<QWidget*>();
  owners.prepend(window);
  for (QWidget* owner : owners)
    if (owner->layout() && owner->window() == window && owner->isVisibleTo(window) && !within(owner, area))
      walk(owner, owner->layout());
  return most;
}

void scroll_faults(QWidget* window, QStringList& faults) {
  for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
    if (!area->isVisibleTo(window) || !area->horizontalScrollBar()->isVisibleTo(window)) continue;
    // A table whose columns have all given way as far as they go (a name to
    // its first letters) scrolls sideways as its last resort.
    if (area->property(kColumnsAtTheirLeast).toBool()) continue;
    if (area->horizontalScrollBar()->maximum() > 0)
      faults << QStringLiteral("%1 scrolls sideways by %2 px").arg(tour_name(area)).arg(sideways_px(area));
  }
  // By the keyboard alone: Tab goes on from every table and list to the next control.
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
    if (view->isVisibleTo(window) && view->tabKeyNavigation() && (view->focusPolicy() & Qt::TabFocus))
      faults << QStringLiteral("Tab cannot leave %1 (it moves from cell to cell)").arg(tour_name(view));
}

// A label's text as it runs: from the label's left to where its text ends.
int text_extent(const QLabel* label) {
  if (!(label->alignment() & Qt::AlignLeft)) return label->width();
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
  const int needs =
      label->wordWrap()
          ? label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, label->text()).width()
          : label->fontMetrics().horizontalAdvance(label->text().split(QLatin1Char('\n')).front());
  return std::min(label->width(), room.left() + needs);
}

void label_faults(QWidget* window, QStringList& faults) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->pixmap().isNull()) continue;
    const bool plain = label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text());
    const bool elided = qobject_cast<ElidedLabel*>(label) != nullptr;
    if (plain && !elided && !label->wordWrap()) {
      const int needs = label->fontMetrics().horizontalAdvance(label->text().split(QLatin1Char('\n')).front());
      if (needs > label->contentsRect().width() + 1 && label->toolTip().isEmpty())
        faults << QStringLiteral("\"%1\" cut without an ellipsis (%2 of %3 px)")
                      .arg(label->text())
                      .arg(label->contentsRect().width())
                      .arg(needs);
    }
    // Past what its window shows, sideways, where nothing scrolls to it.
    if (elided) continue;
    const QAbstractScrollArea* area = scrolled_in(label);
    if (area && scrolls(area->horizontalScrollBar(), window)) continue;
    const QRect shown = shown_in_window(label);
    const QRect whole = in_window(label);
    const int ends = whole.left() + text_extent(label) - 1;
    if (!shown.isEmpty() && ends > shown.right() + 1)
      faults << QStringLiteral("\"%1\" runs %2 px past what its window shows, neither wrapped nor elided")
                    .arg(label->text().left(60))
                    .arg(ends - shown.right());
  }
}

void control_faults(QWidget* window, QStringList& faults) {
  const QSize room = room_to_grow(window);
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!is_control(control) || !control->isVisibleTo(window) || control->window() != window) continue;
    // A line edit inside a number box or a list is its owner's.
    if (is_control(control->parentWidget())) continue;
    const QRect whole = in_window(control);
    const QRect shown = shown_in_window(control);
    if (shown == whole) continue;
    const QAbstractScrollArea* area = scrolled_in(control);
    const bool down = area && scrolls(area->verticalScrollBar(), window);
    const bool across = area && scrolls(area->horizontalScrollBar(), window);
    if (!down && !across) {
      faults << QStringLiteral("%1 stands outside what its window shows (%2 of %3 px in sight)")
                    .arg(tour_name(control))
                    .arg(shown.width() * shown.height())
                    .arg(whole.width() * whole.height());
      continue;
    }
    // Scrolled out of sight in a box the window had room to show whole, or
    // to show two lines more of: room on the screen to grow, or height the
    // window leaves empty beside the box (a step's page with rows to spare).
    const int short_down = down ? area->verticalScrollBar()->maximum() : 0;
    const int short_across = across ? area->horizontalScrollBar()->maximum() : 0;
    const int empty = down ? empty_height_beside(window, area) : 0;
    const int spare_down = room.height() + empty;
    const int lines = 2 * area->fontMetrics().lineSpacing();
    if (short_down <= room.height() && short_across <= room.width())
      faults << QStringLiteral("%1 is shown only by scrolling %2, %3 px short, while the window has %4 px to grow")
                    .arg(tour_name(control), tour_name(area))
                    .arg(std::max(short_down, short_across))
                    .arg(down ? room.height() : room.width());
    else if (down && empty > 0 && short_across <= room.width() && spare_down >= std::min(short_down, lines))
      faults << QStringLiteral("%1 is shown only by scrolling %2, %3 px short, while the window leaves %4 px empty")
                    .arg(tour_name(control), tour_name(area))
                    .arg(short_down)
                    .arg(empty);
  }
}

bool is_toolkit_delegate(const QAbstractItemDelegate* delegate) {
  const QString kind = QString::fromLatin1(delegate->metaObject()->className());
  return kind == QLatin1String("QStyledItemDelegate") || kind == QLatin1String("QItemDelegate");
}

void row_faults(QWidget* window, QStringList& faults) {
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    if (!view->isVisibleTo(window) || !view->model()) continue;
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    const int columns = std::min(model->columnCount(root), 16);
    std::optional<QString> fault;
    for (int row = 0; row < std::min(model->rowCount(root), 64) && !fault; ++row)
      for (int column = 0; column < columns && !fault; ++column) {
        const QModelIndex index = model->index(row, column, root);
        const QRect rect = view->visualRect(index);
        if (rect.isEmpty() || !view->viewport()->rect().intersects(rect)) continue;
        if (index.data(Qt::DisplayRole).toString().isEmpty()) continue;
        const QVariant given = index.data(Qt::FontRole);
        // A delegate of its own draws in fonts of its own, and sizes its rows for them.
        const QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
        if (!given.isValid() && delegate && !is_toolkit_delegate(delegate)) continue;
        const QFont font = given.isValid() ? given.value<QFont>() : view->font();
        const int line = QFontMetrics(font).lineSpacing();
        if (rect.height() < line)
          fault = QStringLiteral("row %1 of %2 is %3 px high, lower than its text's %4 px line")
                      .arg(row + 1)
                      .arg(tour_name(view))
                      .arg(rect.height())
                      .arg(line);
      }
    if (fault) faults << *fault;
  }
}

int readable_line(const QWidget* pane) { return kReadableLine * QFontMetrics(pane->font()).averageCharWidth(); }

void pane_faults(QWidget* window, QStringList& faults) {
  for (QSplitter* splitter : window->findChildren<QSplitter*>()) {
    if (!splitter->isVisibleTo(window) || splitter->orientation() != Qt::Horizontal) continue;
    for (int at = 0; at < splitter->count(); ++at) {
      QWidget* pane = splitter->widget(at);
      if (!pane->isVisibleTo(window)) continue;
      const int short_by = readable_line(pane) - pane->width();
      if (short_by <= 0) continue;
      for (int other = 0; other < splitter->count(); ++other) {
        QWidget* beside = splitter->widget(other);
        if (other == at || !beside->isVisibleTo(window)) continue;
        if (beside->width() - readable_line(beside) >= short_by) {
          faults << QStringLiteral("%1 is %2 px wide, narrower than a line of %3 characters, beside %4 at %5 px")
                        .arg(tour_name(pane))
                        .arg(pane->width())
                        .arg(kReadableLine)
                        .arg(tour_name(beside))
                        .arg(beside->width());
          break;
        }
      }
    }
  }
}

void symbol_faults(QWidget* window, QStringList& faults) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->pixmap().isNull()) continue;
    const QPixmap pixmap = label->pixmap();
    const double high = pixmap.height() / pixmap.devicePixelRatio();
    const int x_height = label->fontMetrics().xHeight();
    if (high < x_height)
      faults << QStringLiteral("the mark %1 is %2 px, lower than the x-height of the text beside it (%3 px)")
                    .arg(tour_name(label))
                    .arg(static_cast<int>(high))
                    .arg(x_height);
  }
}

void button_faults(QWidget* window, const QWidget* main, QStringList& faults) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    // A symbol as much larger as the text beside it, or as the window's text.
    if (button->isVisibleTo(window) && button->text().isEmpty() && !button->icon().isNull() &&
        button->iconSize().height() * 10 < button->fontMetrics().height() * 7)
      faults << QStringLiteral("the symbol of %1 \"%2\" does not grow with the text (%3 px beside %4 px)")
                    .arg(tour_name(button), button->toolTip())
                    .arg(button->iconSize().height())
                    .arg(button->fontMetrics().height());
    if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
    if (button->inherits("QToolButton") || button->parent()->inherits("QTabBar")) continue;
    // The main window's Alt keys are its menu bar's.
    if (window != main && main && !has_access_key(button->text()))
      faults << QStringLiteral("button \"%1\" has no access key").arg(button->text());
    if (!button->icon().isNull() && button->iconSize().height() * 10 < button->fontMetrics().height() * 7)
      faults << QStringLiteral("the symbol of \"%1\" does not grow with its text (%2 px beside %3 px)")
                    .arg(button->text())
                    .arg(button->iconSize().height())
                    .arg(button->fontMetrics().height());
    if (button->width() < button->minimumSizeHint().width() && button->toolTip().isEmpty())
      faults << QStringLiteral("button \"%1\" cut (%2 of %3 px)")
                    .arg(button->text())
                    .arg(button->width())
                    .arg(button->minimumSizeHint().width());
  }
}

// The controls of `window` Tab stops at: shown, enabled, taking focus by
// Tab; of a group of buttons of which one is chosen, the chosen one.
int tab_stop_count(QWidget* window) {
  int stops = 0;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w);
        button && button->isCheckable() && !button->isChecked() &&
        (button->autoExclusive() || (button->group() && button->group()->exclusive())))
      continue;
    ++stops;
  }
  return stops;
}

// The text a field holds, none for what is not a field one types in.
std::optional<QString> field_text(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->toPlainText();
  if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->toPlainText();
  return std::nullopt;
}

// Puts the field's text back as it was before the Tab.
void undo_typing(QWidget* widget, const QString& was) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) line->setText(was);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) plain->document()->undo();
  if (auto* rich = qobject_cast<QTextEdit*>(widget)) rich->document()->undo();
}

// What the eye sees of `widget` in its window: it and the ring's width
// round it, whatever draws there (a control's own mark, or one drawn over it).
QImage seen_in_window(QWidget* widget) {
  QWidget* window = widget->window();
  const int around = focus_ring_width(text_scale_of(widget)) + 1;
  const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
  return window->grab(rect.adjusted(-around, -around, around, around) & window->rect()).toImage();
}

void press_tab(QWidget* at) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QCoreApplication::sendEvent(at, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QCoreApplication::sendEvent(at, &release);
  QCoreApplication::processEvents();
}

}  // namespace

QString tour_name(const QWidget* widget) {
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) name += QLatin1Char('#') + widget->objectName();
  return name;
}

bool has_access_key(const QString& text) {
  for (qsizetype at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != QLatin1Char('&')) continue;
    if (text[at + 1] == QLatin1Char('&')) {
      ++at;
      continue;
    }
    return true;
  }
  return false;
}

QStringList look_faults(QWidget* window, const QWidget* main) {
  QStringList faults;
  scroll_faults(window, faults);
  label_faults(window, faults);
  control_faults(window, faults);
  row_faults(window, faults);
  pane_faults(window, faults);
  symbol_faults(window, faults);
  button_faults(window, main, faults);
  return faults;
}

QStringList keyboard_faults(QWidget* window, const TabStopSeen& seen) {
  QStringList faults;
  QWidget* start = QApplication::focusWidget();
  if (!start || start->window() != window) return faults;
  std::set<QWidget*> told;
  const int stops = tab_stop_count(window);
  QWidget* at = start;
  for (int stop = 0; stop <= stops; ++stop) {
    if (seen) seen(stop, at);
    const QImage focused = seen_in_window(at);
    const std::optional<QString> before = field_text(at);
    QPointer<QWidget> left = at;
    press_tab(at);
    if (!left) break;
    const std::optional<QString> after = field_text(left);
    if (before && after && *before != *after) {
      faults << QStringLiteral("Tab typed into %1 instead of moving on").arg(tour_name(left));
      undo_typing(left, *before);
    }
    QWidget* next = QApplication::focusWidget();
    // A control may keep Tab for its own parts (a label's links, a map's
    // blocks) and let it go after the last: pressed on until it does.
    for (int more = 0; next == left && !before && more < kOwnParts; ++more) {
      press_tab(left);
      if (!left) break;
      next = QApplication::focusWidget();
    }
    if (!left || !next || next->window() != window) break;
    if (next == left) {
      if (!before && stops > 1) faults << QStringLiteral("Tab stays at %1").arg(tour_name(left));
      break;
    }
    // Judged once the keyboard has left it: the start may have had it
    // with the window, unmarked as the style has it until a key moves it.
    if (stop > 0 && !told.contains(left) && seen_in_window(left) == focused) {
      faults << QStringLiteral("%1 takes the keyboard unseen (it looks the same with it as without)").arg(tour_name(left));
      told.insert(left);
    }
    at = next;
    if (at == start) break;
  }
  return faults;
}

}  // namespace veltrix::ui
