// SnippetSheet: a configuration snippet to read and copy.

#include "veltrix/ui/assistant/snippet_sheet.hpp"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// Shows one text in a window-modal dialog, with a button to copy it and a button to close. The
// editor and the Copy button both take their text from text_, so the clipboard gets the whole
// snippet without anything being selected first. Copying leaves the dialog open; Done ends it
// through accept().
SnippetSheet::SnippetSheet(const QString& text, QWidget* parent) : QDialog(parent), text_(text) {
  setObjectName(QStringLiteral("snippetSheet"));
  setWindowTitle(tr("Configuration"));
  setWindowModality(Qt::WindowModal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  auto* intro = new QLabel(tr("Add this to the assistant's MCP server configuration:"), this);
  intro->setTextFormat(Qt::PlainText);
  column->addWidget(intro);
  editor_ = new QPlainTextEdit(text_, this);
  editor_->setObjectName(QStringLiteral("snippetText"));
  // A long configuration line stays on one line and scrolls sideways, so no break appears that
  // isn't in the text.
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  scale_font(editor_, ScaledFont{TextStyle::Body, std::nullopt, true});
  editor_->setFixedHeight(160);
  column->addWidget(editor_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  copy_ = new QPushButton(tr("Copy"), this);
  copy_->setObjectName(QStringLiteral("copySnippet"));
  // Push buttons in a QDialog are auto-default unless told otherwise; turning it off here keeps
  // Enter with Done when Copy has the focus.
  copy_->setAutoDefault(false);
  connect(copy_, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(text_); });
  row->addWidget(copy_);
  done_ = new QPushButton(tr("Done"), this);
  done_->setObjectName(QStringLiteral("snippetDone"));
  done_->setDefault(true);
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(done_);
  column->addLayout(row);
  fix_scaled_width(this, 520);
}

}  // namespace veltrix::ui
