// AssistantNudgeBanner: the one-time invitation to connect an assistant.

#include "veltrix/ui/assistant/assistant_nudge_banner.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

// Shows an invitation strip whose headline names the assistant application when exactly one is
// installed, and speaks of an AI assistant in general when there are none or several. The
// constructor lays out the strip and its two buttons and connects them; refresh() sets the
// headline and visibility from the shared connections object, at the start and at each change it
// signals. Both buttons record an answer there, and the set-up button goes on to the Assistant
// settings tab. The banner does not hide itself on a click: it follows show_nudge().
QString nudge_headline(const std::vector<assistants::Status>& statuses) {
  const assistants::Status* only = nullptr;
  int installed = 0;
  for (const auto& status : statuses)
    if (status.installed && status.assistant != assistants::Assistant::Other) {
      // The pointer ends at the last match, so it stands for the only one just when the count is
      // 1. With Cursor installed beside the Other entry, the count is 1 and the headline names
      // Cursor; with Cursor and Vscode it is 2 and the name is not used.
      ++installed;
      only = &status;
    }
  if (installed == 1)
    return AssistantNudgeBanner::tr("Want to ask %1 about this fixture?").arg(QString::fromStdString(only->name));
  return AssistantNudgeBanner::tr("Want to ask an AI assistant about this fixture?");
}

// The facts, the actions and the connections object are used by later clicks and signals, so they
// must outlive the banner. The callback may be empty.
AssistantNudgeBanner::AssistantNudgeBanner(const appmodel::CoreFacts& facts,
                                           appmodel::CoreActions& actions,
                                           std::function<void()> open_settings, QWidget* parent)
    : QWidget(parent),
      facts_(facts),
      actions_(actions),
      connections_(appmodel::assistant_connections(actions.assistants())) {
  setObjectName(QStringLiteral("assistantNudge"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The tint goes on this inner widget, so the divider added below it stays outside the coloured
  // ground.
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("assistantNudgeStrip"));
  // The accent of the look in use, also when the desktop changes it while shown.
  tint_ground(strip, {palette_role(QPalette::Highlight), 0.08});
  column->addWidget(strip);
  column->addWidget(divider(this));

  auto* row = new BannerRow(strip, 12);
  row->setContentsMargins(16, 10, 16, 10);
  row->set_beside_alignment(Qt::AlignTop);
  row->set_mark(new SymbolImage(QStringLiteral("sparkles"), palette_role(QPalette::Highlight), 16, strip));
  auto* words = new QVBoxLayout;
  words->setSpacing(2);
  headline_ = new QLabel(strip);
  headline_->setObjectName(QStringLiteral("nudgeHeadline"));
  headline_->setTextFormat(Qt::PlainText);
  words->addWidget(headline_);
  auto* more = new QLabel(tr("Veltrix saves every scan. One click lets an assistant on this computer read them and "
                             "answer questions about your fixtures."),
                          strip);
  more->setObjectName(QStringLiteral("nudgeText"));
  more->setTextFormat(Qt::PlainText);
  more->setWordWrap(true);
  scale_font(more, ScaledFont{TextStyle::Caption});
  use_secondary_text(more);
  words->addWidget(more);
  row->set_text(words, headline_);
  auto* set_up = new QPushButton(tr("Set Up…"), strip);
  set_up->setObjectName(QStringLiteral("nudgeSetUp"));
  row->add_button(set_up);
  auto* not_now = new QPushButton(tr("Not Now"), strip);
  not_now->setObjectName(QStringLiteral("nudgeNotNow"));
  not_now->setFlat(true);
  use_secondary_text(not_now);
  row->add_button(not_now);

  // The callback is moved into the handler, which keeps it for later clicks; the constructor's
  // parameter must not be used after this. The tab is picked before the callback runs, and only if
  // another one is current.
  connect(set_up, &QPushButton::clicked, this, [this, open_settings = std::move(open_settings)] {
    connections_.answer_nudge();
    if (facts_.settings_tab() != appmodel::SettingsTab::Assistant)
      actions_.pick_settings_tab(appmodel::SettingsTab::Assistant);
    // Calling an empty std::function throws, so a banner made without a callback stops at picking
    // the tab.
    if (open_settings) open_settings();
  });
  connect(not_now, &QPushButton::clicked, this, [this] { connections_.answer_nudge(); });
  using C = appmodel::AssistantConnections;
  connect(&connections_, &C::statuses_changed, this, &AssistantNudgeBanner::refresh);
  connect(&connections_, &C::show_nudge_changed, this, &AssistantNudgeBanner::refresh);
  // Sets the first headline and visibility without waiting for a signal. The banner needs a parent
  // here: without one, setVisible(true) would open it as a window of its own.
  refresh();
}

// Visibility is set from the model each time, so a show() or hide() from elsewhere lasts only
// until the next signal.
void AssistantNudgeBanner::refresh() {
  headline_->setText(nudge_headline(connections_.statuses()));
  setVisible(connections_.show_nudge());
}

}  // namespace veltrix::ui
