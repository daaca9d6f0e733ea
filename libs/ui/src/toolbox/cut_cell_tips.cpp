// Cut cells shown whole in their tooltip.

#include "veltrix/ui/toolbox/cut_cell_tips.hpp"

#include <QtCore/QEvent>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QToolTip>

namespace veltrix::ui {
namespace {

class CutCellTips final : public QObject {
 public:
  explicit CutCellTips(QAbstractItemView* view) : QObject(view), view_(view), viewport_(view->viewport()) {
    viewport_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The pane itself, not through the view, which may be going.
    if (event->type() != QEvent::ToolTip || watched != viewport_) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view_->indexAt(help->pos());
    if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty()) return false;  // the model's own
    const QString text = index.data().toString();
    const QRect cell = view_->visualRect(index);
    if (!text.isEmpty() && view_->sizeHintForIndex(index).width() > cell.width()) {
      // Escaped inside a paragraph: a unit's own text shows as written, never as markup.
      QToolTip::showText(help->globalPos(), QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()), view_->viewport(),
                         cell);
    } else {
      QToolTip::hideText();
    }
    return true;
  }

 private:
  QAbstractItemView* view_;
  QObject* viewport_;
};

}  // namespace

void show_cut_cells_whole(QAbstractItemView* view) { new CutCellTips(view); }

}  // namespace veltrix::ui
