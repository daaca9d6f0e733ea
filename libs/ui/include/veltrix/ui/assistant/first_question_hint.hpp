#pragma once
// FirstQuestionHint: after an assistant was connected in this run, what to
// ask it first, under a green check on a light green panel. GUI thread.

#include <QtWidgets/QFrame>

#include "veltrix/assistants/assistant.hpp"

namespace veltrix::ui {

// "Connected. In <name>, ask: “…”", or for Claude Code the terminal's way.
QString first_question_text(const QString& name, assistants::Assistant kind);

class FirstQuestionHint final : public QFrame {
  Q_OBJECT

 public:
  FirstQuestionHint(const QString& name, assistants::Assistant kind, QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
