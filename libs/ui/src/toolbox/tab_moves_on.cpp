// Tab moves on from a text field of a few lines; a tab never stays in it.

#include "veltrix/ui/toolbox/tab_moves_on.hpp"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>

namespace veltrix::ui {

void tab_moves_on(QPlainTextEdit* field) {
  field->setTabChangesFocus(true);
  // Connected before the owner's own handlers: they hear the text as it
  // stands once its tabs are spaces (the replacement is heard first, as one edit).
  QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
    QTextDocument* document = field->document();
    QTextCursor found = document->find(QStringLiteral("\t"));
    if (found.isNull()) return;
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (; !found.isNull(); found = document->find(QStringLiteral("\t"), found)) found.insertText(QStringLiteral(" "));
    edit.endEditBlock();
  });
}

}  // namespace veltrix::ui
