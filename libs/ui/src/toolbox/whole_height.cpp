// keep_whole_height: a least height that follows the width and the text.

#include "veltrix/ui/toolbox/whole_height.hpp"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace veltrix::ui {
namespace {

class WholeHeight final : public QObject {
 public:
  explicit WholeHeight(QWidget* widget) : QObject(widget), widget_(widget) {
    widget->installEventFilter(this);
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_) {
      switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
          fit();
          break;
        case QEvent::LayoutRequest:
          // The widget's own layout takes the request after this filter:
          // the new height is known once it has.
          QTimer::singleShot(0, this, [this] { fit(); });
          break;
        default:
          break;
      }
    }
    return false;
  }

 private:
  void fit() {
    QLayout* layout = widget_->layout();
    if (!layout) return;
    const int width = widget_->width() > 0 ? widget_->width() : widget_->sizeHint().width();
    const int least = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                  : layout->totalMinimumSize().height();
    if (least != widget_->minimumHeight()) widget_->setMinimumHeight(least);
  }

  QWidget* widget_;
};

}  // namespace

void keep_whole_height(QWidget* widget) { new WholeHeight(widget); }

}  // namespace veltrix::ui
