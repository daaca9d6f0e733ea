#pragma once
// SnippetSheet: the configuration to paste into an assistant that is not
// listed: the snippet in a monospaced editor (changes are not kept), "Copy"
// (an ordinary copy) and "Done" (Return). 520 wide. GUI thread.

#include <QtWidgets/QDialog>

class QPlainTextEdit;
class QPushButton;

namespace veltrix::ui {

class SnippetSheet final : public QDialog {
  Q_OBJECT

 public:
  SnippetSheet(const QString& text, QWidget* parent = nullptr);

  QPlainTextEdit* editor() const { return editor_; }
  QPushButton* copy_button() const { return copy_; }
  QPushButton* done_button() const { return done_; }

 private:
  QString text_;
  QPlainTextEdit* editor_;
  QPushButton* copy_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
