// AdvancedAssistantAccess: the remote-access section of the AI Assistant tab.

#include "veltrix/ui/assistant/advanced_assistant_access.hpp"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/ui/assistant/assistant_password.hpp"
#include "veltrix/ui/toolbox/disclosure_button.hpp"
#include "veltrix/ui/toolbox/script_environment.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_choice.hpp"

namespace veltrix::ui {
namespace {

// Builds a collapsible section with a server failure, a checkbox admitting other computers, the
// server's address and its password. The constructor makes the fixed widgets once; refresh() then
// fills them from the two models, whose change signals lead back to it. Data flows the other way
// in one place here, the checkbox, which writes its state to the agent model. The password line is
// not fixed: each refresh() deletes it and makes a new one if there is a password. Both models are
// used for as long as the section lives, so they must outlive it.
constexpr int kRemotePort = 8120;

// Plain text keeps a failure message or an address with markup characters in it readable as
// written, since QLabel would otherwise guess the format.
QLabel* access_caption(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  scale_font(label, ScaledFont{TextStyle::Caption});
  return label;
}

}  // namespace

// An unset variable opens the section; only an empty value or "0" closes it. So "1" gives true,
// and so does "false", as no other word is interpreted.
bool advanced_starts_expanded(const std::optional<QString>& value) {
  return !value || !(value->isEmpty() || *value == QLatin1String("0"));
}

AdvancedAssistantAccess::AdvancedAssistantAccess(appmodel::AgentModel& agent, appmodel::AssistantModel& assistants,
                                                 QWidget* parent)
    : QWidget(parent), agent_(agent), assistants_(assistants) {
  setObjectName(QStringLiteral("advancedAssistantAccess"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  disclosure_ = new DisclosureButton(this);
  disclosure_->setObjectName(QStringLiteral("advancedDisclosure"));
  disclosure_->setText(tr("Advanced"));
  disclosure_->setCheckable(true);
  disclosure_->setAutoRaise(true);
  disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  scale_font(disclosure_, ScaledFont{TextStyle::Callout});
  column->addWidget(disclosure_, 0, Qt::AlignLeft);

  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("advancedContent"));
  auto* items = new QVBoxLayout(content_);
  items->setContentsMargins(0, 6, 0, 0);
  items->setSpacing(8);
  server_error_ = access_caption("serverError", content_);
  QPalette fault = server_error_->palette();
  fault.setColor(QPalette::WindowText, severity_colour(SeverityColour::Fault));
  server_error_->setPalette(fault);
  items->addWidget(server_error_);
  // Wraps where the largest text size cannot hold it on one line of the tab.
  allow_remote_ = new WrappedCheckBox(tr("Also let assistants on other computers connect"), content_);
  allow_remote_->setObjectName(QStringLiteral("allowRemoteAssistants"));
  scale_font(allow_remote_, ScaledFont{TextStyle::Callout});
  // Set before toggled is connected, so showing the model's present value does not write it back
  // to the model.
  allow_remote_->setChecked(agent_.allows_remote_assistants());
  connect(allow_remote_, &QCheckBox::toggled, this,
          [this](bool on) { agent_.set_allows_remote_assistants(on); });
  items->addWidget(allow_remote_);
  QLabel* explained = access_caption("remoteExplained", content_);
  explained->setText(tr("Off, only assistants on this computer can reach Veltrix. On, it listens on your network at "
                        "port %1, and an assistant on another computer needs the password shown here. It takes "
                        "effect the next time you connect.")
                         .arg(QString::number(kRemotePort)));
  use_secondary_text(explained);
  items->addWidget(explained);
  address_ = access_caption("serverAddress", content_);
  scale_font(address_, ScaledFont{TextStyle::Caption, std::nullopt, true});
  address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  use_secondary_text(address_);
  items->addWidget(address_);
  // A layout of its own holds the place below the address, so a password line made anew returns to
  // the same spot.
  password_place_ = new QVBoxLayout;
  password_place_->setContentsMargins(0, 0, 0, 0);
  items->addLayout(password_place_);
  column->addWidget(content_);

  connect(disclosure_, &QToolButton::toggled, this, [this](bool on) {
    disclosure_->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(on);
  });
  // A new button is unchecked, so starting collapsed changes nothing and toggled is not emitted.
  // With VELTRIX_AUTO_ADVANCED at "0" the handler above never runs, and the next line has to set
  // the right-pointing arrow itself.
  set_expanded(advanced_starts_expanded(script_variable("VELTRIX_AUTO_ADVANCED")));
  disclosure_->setArrowType(expanded() ? Qt::DownArrow : Qt::RightArrow);

  // The braced list needs one common pointer type, so a signal added here must have the same
  // signature as the others.
  for (auto signal : {&appmodel::AgentModel::agent_server_url_changed,
                      &appmodel::AgentModel::agent_server_password_changed,
                      &appmodel::AgentModel::agent_server_remote_changed})
    connect(&agent_, signal, this, &AdvancedAssistantAccess::refresh);
  connect(&assistants_, &appmodel::AssistantModel::server_error_changed, this,
          &AdvancedAssistantAccess::refresh);
  refresh();
}

// The button's checked state is the only record of whether the section is open.
bool AdvancedAssistantAccess::expanded() const { return disclosure_->isChecked(); }

// Sets the content's visibility directly as well, because setChecked() emits nothing when the
// state stays the same.
void AdvancedAssistantAccess::set_expanded(bool expanded) {
  disclosure_->setChecked(expanded);
  content_->setVisible(expanded);
}

// Reads everything again whichever signal called it, so it can run at any time and in any order of
// changes.
void AdvancedAssistantAccess::refresh() {
  const auto& failure = assistants_.server_error();
  server_error_->setVisible(failure.has_value());
  if (failure)
    server_error_->setText(tr("The bench's server did not start: %1 Saved scans can still be read; scanning from an "
                              "assistant cannot.")
                               .arg(QString::fromStdString(*failure)));
  // What the server reports of itself, not the checkbox's setting, picks the wording: a changed
  // setting takes effect only at the next connect.
  const bool remote = agent_.agent_server_remote();
  const auto& url = agent_.agent_server_url();
  address_->setVisible(url.has_value());
  if (url)
    address_->setText((remote ? tr("On another computer, point the assistant at %1") : tr("Serving at %1"))
                          .arg(QString::fromStdString(*url)));
  // Deleting the widget also takes it out of its layout. The pointer is cleared at once because no
  // new line is made when there is no password, and the next refresh() would otherwise delete it
  // twice.
  delete password_;
  password_ = nullptr;
  if (const auto& password = agent_.agent_server_password()) {
    password_ = new AssistantPassword(agent_, QString::fromStdString(*password), remote, content_);
    password_place_->addWidget(password_);
  }
}

}  // namespace veltrix::ui
