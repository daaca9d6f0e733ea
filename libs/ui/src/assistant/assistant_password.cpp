// AssistantPassword: the password line, its Copy and, on the network, its replacement.

#include "veltrix/ui/assistant/assistant_password.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/ui/assistant/concealed_copy.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

// Shows the server's password with a button that copies it and a note on how an assistant sends
// it. The remote flag given to the constructor picks the note and the object name, and adds a
// button for replacing the password. That button leads to confirm_new(), which asks first and
// leaves the change to the agent model. The widget does not follow the model: its owner makes a
// new one when the password changes.
QPushButton* password_button(const QString& title, const char* name, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setObjectName(QString::fromLatin1(name));
  scale_font(button, ScaledFont{TextStyle::Caption});
  return button;
}

}  // namespace

AssistantPassword::AssistantPassword(appmodel::AgentModel& model, const QString& password, bool remote,
                                     QWidget* parent)
    : QWidget(parent), model_(model), password_(password) {
  setObjectName(remote ? QStringLiteral("remotePassword") : QStringLiteral("runPassword"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // The password is put in by a single arg() call, so a "%1" inside it would stay as it is.
  auto* shown = new QLabel(tr("Password: %1").arg(password), this);
  shown->setObjectName(QStringLiteral("passwordText"));
  // Shows characters such as "<" and "&" as they are instead of reading them as markup.
  shown->setTextFormat(Qt::PlainText);
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  scale_font(shown, ScaledFont{TextStyle::Caption, std::nullopt, true});
  row->addWidget(shown);
  copy_ = password_button(tr("Copy"), "copyPassword", this);
  // Copies the stored password, not the label's text, which begins with "Password:".
  connect(copy_, &QPushButton::clicked, this, [this] { copy_password(password_); });
  row->addWidget(copy_);
  // The other password changes at every connect, as its note says, so replacing by hand is offered
  // for the remote one alone.
  if (remote) {
    new_ = password_button(tr("New Password…"), "newPassword", this);
    connect(new_, &QPushButton::clicked, this, &AssistantPassword::confirm_new);
    row->addWidget(new_);
  }
  row->addStretch(1);
  column->addLayout(row);
  auto* note = new QLabel(remote ? tr("The assistant sends it as the header Authorization: Bearer followed by the "
                                      "password.")
                                 : tr("Only for an assistant you set up by hand at that address, which sends it as "
                                      "the header Authorization: Bearer followed by the password. It changes every "
                                      "time Veltrix connects."),
                          this);
  note->setObjectName(QStringLiteral("passwordNote"));
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  scale_font(note, ScaledFont{TextStyle::Caption});
  use_secondary_text(note);
  column->addWidget(note);
}

// Returns while the question is still open; the password changes only if the confirming button is
// clicked.
void AssistantPassword::confirm_new() {
  // The window is the parent, not this widget, because AdvancedAssistantAccess::refresh() may
  // delete this widget while the question is open, and a child box would go with it.
  auto* ask = new QMessageBox(QMessageBox::Warning, tr("Make a new password?"),
                              tr("Assistants on other computers stop connecting until they are given the new one."),
                              QMessageBox::NoButton, window());
  ask->setObjectName(QStringLiteral("newPasswordConfirmation"));
  // No member keeps the box, so it frees itself when closed.
  ask->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* make = ask->addButton(tr("New Password"), QMessageBox::DestructiveRole);
  make->setObjectName(QStringLiteral("confirmNewPassword"));
  scale_icon(ask->addButton(QMessageBox::Cancel), 16);  // as much larger as its text
  add_close_keys(ask, EscapeCloses::No);  // Escape and Ctrl+W are Cancel; the buttons get access keys
  // Model is both the context and the captured pointer, so the click still works if this widget
  // has been replaced meanwhile. Capturing this would leave a dangling pointer. Cancel needs no
  // handler, as closing the box changes nothing.
  connect(make, &QPushButton::clicked, &model_,
          [model = &model_] { model->new_agent_server_password(); });
  ask->open();
}

}  // namespace veltrix::ui
