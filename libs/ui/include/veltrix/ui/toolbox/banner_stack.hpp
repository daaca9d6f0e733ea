#pragma once
// BannerStack: banners stacked above a pane's body, each as tall as its
// wrapped lines, that together take at most a share of the pane (half
// unless told), or up to four fifths where that shows them, or their first,
// whole: past it they scroll inside the stack. The stack asks the
// window for no more than a little of its least height whatever their text,
// so a long banner never makes the window taller; it shows while any of its
// banners does. GUI thread.
//
//   auto* banners = new BannerStack(pane);
//   banners->add(library_banners);
//   column->addWidget(banners);
//   column->addWidget(body, 1);

#include <QtWidgets/QScrollArea>

class QVBoxLayout;

namespace veltrix::ui {

class BannerStack final : public QScrollArea {
  Q_OBJECT

 public:
  // `pane`: the widget whose height the share is of (the stack's parent).
  explicit BannerStack(QWidget* pane, double share = 0.5);

  // Adds `banner` under those added so far; it keeps its wrapped lines whole.
  void add(QWidget* banner);
  // The height the banners take at the stack's width, all of them.
  int banners_height() const;
  // The most the stack takes: its share of the pane, or more (see above).
  int most_height() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();

  QWidget* pane_;
  double share_;
  QWidget* content_;
  QVBoxLayout* column_;
};

}  // namespace veltrix::ui
