// AssistantRow: an assistant application's name, state and actions.

#include "veltrix/ui/assistant/assistant_row.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

using assistants::Assistant;

// Draws one assistant application as a row with its name, a sentence on its state, and the buttons
// that fit that state. The status is fixed when the row is made, so a changed status needs a new
// row; only the busy state is followed while the row lives. Clicks go to the shared connections
// object, which does the work and reports through busy_changed. Texts made outside the class are
// looked up under the class's name as translation context.
QString tr_row(const char* text) { return QCoreApplication::translate("AssistantRow", text); }

}  // namespace

// The order of the tests matters: the first that fits wins. A stale Claude Desktop connection gets
// the "another copy" sentence, because staleness is tested before the application's own wording.
QString assistant_state_text(const assistants::Status& status) {
  // An unknown connection state counts as not connected, here and in the choice of buttons.
  const bool connected = status.connected.value_or(false);
  if (status.assistant == Assistant::Other)
    return tr_row("A configuration snippet to paste, for an assistant not listed here.");
  if (connected && status.stale) return tr_row("Connected to another copy of Veltrix.");
  if (connected && status.assistant == Assistant::ClaudeDesktop)
    return tr_row("Connected. The Veltrix extension is installed.");
  if (connected) return tr_row("Connected.");
  // Reached only when not connected. Any kind without a case of its own gets the Claude Desktop
  // sentence, so a new kind needs a case here.
  switch (status.assistant) {
    case Assistant::ClaudeCode:
      return tr_row("Adds Veltrix to your Claude Code settings.");
    case Assistant::Cursor:
    case Assistant::Vscode:
      return tr_row("Opens %1 to add Veltrix; it will ask you to confirm.").arg(QString::fromStdString(status.name));
    default:
      return tr_row("Installs the Veltrix extension; Claude Desktop will ask you to confirm.");
  }
}

// The status argument is moved from, so the body must read status_ instead.
AssistantRow::AssistantRow(appmodel::AssistantConnections& connections, assistants::Status status, QWidget* parent)
    : QWidget(parent), connections_(connections), status_(std::move(status)) {
  setObjectName(QStringLiteral("assistantRow-%1").arg(QString::fromLatin1(assistants::id(status_.assistant))));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);
  auto* words = new QVBoxLayout;
  words->setSpacing(2);
  auto* name = new QLabel(QString::fromStdString(status_.name), this);
  name->setObjectName(QStringLiteral("assistantName"));
  name->setTextFormat(Qt::PlainText);
  // The list's frame is drawn by a style sheet, under which a font its row
  // takes from the window is not passed on to a row made anew (the list's
  // rows are): the name and the buttons name their text style themselves.
  scale_font(name, ScaledFont{TextStyle::Body});
  words->addWidget(name);
  auto* state = new QLabel(assistant_state_text(status_), this);
  state->setObjectName(QStringLiteral("assistantState"));
  state->setTextFormat(Qt::PlainText);
  state->setWordWrap(true);
  scale_font(state, ScaledFont{TextStyle::Caption});
  use_secondary_text(state);
  words->addWidget(state);
  row->addLayout(words, 1);

  const Assistant kind = status_.assistant;
  // Makes a button, adds it to the row in call order and records it in buttons_, which
  // follow_busy() and buttons() go through. The click handler holds the action by value because it
  // runs long after the constructor's locals are gone.
  const auto button = [&](const QString& title, const char* object, auto action) {
    auto* made = new QPushButton(title, this);
    made->setObjectName(QString::fromLatin1(object));
    scale_font(made, ScaledFont{TextStyle::Body});
    connect(made, &QPushButton::clicked, this, [this, action] { action(connections_); });
    row->addWidget(made);
    buttons_ << made;
    return made;
  };
  const bool connected = status_.connected.value_or(false);
  // Calls the connections object's own connect(), not Qt's signal connection. Show Configuration,
  // Update and Connect all use this one action and differ only in title and object name.
  const auto connect_it = [kind](appmodel::AssistantConnections& c) { c.connect(kind); };
  const auto disconnect_it = [kind](appmodel::AssistantConnections& c) { c.disconnect(kind); };
  // Follows the same order as assistant_state_text(), so text and buttons agree. Connected and
  // stale gives Update and Disconnect, connected alone gives Disconnect, and not connected or
  // unknown gives Connect.
  if (kind == Assistant::Other) {
    button(tr("Show Configuration…"), "showConfiguration", connect_it);
  } else if (connected && status_.stale) {
    button(tr("Update"), "update", connect_it)->setToolTip(tr("Point it at this copy of Veltrix"));
    button(tr("Disconnect"), "disconnect", disconnect_it);
  } else if (connected) {
    button(tr("Disconnect"), "disconnect", disconnect_it);
  } else {
    button(tr("Connect"), "connect", connect_it);
  }
  running_ = new QProgressBar(this);
  running_->setObjectName(QStringLiteral("rowBusy"));
  // A range from 0 to 0 makes the bar show activity without a known end.
  running_->setRange(0, 0);
  running_->setTextVisible(false);
  running_->setFixedSize(16, 16);
  row->addWidget(running_);
  connect(&connections_, &appmodel::AssistantConnections::busy_changed, this, &AssistantRow::follow_busy);
  // A row may be made while its assistant is already being worked on, so the state is read once
  // without waiting for the signal.
  follow_busy();
}

// Gives object names, not titles, in the order shown: a stale connection gives "update", then
// "disconnect".
QStringList AssistantRow::buttons() const {
  QStringList names;
  for (QWidget* button : buttons_) names << button->objectName();
  return names;
}

// Only work on this row's own assistant disables its buttons and shows the bar; work on another
// leaves them enabled.
void AssistantRow::follow_busy() {
  const bool busy = connections_.busy() == status_.assistant;
  for (QWidget* button : buttons_) button->setEnabled(!busy);
  running_->setVisible(busy);
}

}  // namespace veltrix::ui
