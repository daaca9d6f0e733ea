#pragma once
// WrappedCheckBox and WrappedRadioButton: a check box and a radio button
// whose text wraps onto further lines where their width cannot hold it on
// one (a long option in a sheet at the largest text size), instead of being
// cut at the sheet's edge. They are a QCheckBox and a QRadioButton for
// everything else (clicks, keys, their text and state, qobject_cast); their
// indicator is the style's, beside the first line. GUI thread.
//
//   auto* reset = new WrappedCheckBox(tr("New lamp fitted — reset lamp hours and strikes to 0"), form);

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

namespace veltrix::ui {

template <class Button>
class WrappedChoice : public Button {
 public:
  explicit WrappedChoice(const QString& text, QWidget* parent = nullptr);

  // A line as wide as its longest word; the whole text on one line.
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& at) const override;

 private:
  // Where the text goes at `width`, beside the indicator.
  QRect text_room(int width) const;
  int text_offset() const;
  int indicator_height() const;
};

using WrappedCheckBox = WrappedChoice<QCheckBox>;
using WrappedRadioButton = WrappedChoice<QRadioButton>;

extern template class WrappedChoice<QCheckBox>;
extern template class WrappedChoice<QRadioButton>;

}  // namespace veltrix::ui
