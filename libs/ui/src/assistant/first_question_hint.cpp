// FirstQuestionHint: the first question to ask a newly connected assistant.

#include "veltrix/ui/assistant/first_question_hint.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

QString first_question_text(const QString& name, assistants::Assistant kind) {
  if (kind == assistants::Assistant::ClaudeCode)
    return FirstQuestionHint::tr(
        "Connected. In a terminal, run `claude` and ask: “What's wrong with the last fixture I scanned?”");
  return FirstQuestionHint::tr("Connected. In %1, ask: “What's wrong with the last fixture I scanned?”").arg(name);
}

FirstQuestionHint::FirstQuestionHint(const QString& name, assistants::Assistant kind, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("firstQuestionHint"));
  // The system's green of the look in use, light or dark, also when the
  // desktop changes it while the hint shows.
  tint_ground(this, {PaletteColour(system_green), 0.08, 0.4});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(8);
  auto* mark = new SymbolImage(QStringLiteral("checkmark.circle.fill"), severity_mark(SeverityColour::PassMark), 14,
                               this);
  row->addWidget(mark, 0, Qt::AlignTop);
  // "`claude`" is drawn as the command it is.
  const QString words = first_question_text(name, kind);
  const auto marked = code_marks_html(words);
  auto* text = new QLabel(marked.value_or(words), this);
  text->setObjectName(QStringLiteral("hintText"));
  text->setTextFormat(marked ? Qt::RichText : Qt::PlainText);
  text->setWordWrap(true);
  scale_font(text, ScaledFont{TextStyle::Callout});
  row->addWidget(text, 1);
}

}  // namespace veltrix::ui
