// WrappedLabel: QLabel's height for a width, remembered for four widths.

#include "veltrix/ui/toolbox/wrapped_label.hpp"

#include <QtCore/QEvent>

namespace veltrix::ui {

// Answers a layout's repeated height questions from a small store, so that QLabel lays the text
// out once for each remembered width. The store holds for one key(); a changed key or a change of
// font, style or direction empties it.
WrappedLabel::WrappedLabel(QWidget* parent) : KeptLabel(parent) { setWordWrap(true); }

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : KeptLabel(text, parent) { setWordWrap(true); }

WrappedLabel::Key WrappedLabel::key() const {
  return {text(), textFormat(), wordWrap(), margin(), indent(), contentsMargins()};
}

void WrappedLabel::forget() const {
  answers_.fill(Answer{});
  next_ = 0;
}

int WrappedLabel::heightForWidth(int width) const {
  Key now = key();
  // Compared at each question, so no setter has to report its change.
  if (!(now == key_)) {
    key_ = std::move(now);
    forget();
  }
  for (const Answer& answer : answers_)
    if (answer.width == width) return answer.height;
  ++layouts_;
  const int height = QLabel::heightForWidth(width);
  // The slots are filled in turn: once all are taken, the oldest answer is overwritten.
  answers_[static_cast<std::size_t>(next_)] = {width, height};
  next_ = (next_ + 1) % kWidths;
  return height;
}

void WrappedLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      // These changes alter the height but are not in key(). Forgetting comes before the base
      // handles the event, so a height asked meanwhile is fresh.
      forget();
      break;
    default:
      break;
  }
  KeptLabel::changeEvent(event);
}

}  // namespace veltrix::ui
