// AssistantSettingsView: the AI Assistant tab.

#include "veltrix/ui/assistant/assistant_settings_view.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/ui/assistant/advanced_assistant_access.hpp"
#include "veltrix/ui/assistant/assistant_row.hpp"
#include "veltrix/ui/assistant/first_question_hint.hpp"
#include "veltrix/ui/assistant/snippet_sheet.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// Lists the assistant applications with their state and actions, and brings up the sheets and
// alerts that the models ask for. While the tab is shown, a timer has the connections object look
// at the assistants again at this interval. Its signals then lead to refresh_list() and
// refresh_hint(), which rebuild their parts, and to present(), which opens one dialog at a time.
// Closing a dialog clears the request behind it and calls present() again for the next. Without an
// assistant server the tab holds a single explanation and none of this is set up.
constexpr std::chrono::seconds kRefreshEvery{2};

}  // namespace

AssistantSettingsView::AssistantSettingsView(appmodel::AgentModel& agent, appmodel::AssistantModel& assistants,
                                             std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent),
      agent_(agent),
      assistants_(assistants),
      connections_(appmodel::assistant_connections(assistants)) {
  setObjectName(QStringLiteral("assistantSettings"));
  // 520 wide beside the 13-pixel body, as much wider as the text (its size
  // and the desktop's font): the tab's rows and buttons keep their room.
  fix_scaled_width(this, 520);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  // Returns before the list, the error label and the connections below are made. The refresh
  // methods are reached only through those connections or from the end of this constructor, so
  // they need no test of their own; rows() and showEvent() can be called anyway and do test.
  if (!connections_.server()) {
    auto* none = new QLabel(tr("This build of Veltrix has no assistant server. Put veltrix-mcp beside the veltrix "
                               "program, or name it in VELTRIX_MCP_BIN."),
                            this);
    none->setObjectName(QStringLiteral("noAssistantServer"));
    none->setWordWrap(true);
    use_secondary_text(none);
    column->addWidget(none);
    column->addStretch(1);
    return;
  }

  auto* intro_row = new QHBoxLayout;
  auto* intro = new QLabel(tr("Let an assistant read the scans Veltrix saves, so you can ask it what is wrong with a "
                              "fixture. Nothing leaves this computer until you ask a question in the assistant."),
                           this);
  intro->setObjectName(QStringLiteral("assistantIntro"));
  intro->setWordWrap(true);
  intro->setTextFormat(Qt::PlainText);
  scale_font(intro, ScaledFont{TextStyle::Callout});
  use_secondary_text(intro);
  intro_row->addWidget(intro, 1, Qt::AlignTop);
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("assistantHelp"));
  help->setProperty("symbol", QStringLiteral("questionmark.circle"));
  help->setIcon(symbol_icon(QStringLiteral("questionmark.circle"), palette().color(QPalette::WindowText)));
  scale_icon(help, 16);  // as much larger as the text
  help->setAutoRaise(true);
  help->setToolTip(tr("Help"));
  // The handler keeps its own copy of the callback, which may be empty.
  connect(help, &QToolButton::clicked, this, [open_help] {
    if (open_help) open_help(QStringLiteral("assistants"));
  });
  intro_row->addWidget(help, 0, Qt::AlignTop);
  column->addLayout(intro_row);

  status_error_ = new QLabel(this);
  status_error_->setObjectName(QStringLiteral("statusError"));
  status_error_->setWordWrap(true);
  status_error_->setTextFormat(Qt::PlainText);
  QPalette fault = status_error_->palette();
  fault.setColor(QPalette::WindowText, severity_colour(SeverityColour::Fault));
  status_error_->setPalette(fault);
  column->addWidget(status_error_);

  list_ = new QWidget(this);
  list_->setObjectName(QStringLiteral("assistantList"));
  list_->setAttribute(Qt::WA_StyledBackground);
  // The selector names the list itself, so the border and background are not repeated on the rows
  // and labels inside it.
  list_->setStyleSheet(QStringLiteral("QWidget#assistantList { background: palette(base); border: 1px solid "
                                      "palette(mid); border-radius: 8px; }"));
  list_rows_ = new QVBoxLayout(list_);
  list_rows_->setContentsMargins(0, 0, 0, 0);
  list_rows_->setSpacing(0);
  column->addWidget(list_);

  // Holds the place between the list and the advanced section, so a hint made later does not land
  // at the end of the column.
  hint_place_ = new QVBoxLayout;
  hint_place_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(hint_place_);
  column->addWidget(new AdvancedAssistantAccess(agent_, assistants_, this));
  column->addStretch(1);

  // Only sets the interval; showEvent() starts the timer and hideEvent() stops it, so nothing is
  // polled while the tab is hidden.
  refresh_timer_.setInterval(kRefreshEvery);
  connect(&refresh_timer_, &QTimer::timeout, this, [this] { connections_.refresh(); });
  using C = appmodel::AssistantConnections;
  connect(&connections_, &C::statuses_changed, this, &AssistantSettingsView::refresh_list);
  connect(&connections_, &C::status_error_changed, this, &AssistantSettingsView::refresh_list);
  // The hint depends on the statuses too, as it takes the assistant's name from one.
  connect(&connections_, &C::statuses_changed, this, &AssistantSettingsView::refresh_hint);
  connect(&connections_, &C::just_connected_changed, this, &AssistantSettingsView::refresh_hint);
  connect(&connections_, &C::snippet_changed, this, &AssistantSettingsView::present);
  connect(&connections_, &C::manual_disconnect_changed, this, &AssistantSettingsView::present);
  connect(&assistants_, &appmodel::AssistantModel::error_message_changed, this,
          &AssistantSettingsView::present);
  // Fills the list and hint from what is known already. Dialogs wait for showEvent(), as present()
  // does nothing before the tab is visible.
  refresh_list();
  refresh_hint();
}

// Finds the rows by type among the list's direct children, which leaves out the dividers. Empty
// when the tab was built without a server.
QList<QWidget*> AssistantSettingsView::rows() const {
  QList<QWidget*> found;
  if (list_)
    for (auto* row : list_->findChildren<AssistantRow*>(QString(), Qt::FindDirectChildrenOnly)) found << row;
  return found;
}

SnippetSheet* AssistantSettingsView::snippet_sheet() const { return snippet_sheet_; }

QMessageBox* AssistantSettingsView::alert() const { return alert_; }

QSize AssistantSettingsView::sizeHint() const {
  // The tab's width is fixed, so its height is the lines its texts take at
  // that width (a wrapping label's own hint guesses another width, shorter).
  const int width = minimumWidth();
  // The layout is set before the constructor's early return, so this also holds for the tab
  // without a server.
  return {width, layout()->totalHeightForWidth(width)};
}

// Refreshes at once, as the timer's first tick comes only after a full interval. Calling present()
// picks up requests made while the tab was hidden, which it had turned down.
void AssistantSettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!connections_.server()) return;
  connections_.refresh();
  refresh_timer_.start();
  present();
}

void AssistantSettingsView::hideEvent(QHideEvent* event) {
  refresh_timer_.stop();
  QWidget::hideEvent(event);
}

void AssistantSettingsView::refresh_list() {
  const auto& failure = connections_.status_error();
  status_error_->setVisible(failure.has_value());
  status_error_->setText(failure ? QString::fromStdString(*failure) : QString());
  // The rows are made anew: each is drawn from one status.
  // A row may be the one whose button is being answered: it goes once that is over.
  while (QLayoutItem* item = list_rows_->takeAt(0)) {
    // Dividers are taken out along with the rows, as both were added as widgets.
    if (QWidget* gone = item->widget()) {
      gone->hide();
      // Without a parent the old row is no longer found by rows(), though it lives on until the
      // event loop deletes it.
      gone->setParent(nullptr);
      gone->deleteLater();
    }
    // After takeAt() the layout item belongs to the caller; deleting it does not delete its
    // widget.
    delete item;
  }
  const std::vector<assistants::Status> shown = connections_.shown();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Puts a divider before every row but the first: three statuses give three rows and two
    // dividers.
    if (i > 0) list_rows_->addWidget(divider(list_));
    list_rows_->addWidget(new AssistantRow(connections_, shown[i], list_));
  }
  // With no rows the frame would remain as an empty bordered box.
  list_->setVisible(!shown.empty());
}

// Starts from no hint each time, so an early return leaves the place empty. If an assistant has
// just connected but has no status yet, none is shown until statuses_changed calls this again.
void AssistantSettingsView::refresh_hint() {
  delete hint_;
  hint_ = nullptr;
  const auto kind = connections_.just_connected();
  if (!kind) return;
  const auto status = connections_.status_of(*kind);
  if (!status) return;
  hint_ = new FirstQuestionHint(QString::fromStdString(status->name), *kind, this);
  hint_place_->addWidget(hint_);
}

// One sheet or alert at a time, from the members that ask for one: the
// snippet, then the manual disconnect, then the error. Each clears its
// member when it closes, which presents the next.
void AssistantSettingsView::present() {
  // Giving up here loses nothing: the request stays in its model, and either showEvent() or the
  // open dialog's finished handler calls again.
  if (!isVisible() || snippet_sheet_ || alert_) return;
  if (const auto& snippet = connections_.snippet()) {
    snippet_sheet_ = new SnippetSheet(QString::fromStdString(*snippet), window());
    snippet_sheet_->setAttribute(Qt::WA_DeleteOnClose);
    // The pointer is cleared first, because present() gives up while it is set and the sheet is
    // about to delete itself. The queued call runs from the event loop, after this handler has
    // returned. With a snippet and an error both waiting, closing the sheet clears the snippet,
    // and the next present() opens the error.
    connect(snippet_sheet_, &QDialog::finished, this, [this] {
      snippet_sheet_ = nullptr;
      connections_.close_snippet();
      QTimer::singleShot(0, this, &AssistantSettingsView::present);
    });
    snippet_sheet_->open();
    return;
  }
  // Shared by both alerts, which differ in text and in the request they clear. The clearing
  // function is copied into the finished handler, as open() returns while the alert is still
  // showing.
  const auto alert = [this](const QString& title, const QString& text, std::function<void()> clear) {
    alert_ = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, window());
    alert_->setObjectName(QStringLiteral("assistantAlert"));
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    alert_->addButton(tr("OK"), QMessageBox::RejectRole);
    add_close_keys(alert_, EscapeCloses::No);  // Escape and Ctrl+W are its OK, which gets its access key
    connect(alert_, &QDialog::finished, this, [this, clear] {
      alert_ = nullptr;
      clear();
      QTimer::singleShot(0, this, &AssistantSettingsView::present);
    });
    alert_->open();
  };
  // At most one alert opens per call, so an error waits until the disconnect notice has been
  // dismissed.
  if (connections_.manual_disconnect()) {
    alert(tr("Disconnect in the assistant"),
          tr("Veltrix was added to Claude Desktop as an extension, which only Claude Desktop can remove: open its "
             "Settings, choose Extensions, and remove Veltrix there."),
          [this] { connections_.dismiss_manual_disconnect(); });
  } else if (const auto& message = assistants_.error_message()) {
    alert(QStringLiteral("Veltrix"), QString::fromStdString(*message),
          [this] { assistants_.dismiss_error(); });
  }
}

}  // namespace veltrix::ui
