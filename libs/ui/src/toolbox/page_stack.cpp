// A stack of pages measured by the page it shows.

#include "veltrix/ui/toolbox/page_stack.hpp"

namespace veltrix::ui {

CurrentPageLayout::CurrentPageLayout(QWidget* parent) : QStackedLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

// As a stacked layout sizes itself, with the pages out of sight left out: a
// page that ignores its size in one direction asks for none in it.
QSize CurrentPageLayout::sizeHint() const {
  QWidget* page = currentWidget();
  if (!page) return {0, 0};
  QSize size = page->sizeHint().expandedTo({0, 0});
  if (page->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) size.setWidth(0);
  if (page->sizePolicy().verticalPolicy() == QSizePolicy::Ignored) size.setHeight(0);
  return size;
}

QSize CurrentPageLayout::minimumSize() const {
  const int index = currentIndex();
  QLayoutItem* item = index < 0 ? nullptr : itemAt(index);
  return item ? item->minimumSize() : QSize(0, 0);
}

bool CurrentPageLayout::hasHeightForWidth() const {
  const int index = currentIndex();
  QLayoutItem* item = index < 0 ? nullptr : itemAt(index);
  return item && item->hasHeightForWidth();
}

int CurrentPageLayout::heightForWidth(int width) const {
  QWidget* page = currentWidget();
  const int least = minimumSize().height();
  return page ? qMax(page->heightForWidth(width), least) : least;
}

PageStack::PageStack(QWidget* parent) : QWidget(parent), pages_(new CurrentPageLayout(this)) {
  connect(pages_, &QStackedLayout::currentChanged, this, &PageStack::currentChanged);
  connect(pages_, &QStackedLayout::widgetRemoved, this, &PageStack::widgetRemoved);
}

int PageStack::addWidget(QWidget* page) { return pages_->addWidget(page); }
void PageStack::setCurrentWidget(QWidget* page) { pages_->setCurrentWidget(page); }
void PageStack::setCurrentIndex(int index) { pages_->setCurrentIndex(index); }
QWidget* PageStack::currentWidget() const { return pages_->currentWidget(); }
int PageStack::currentIndex() const { return pages_->currentIndex(); }
int PageStack::count() const { return pages_->count(); }
QWidget* PageStack::widget(int index) const { return pages_->widget(index); }
int PageStack::indexOf(const QWidget* page) const { return pages_->indexOf(page); }

}  // namespace veltrix::ui
