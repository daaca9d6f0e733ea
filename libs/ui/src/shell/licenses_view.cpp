// LicensesView: the notices, their find bar and the placeholder.

#include "veltrix/ui/shell/licenses_view.hpp"

#include <cmath>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtGui/QFontDatabase>
#include <QtGui/QShortcut>
#include <QtGui/QTextDocument>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// The first candidate that is a regular file wins, the program's own folder before the share
// folder. cleanPath() folds the "..": a program in /opt/app/bin gives
// /opt/app/share/veltrix/Licenses.txt.
std::optional<QString> notices_path() {
  const QDir program(QCoreApplication::applicationDirPath());
  for (const QString& candidate :
       {program.filePath(QStringLiteral("Licenses.txt")), program.filePath(QStringLiteral("../share/veltrix/Licenses.txt"))})
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  return std::nullopt;
}

// All or nothing: a failed open, a failed read or bytes that are not valid UTF-8 give nullopt,
// never partial text. An empty file still gives an empty string, so the view then shows an empty
// text and not the placeholder.
std::optional<QString> read_notices(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // Stateless makes a sequence cut off at the end of the file an error; otherwise the decoder
  // would hold it back, waiting for more bytes. The conversion runs when the result becomes a
  // QString, so hasError() has to be asked after that.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return std::nullopt;
  return text;
}

// Whole pixels, 11 at a ratio of 1, with halves rounded up: a ratio of 1.5 gives 16.5, so 17.
int notices_font_size(double scale) { return static_cast<int>(std::lround(11.0 * text_ratio(scale))); }

LicensesView::LicensesView(const std::optional<QString>& path, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("licenses"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const std::optional<QString> notices = path ? read_notices(*path) : std::nullopt;
  // Without readable notices the constructor ends here: no find bar, no text and no Find shortcut
  // are made. This is why show_find() and find_next() test their widgets before using them.
  if (!notices) {
    placeholder_ = new EmptyState(QStringLiteral("doc.text"), tr("No License Notices in This Build"),
                                  tr("They are added when the app is built by its CMake project."), this);
    column->addWidget(placeholder_);
    return;
  }

  find_bar_ = new QWidget(this);
  find_bar_->setObjectName(QStringLiteral("findBar"));
  auto* bar = new QHBoxLayout(find_bar_);
  find_field_ = new QLineEdit(find_bar_);
  find_field_->setObjectName(QStringLiteral("findField"));
  find_field_->setPlaceholderText(tr("Find"));
  find_field_->setClearButtonEnabled(true);
  auto* previous = new QPushButton(tr("Previous"), find_bar_);
  auto* next = new QPushButton(tr("Next"), find_bar_);
  auto* done = new QPushButton(tr("Done"), find_bar_);
  bar->addWidget(find_field_, 1);
  bar->addWidget(previous);
  bar->addWidget(next);
  bar->addWidget(done);
  find_bar_->hide();
  column->addWidget(find_bar_);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("notices"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Lines wrap at the window's width, between words where they can (a long
  // address anywhere), so the notices read without scrolling sideways at
  // every text size.
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->document()->setDocumentMargin(12);
  text_->setPlainText(*notices);
  column->addWidget(text_, 1);
  follow_text_scale(text_, [this](double scale) {
    // Only a changed size touches the font: the text and its selection stay.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setWeight(QFont::Normal);
    font.setPixelSize(notices_font_size(scale));
    if (text_->font() != font) text_->setFont(font);
  });

  auto* find = new QShortcut(QKeySequence::Find, this);
  find->setContext(Qt::WindowShortcut);
  connect(find, &QShortcut::activated, this, &LicensesView::show_find);
  // Searching as the technician types: from where the last match began.
  connect(find_field_, &QLineEdit::textEdited, this, [this] {
    // A search starts past the selected match, so the cursor first goes back to where that match
    // began. With "li" selected, typing "c" can then find "lic" at the same place; without this
    // step it would jump to a later one.
    QTextCursor at = text_->textCursor();
    at.setPosition(at.selectionStart());
    text_->setTextCursor(at);
    find_next();
  });
  connect(find_field_, &QLineEdit::returnPressed, this, [this] { find_next(); });
  connect(next, &QPushButton::clicked, this, [this] { find_next(); });
  connect(previous, &QPushButton::clicked, this, [this] { find_next(true); });
  connect(done, &QPushButton::clicked, find_bar_, &QWidget::hide);
}

void LicensesView::show_find() {
  if (!find_bar_) return;
  find_bar_->show();
  find_field_->setFocus();
  find_field_->selectAll();
}

// Selects the next match in the given direction, ignoring case, and returns whether there was one.
// An empty field finds nothing and leaves the cursor alone.
bool LicensesView::find_next(bool backwards) {
  if (!text_ || find_field_->text().isEmpty()) return false;
  const QString wanted = find_field_->text();
  const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  if (text_->find(wanted, flags)) return true;
  // Round from the other end.
  QTextCursor from = text_->textCursor();
  // With the last match selected, a forward search fails, the cursor goes to the start and the
  // second search selects the first match. If the second search fails too, the cursor stays at
  // that end of the text.
  from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
  text_->setTextCursor(from);
  return text_->find(wanted, flags);
}

}  // namespace veltrix::ui
