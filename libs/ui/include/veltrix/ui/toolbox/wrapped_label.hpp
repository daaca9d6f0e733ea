#pragma once
// WrappedLabel: a word-wrapping label that remembers its height for the last
// few widths it was asked about, until its text, font or margins change. A
// QLabel lays its whole text out again on every heightForWidth, and a layout
// asks each time it is invalidated, which a report part appearing or a
// banner's column moving does many times a turn. Its answers are QLabel's;
// its text is drawn from a layout it keeps, as a KeptLabel's. GUI thread.
//
//   auto* note = new WrappedLabel(text, parent);  // word wrap already on

#include <array>

#include "veltrix/ui/toolbox/kept_label.hpp"

namespace veltrix::ui {

class WrappedLabel : public KeptLabel {
  Q_OBJECT

 public:
  explicit WrappedLabel(QWidget* parent = nullptr);
  explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

  int heightForWidth(int width) const override;
  // How many of its answers were laid out rather than remembered, since it
  // was made.
  int layouts() const { return layouts_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What the remembered heights depend on besides the font and the style
  // (which drop them as they change).
  struct Key {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool wraps = true;
    int margin = 0;
    int indent = -1;
    QMargins contents;

    friend bool operator==(const Key&, const Key&) = default;
  };
  Key key() const;
  void forget() const;

  static constexpr int kWidths = 4;
  struct Answer {
    int width = -1;
    int height = -1;
  };
  mutable Key key_;
  mutable std::array<Answer, kWidths> answers_{};
  mutable int next_ = 0;  // the place the next new answer takes
  mutable int layouts_ = 0;
};

}  // namespace veltrix::ui
