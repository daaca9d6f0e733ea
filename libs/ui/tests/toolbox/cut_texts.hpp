#pragma once
// The texts a shown window draws cut: for the tests that hold every text of
// a sheet whole (wrapped where it must be) or ended in "…" with the whole
// text in its tooltip, at the largest text size. Push buttons are left to
// the tests of the room a sheet gives its button row.

#include <QtCore/QStringList>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "veltrix/ui/toolbox/elided_label.hpp"

namespace veltrix::ui::cut_texts {

// Each shown label, check box and radio button of `root` whose text does not
// fit the room it is drawn in, named with its class, object name and text.
inline QStringList cut_texts(QWidget* root) {
  QStringList cut;
  const auto name = [](QWidget* widget, const QString& text) {
    return QStringLiteral("%1 \"%2\" (%3): %4 × %5")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text)
        .arg(widget->width())
        .arg(widget->height());
  };
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(root) || widget->width() <= 0) continue;
    QString text;
    bool fits = true;
    if (auto* elided = qobject_cast<ElidedLabel*>(widget)) {
      // Cut only with its ellipsis, and the whole text told by its tooltip.
      text = elided->text();
      fits = !elided->cut() || elided->toolTip().isEmpty() || elided->toolTip() == text;
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      if (text.isEmpty() || label->textFormat() == Qt::RichText ||
          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        continue;
      if (label->wordWrap())
        fits = label->height() >= label->heightForWidth(label->width());
      else
        fits = label->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, text).width() <=
               label->contentsRect().width();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (qobject_cast<QPushButton*>(button)) continue;
      text = button->text();
      if (text.isEmpty()) continue;
      fits = button->hasHeightForWidth() ? button->height() >= button->heightForWidth(button->width())
                                         : button->width() >= button->sizeHint().width();
    } else {
      continue;
    }
    // Whole, but its window or a parent cuts it off at an edge.
    if (fits && widget->visibleRegion().boundingRect().width() < widget->width() &&
        !widget->visibleRegion().isEmpty())
      fits = false;
    if (!fits) cut << name(widget, text);
  }
  return cut;
}

}  // namespace veltrix::ui::cut_texts
