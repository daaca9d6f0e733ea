// TextSizeRoot: the scale on every window, and the views that follow it.

#include "veltrix/ui/shell/text_size_root.hpp"

#include <optional>
#include <utility>

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace veltrix::ui {
namespace {

constexpr const char* kProperty = "textScale";

// The windows a root sizes: ordinary windows and dialogs, not menus, tooltips or splash screens.
bool is_root_window(const QWidget* widget) {
  if (!widget->isWindow()) return false;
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
    if (applied_ == scale) return;
    applied_ = scale;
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
};

namespace {

void apply_to_window(QWidget* window, double scale) {
  if (window->property(kProperty) == QVariant(scale)) return;
  window->setProperty(kProperty, scale);
  window->setFont(scale == 1.0 ? QFont() : ScaledFont{TextStyle::Body}.font(scale));
  for (TextScaleFollower* follower : window->findChildren<TextScaleFollower*>()) follower->update();
}

}  // namespace

TextSizeRoot::TextSizeRoot(appmodel::Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings), scale_(usable_scale(settings.number(kTextScaleKey))) {
  qApp->installEventFilter(this);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (is_root_window(window) && window->isVisible()) apply_to_window(window, scale_);
}

TextSizeRoot::~TextSizeRoot() { qApp->removeEventFilter(this); }

void TextSizeRoot::refresh() {
  scale_ = usable_scale(settings_.number(kTextScaleKey));
  for (QWidget* window : QApplication::topLevelWidgets())
    if (is_root_window(window)) apply_to_window(window, scale_);
}

bool TextSizeRoot::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (is_root_window(widget)) apply_to_window(widget, scale_);
  }
  return false;
}

double text_scale_of(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (const QVariant scale = widget->property(kProperty); scale.isValid()) return scale.toDouble();
  return 1.0;
}

void follow_text_scale(QWidget* widget, std::function<void(double scale)> apply) {
  new TextScaleFollower(widget, std::move(apply));
}

void scale_font(QWidget* widget, ScaledFont font) {
  follow_text_scale(widget, [widget, font](double scale) { widget->setFont(font.font(scale)); });
}

}  // namespace veltrix::ui

#include "text_size_root.moc"
