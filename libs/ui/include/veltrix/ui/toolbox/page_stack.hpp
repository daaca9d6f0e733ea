#pragma once
// PageStack: pages one above the other, one shown at a time, that asks its
// column for the room of the page it shows only: its size, its least size and
// its height at a width all come from that page. A page out of sight (a wide
// table's page behind a narrow one) neither holds the column, nor the
// window's divider beside it, at its own least size, nor is it measured at
// all: laying the stack out never shapes the text of a page nobody sees.
// GUI thread.
//
//   auto* bodies = new PageStack(pane);
//   bodies->addWidget(report);
//   bodies->addWidget(reading);
//   bodies->setCurrentWidget(reading);

#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

// The stack's layout: a stacked layout that measures its current page only.
class CurrentPageLayout final : public QStackedLayout {
  Q_OBJECT

 public:
  explicit CurrentPageLayout(QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
};

class PageStack final : public QWidget {
  Q_OBJECT

 public:
  explicit PageStack(QWidget* parent = nullptr);

  int addWidget(QWidget* page);
  void setCurrentWidget(QWidget* page);
  void setCurrentIndex(int index);
  QWidget* currentWidget() const;
  int currentIndex() const;
  int count() const;
  QWidget* widget(int index) const;
  int indexOf(const QWidget* page) const;

 Q_SIGNALS:
  void currentChanged(int index);
  void widgetRemoved(int index);

 private:
  CurrentPageLayout* pages_;
};

}  // namespace veltrix::ui
