// TextSizeRoot: the scale on every window, and the views that follow it.

#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/toolbox/desktop_font.hpp"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QWidget>
#include <cmath>
#include <optional>
#include <utility>

namespace veltrix::ui {
namespace {

constexpr const char* kProperty = "textScale";

// Counts the changes of the application's font, from which every text style
// is derived: a view follows a change of it as it follows one of the scale.
int font_generation = 0;

// The windows a root sizes: ordinary windows, dialogs and menus (whose items
// sit under a menu bar or beside a button of a sized window), not tooltips
// or splash screens.
bool is_root_window(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  if (qobject_cast<const QMenu*>(widget)) return true;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

}  // namespace

// One view's rule for the scale: applied when the scale of its window
// differs from the one last applied. A child of the view, so it ends with it.
class TextScaleFollower final : public QObject {
  Q_OBJECT

 public:
  TextScaleFollower(QWidget* widget, std::function<void(double)> apply)
      : QObject(widget), widget_(widget), apply_(std::move(apply)) {
    widget->installEventFilter(this);
    update();
  }

  void update() {
    const double scale = text_scale_of(widget_);
    if (applied_ == scale && generation_ == font_generation) return;
    applied_ = scale;
    generation_ = font_generation;
    apply_(scale);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) update();
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void(double)> apply_;
  std::optional<double> applied_;
  int generation_ = 0;
};

namespace {

void apply_to_window(QWidget* window, double scale, bool font_changed = false) {
  if (!font_changed && window->property(kProperty) == QVariant(scale)) return;
  window->setProperty(kProperty, scale);
  window->setFont(scale == 1.0 ? QFont() : ScaledFont{TextStyle::Body}.font(scale));
  for (TextScaleFollower* follower : window->findChildren<TextScaleFollower*>()) follower->update();
}

}  // namespace

TextSizeRoot::TextSizeRoot(const appmodel::CoreFacts& facts, QObject* parent, DesktopFontName desktop_font)
    : QObject(parent),
      facts_(facts),
      scale_(usable_scale(facts.text_scale())),
      desktop_font_(desktop_font ? std::move(desktop_font) : DesktopFontName(gtk_font_name)),
      desktop_font_name_(desktop_font_()) {
  connect(&facts, &appmodel::CoreFacts::text_scale_changed, this, &TextSizeRoot::refresh);
  qApp->installEventFilter(this);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (is_root_window(window) && window->isVisible()) apply_to_window(window, scale_);
}

TextSizeRoot::~TextSizeRoot() { qApp->removeEventFilter(this); }

void TextSizeRoot::follow_desktop_font() {
  std::optional<QString> name = desktop_font_();
  if (!name || name == desktop_font_name_) return;
  desktop_font_name_ = std::move(name);
  // The application's font changes, and every window with it (below).
  if (const std::optional<QFont> font = font_of_gtk_name(*desktop_font_name_)) QApplication::setFont(*font);
}

void TextSizeRoot::refresh() {
  scale_ = usable_scale(facts_.text_scale());
  for (QWidget* window : QApplication::topLevelWidgets())
    if (is_root_window(window)) apply_to_window(window, scale_);
}

bool TextSizeRoot::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ApplicationFontChange && watched == qApp) {
    // The desktop's font changed (its settings, or the program set another):
    // every style is derived anew from it, in every window.
    ++font_generation;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (is_root_window(window)) apply_to_window(window, scale_, true);
    return false;
  }
  // Qt tells each window of the desktop's theme change; the first tells of
  // the font, the others find its name as it was last read.
  if (event->type() == QEvent::ThemeChange && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow())
    follow_desktop_font();
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (is_root_window(widget)) apply_to_window(widget, scale_);
  }
  // A menu lays its items out as it is polished, before it shows.
  if (event->type() == QEvent::Polish)
    if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) apply_to_window(menu, scale_);
  return false;
}

double text_scale_of(const QWidget* widget) {
  // Asked for by every cell and font that follows the text: looking a name
  // up among a widget's declared properties costs a string compare against
  // each of them, so only the dynamic ones, where the scale is kept, are
  // searched (a widget with none lists none at no cost).
  for (; widget; widget = widget->parentWidget()) {
    const QList<QByteArray> names = widget->dynamicPropertyNames();
    if (names.isEmpty() || !names.contains(kProperty)) continue;
    if (const QVariant scale = widget->property(kProperty); scale.isValid()) return scale.toDouble();
  }
  return 1.0;
}

void follow_text_scale(QWidget* widget, std::function<void(double scale)> apply) {
  new TextScaleFollower(widget, std::move(apply));
}

void scale_font(QWidget* widget, ScaledFont font) {
  follow_text_scale(widget, [widget, font](double scale) { widget->setFont(font.font(scale)); });
}

void scale_icon(QAbstractButton* button, int side) {
  follow_text_scale(button, [button, side](double scale) {
    const int scaled = side_for_text(side, scale);
    button->setIconSize(QSize(scaled, scaled));
  });
}

namespace {

// Where a cell keeps its text style: the style, weight, design and digits in one number.
constexpr int kScaledFontRole = Qt::UserRole + 0x5CA1;

int packed_font(const ScaledFont& font) {
  return static_cast<int>(font.style) | (font.weight ? static_cast<int>(*font.weight) : 0) << 4 |
         (font.monospaced ? 1 << 14 : 0) | (font.digits ? 1 << 15 : 0);
}

ScaledFont unpacked_font(int packed) {
  ScaledFont font{static_cast<TextStyle>(packed & 0xF)};
  if (const int weight = (packed >> 4) & 0x3FF; weight != 0)
    font.weight = static_cast<QFont::Weight>(weight);
  font.monospaced = packed & (1 << 14);
  font.digits = packed & (1 << 15);
  return font;
}

}  // namespace

QTableWidgetItem* scaled_item(QTableWidgetItem* item, ScaledFont font, double scale) {
  item->setData(kScaledFontRole, packed_font(font));
  item->setFont(font.font(scale));
  return item;
}

void scale_item_fonts(QTableWidget* table) {
  follow_text_scale(table, [table](double scale) {
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c)
        if (QTableWidgetItem* item = table->item(r, c))
          if (const QVariant packed = item->data(kScaledFontRole); packed.isValid())
            item->setFont(unpacked_font(packed.toInt()).font(scale));
  });
}

}  // namespace veltrix::ui

#include "text_size_root.moc"
