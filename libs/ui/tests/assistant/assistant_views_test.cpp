// The assistant views offscreen: each row's words and buttons per status,
// the busy row, the first-question hint, the refresh while the tab shows,
// the snippet sheet and the alerts, the remote-access section (its
// disclosure, the running server's address and password, the concealed
// copy), the nudge banner, and the whole tab in Settings at the largest
// text size (no text over another, none cut).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "assistant/fake_registration.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "../toolbox/question_keys.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/assistant/advanced_assistant_access.hpp"
#include "veltrix/ui/assistant/assistant_nudge_banner.hpp"
#include "veltrix/ui/assistant/assistant_password.hpp"
#include "veltrix/ui/assistant/assistant_row.hpp"
#include "veltrix/ui/assistant/assistant_settings_view.hpp"
#include "veltrix/ui/assistant/first_question_hint.hpp"
#include "veltrix/ui/assistant/snippet_sheet.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/ui/shell/settings_window.hpp"
#include "veltrix/ui/toolbox/script_environment.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace assistant_views_test {

using appmodel::assistant_entry;
using appmodel::FakeRegistration;
using assistants::Assistant;
namespace step = assistants::step;

// Returns the text of the first QLabel of that object name at any depth, hidden or not. A missing
// label gives "<no serverError>" or the like instead of a null dereference, so a failed EXPECT_EQ
// names the label that was not there.
QString text_of(QWidget& in, const char* name) {
  auto* label = in.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// GoogleTest builds a new fixture for each test, so recorded calls start from index 0 every time.
// The member order is needed: the model is built from the services, and the last initializer uses
// both the fake and the model.
class AssistantViewsTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  FakeRegistration fake;
  appmodel::AssistantConnections& connections = fake.install(model.assistants());
};

TEST_F(AssistantViewsTest, EachRowSaysWhatItDoesAndOffersItsButtons) {
  struct Case {
    assistants::Status status;
    QString state;
    QStringList buttons;
  };
  // The entry's flags are, in order, installed, connected and connected to another copy. The text
  // depends on both flags and assistant: a connected Claude Desktop mentions its extension, a
  // connected Cursor does not. Buttons are compared as an ordered list, so "update" has to come
  // before "disconnect".
  const std::vector<Case> cases = {
      {assistant_entry(Assistant::Other, true, true),
       "A configuration snippet to paste, for an assistant not listed here.", {"showConfiguration"}},
      {assistant_entry(Assistant::ClaudeDesktop, true, true, true), "Connected to another copy of Veltrix.",
       {"update", "disconnect"}},
      {assistant_entry(Assistant::ClaudeDesktop, true, true), "Connected. The Veltrix extension is installed.",
       {"disconnect"}},
      {assistant_entry(Assistant::Cursor, true, true), "Connected.", {"disconnect"}},
      {assistant_entry(Assistant::ClaudeCode, true, std::nullopt), "Adds Veltrix to your Claude Code settings.",
       {"connect"}},
      {assistant_entry(Assistant::Vscode, true),
       "Opens Visual Studio Code to add Veltrix; it will ask you to confirm.", {"connect"}},
      {assistant_entry(Assistant::ClaudeDesktop, true),
       "Installs the Veltrix extension; Claude Desktop will ask you to confirm.", {"connect"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state.toStdString());
    // The row is built straight from a status, with no view or listing behind it, so these checks
    // do not depend on a refresh.
    AssistantRow row(connections, c.status);
    EXPECT_EQ(text_of(row, "assistantState"), c.state);
    EXPECT_EQ(row.buttons(), c.buttons);
  }
  AssistantRow stale(connections, assistant_entry(Assistant::Cursor, true, true, true));
  EXPECT_EQ(stale.findChild<QPushButton*>("update")->toolTip(), "Point it at this copy of Veltrix");
}

TEST_F(AssistantViewsTest, TheTabListsInstalledAssistantsAndOnlyTheBusyRowWaits) {
  // Claude Desktop is the one entry not installed and must be left out of the rows. The snippet
  // entry stays and comes last, which fixes the indices used below: 0 is Cursor, 1 is Visual
  // Studio Code, 2 is the other assistant.
  fake.listed = {assistant_entry(Assistant::ClaudeDesktop, false), assistant_entry(Assistant::Cursor, true),
                 assistant_entry(Assistant::Vscode, true), assistant_entry(Assistant::Other, true, std::nullopt)};
  AssistantSettingsView view(model.agent_model(), model.assistants(), {});
  view.show();
  EXPECT_TRUE(view.refresh_timer().isActive());
  FakeRegistration::settle();
  QStringList shown;
  for (QWidget* row : view.rows()) shown << row->objectName();
  EXPECT_EQ(shown, (QStringList{"assistantRow-cursor", "assistantRow-vscode", "assistantRow-other"}));

  // Looks the row up at each use instead of keeping a pointer, so every check reads the widget the
  // view holds at that moment.
  const auto row = [&](int index) { return view.rows().at(index); };
  row(0)->findChild<QPushButton*>("connect")->click();
  row(1)->findChild<QPushButton*>("connect")->click();
  // Both clicks are still unanswered here. The busy row is the one asked last, so Cursor's button
  // is enabled again with its progress bar hidden, while Visual Studio Code's is disabled and
  // waits. The third row was never asked and stays usable.
  EXPECT_TRUE(row(0)->findChild<QPushButton*>("connect")->isEnabled());
  EXPECT_TRUE(row(0)->findChild<QProgressBar*>("rowBusy")->isHidden());
  EXPECT_FALSE(row(1)->findChild<QPushButton*>("connect")->isEnabled());
  EXPECT_FALSE(row(1)->findChild<QProgressBar*>("rowBusy")->isHidden());
  EXPECT_TRUE(row(2)->findChild<QPushButton*>("showConfiguration")->isEnabled());
  // Answers go by call index: 0 is Cursor's click and 1 is Visual Studio Code's. That both can be
  // answered shows the second click did not replace the first request.
  fake.answer(0, step::Manual{});
  fake.answer(1, step::Manual{});

  // A failed status read must add its message without emptying the tab: the three rows from the
  // earlier read have to survive it.
  fake.status_failure = "no home directory";
  connections.refresh();
  FakeRegistration::settle();
  EXPECT_EQ(text_of(view, "statusError"), "no home directory");
  EXPECT_EQ(view.rows().size(), 3) << "the list keeps the last statuses";
  // With the check after show(), this ties the timer to the tab's visibility: hiding the view is
  // enough to stop it, with no need to destroy the view.
  view.hide();
  EXPECT_FALSE(view.refresh_timer().isActive());
}

TEST_F(AssistantViewsTest, TheFirstQuestionHintFollowsTheConnectedAssistant) {
  // Claude Code is the special case, since it is used in a terminal and the text names the command
  // to run. The same function's other wording, "In Cursor, ask", is checked through the view
  // below.
  EXPECT_EQ(first_question_text("Claude Code", Assistant::ClaudeCode),
            "Connected. In a terminal, run `claude` and ask: “What's wrong with the last fixture I scanned?”");
  // The list has Cursor connected before the request is answered, so a status read that follows
  // the answer agrees with it and leaves the hint in place.
  fake.listed = {assistant_entry(Assistant::Cursor, true, true)};
  AssistantSettingsView view(model.agent_model(), model.assistants(), {});
  view.show();
  connections.connect(Assistant::Cursor);
  fake.answer(0, step::Done{});
  // There is no settle() between the answer and this check: the hint has to exist by the time
  // answer() returns.
  ASSERT_NE(view.hint(), nullptr);
  EXPECT_EQ(text_of(*view.hint(), "hintText"),
            "Connected. In Cursor, ask: “What's wrong with the last fixture I scanned?”");
  // The hint needs its assistant in the latest list. Without Cursor it goes, and when Cursor is
  // listed as connected again it returns with no new connect(), so the view derives it from the
  // statuses and does not drop it for good.
  fake.listed = {assistant_entry(Assistant::Vscode, true)};
  connections.refresh();
  FakeRegistration::settle();
  EXPECT_EQ(view.hint(), nullptr) << "no entry of its kind any more";
  fake.listed = {assistant_entry(Assistant::Cursor, true, true)};
  connections.refresh();
  FakeRegistration::settle();
  ASSERT_NE(view.hint(), nullptr);
  connections.disconnect(Assistant::Cursor);
  // Index 1, because the connect was call 0 and the refreshes in between are not counted as calls.
  // The list still has Cursor as connected, so it is the finished disconnect that ends the hint.
  fake.answer(1, step::Done{});
  EXPECT_EQ(view.hint(), nullptr);
}

// The hint and the nudge, made in the light look and shown while the desktop
// goes dark and light again: their grounds and symbols take on each look
// (a style sheet's ground and a symbol drawn once had kept the light's).
TEST_F(AssistantViewsTest, TheHintAndTheNudgeFollowALookTakenOnWhileShown) {
  using marks_in_look::InLook;
  // Has to live as long as the test. As the first local it is destroyed last, after the list of
  // views.
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  // The nudge shows only when the model's flag is set, so the statuses and the flag are put in
  // place before the factory below builds the banner.
  appmodel::TestAccess::set_statuses(connections, {assistant_entry(Assistant::ClaudeDesktop, true)});
  appmodel::TestAccess::set_show_nudge(connections, true);
  // Each entry holds a name for the failure message, a factory that makes the view, and the ground
  // and symbol expected of it. The colours are given as palette entries and not as fixed values,
  // so one entry can be judged in both looks.
  const std::vector<marks_in_look::ViewInLook> views = {
      {"first question hint",
       [] {
         auto hint = std::make_unique<FirstQuestionHint>(QStringLiteral("Cursor"), Assistant::Cursor);
         hint->resize(480, 120);
         return hint;
       },
       {{InLook::Part::Ground, QStringLiteral("firstQuestionHint"), PaletteColour(system_green), 0.08},
        {InLook::Part::Symbol, QStringLiteral("checkmark.circle.fill"), severity_mark(SeverityColour::PassMark)}}},
      {"nudge",
       [this] {
         auto nudge = std::make_unique<AssistantNudgeBanner>(model.facts(), model.actions(), [] {});
         nudge->resize(480, 120);
         return nudge;
       },
       {{InLook::Part::Ground, QStringLiteral("assistantNudgeStrip"), palette_role(QPalette::Highlight), 0.08},
        {InLook::Part::Symbol, QStringLiteral("sparkles"), palette_role(QPalette::Highlight)}}},
  };
  // The sequence is light, dark, light. The last step catches a view that takes on the dark look
  // but does not come back from it. Comparing with an empty list makes a failure print what is out
  // of its look.
  EXPECT_EQ(marks_in_look::views_out_of_looks(views, {false, true, false}), std::vector<std::string>{});
}

TEST_F(AssistantViewsTest, TheSnippetSheetAndTheAlertsClearWhatPresentedThem) {
  fake.listed = {assistant_entry(Assistant::Other, true, std::nullopt)};
  AssistantSettingsView view(model.agent_model(), model.assistants(), {});
  view.show();
  // The second round proves that closing the sheet clears the model's snippet as well as the
  // widget, so that the same snippet, asked for again, is presented again.
  for (int round = 0; round < 2; ++round) {
    connections.connect(Assistant::Other);
    // Takes the newest call, so the same line serves both rounds: index 0 in the first and 1 in
    // the second.
    fake.answer(fake.calls.size() - 1, step::Snippet{"{\"mcpServers\": {}}"});
    ASSERT_NE(view.snippet_sheet(), nullptr) << round;
    EXPECT_EQ(view.snippet_sheet()->editor()->toPlainText(), "{\"mcpServers\": {}}");
    view.snippet_sheet()->copy_button()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "{\"mcpServers\": {}}");
    view.snippet_sheet()->done_button()->click();
    FakeRegistration::settle();
    EXPECT_EQ(connections.snippet(), std::nullopt);
    EXPECT_EQ(view.snippet_sheet(), nullptr);
  }

  // Both messages are set before either is dismissed. The alerts are shown one at a time, the
  // manual disconnect first, and the error has to wait without being lost. Dismissing an alert
  // must also clear the model state behind it, or it would be presented again.
  appmodel::TestAccess::set_manual_disconnect(connections, Assistant::ClaudeDesktop);
  appmodel::TestAccess::set_error_message(model.assistants(), "Cursor is not installed on this machine");
  ASSERT_NE(view.alert(), nullptr);
  EXPECT_EQ(view.alert()->windowTitle(), "Disconnect in the assistant");
  view.alert()->reject();
  FakeRegistration::settle();
  EXPECT_EQ(connections.manual_disconnect(), std::nullopt);
  ASSERT_NE(view.alert(), nullptr) << "the error comes next";
  EXPECT_EQ(view.alert()->windowTitle(), "Veltrix");
  EXPECT_EQ(view.alert()->text(), "Cursor is not installed on this machine");
  view.alert()->reject();
  FakeRegistration::settle();
  EXPECT_EQ(model.assistants().error_message(), std::nullopt);
}

// The tab's alerts and the question before a new password are used from the
// keyboard as every window: access keys, Ctrl+W as Escape (so the password
// stays), and Cancel's symbol as much larger as the text.
TEST_F(AssistantViewsTest, ItsAlertsAndQuestionsTakeTheKeysAndTheTextSize) {
  using testing_questions::question_faults;
  AssistantSettingsView view(model.agent_model(), model.assistants(), {});
  // The scale is set before show() and matches the 2.0 passed to question_faults(), which returns
  // an empty string when it finds nothing to report.
  view.setProperty("textScale", 2.0);
  view.show();
  appmodel::TestAccess::set_manual_disconnect(connections, Assistant::ClaudeDesktop);
  ASSERT_NE(view.alert(), nullptr);
  EXPECT_EQ(question_faults(view.alert(), 2.0), "");
  // question_faults() has already sent the closing key, so nothing is dismissed here by hand. The
  // cleared model state is the proof that the key worked.
  FakeRegistration::settle();
  EXPECT_EQ(connections.manual_disconnect(), std::nullopt) << "Ctrl+W did not dismiss it";

  AdvancedAssistantAccess section(model.agent_model(), model.assistants());
  section.setProperty("textScale", 2.0);
  section.show();
  // The remote flag is needed for the button clicked below: the password of a server on loopback
  // has no button for a new one.
  appmodel::TestAccess::set_agent_server_remote(model.agent_model(), true);
  appmodel::TestAccess::set_agent_server_url(model.agent_model(), "http://0.0.0.0:8120/mcp");
  appmodel::TestAccess::set_agent_server_password(model.agent_model(), "remote-secret");
  auto* remote = section.findChild<AssistantPassword*>();
  ASSERT_NE(remote, nullptr);
  ASSERT_NE(remote->new_button(), nullptr);
  remote->new_button()->click();
  auto* ask = section.findChild<QMessageBox*>("newPasswordConfirmation");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(question_faults(ask, 2.0), "");
  FakeRegistration::settle();
  // The question was closed from the keyboard and not confirmed, so the old password has to be
  // still in force.
  EXPECT_EQ(model.agent_model().agent_server_password(), "remote-secret");
}

TEST_F(AssistantViewsTest, WithoutAServerTheTabSaysSoAlone) {
  // Installs the fake again, this time with no server, before the view is built. The view then
  // shows the message alone: no rows, no advanced section, and no refresh timer even though it is
  // visible.
  fake.install(model.assistants(), std::nullopt);
  AssistantSettingsView view(model.agent_model(), model.assistants(), {});
  view.show();
  EXPECT_EQ(text_of(view, "noAssistantServer"),
            "This build of Veltrix has no assistant server. Put veltrix-mcp beside the veltrix program, or name it "
            "in VELTRIX_MCP_BIN.");
  EXPECT_TRUE(view.rows().isEmpty());
  EXPECT_EQ(view.findChild<AdvancedAssistantAccess*>(), nullptr);
  EXPECT_FALSE(view.refresh_timer().isActive());
}

TEST(AdvancedAssistantAccessStart, CollapsedOnlyForZeroOrEmpty) {
  // An unset variable and an empty one are different cases: unset leaves the section expanded,
  // empty collapses it. Any other text than "0", such as "yes", expands it.
  const std::vector<std::pair<std::optional<QString>, bool>> cases = {
      {std::nullopt, true}, {"1", true}, {"yes", true}, {"0", false}, {"", false}};
  for (const auto& [value, expanded] : cases)
    EXPECT_EQ(advanced_starts_expanded(value), expanded) << (value ? value->toStdString() : "unset");
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model(services.services());
  // The script environment outlives this test, so it is put back at the end. The largest-text test
  // asserts that the section is expanded and would fail if "0" were left behind. EXPECT is used in
  // between because an ASSERT that failed would return before the restore.
  use_script_environment({{"VELTRIX_AUTO_ADVANCED", "0"}});
  EXPECT_FALSE(AdvancedAssistantAccess(model.agent_model(), model.assistants()).expanded());
  use_script_environment(process_environment());
}

TEST_F(AssistantViewsTest, TheSectionDescribesTheRunningServerAndCopiesItsPasswordConcealed) {
  AdvancedAssistantAccess section(model.agent_model(), model.assistants());
  EXPECT_EQ(section.findChild<AssistantPassword*>(), nullptr);
  // The section itself is never shown in this test, so isVisible() would be false for every part
  // of it. isHidden() reads the label's own state and still tells the two cases apart.
  EXPECT_TRUE(section.findChild<QLabel*>("serverAddress")->isHidden());
  appmodel::TestAccess::set_agent_server_url(model.agent_model(), "http://127.0.0.1:40111/mcp");
  appmodel::TestAccess::set_agent_server_password(model.agent_model(), "loop-secret");
  EXPECT_EQ(text_of(section, "serverAddress"), "Serving at http://127.0.0.1:40111/mcp");
  // The toggle is for the next start; the running server is still on loopback.
  section.allow_remote()->setChecked(true);
  // The check box stores the setting at once, but the section goes on describing the server that
  // is running: the password is still "runPassword" and has no button to replace it.
  EXPECT_EQ(services.settings->flag("allowRemoteAssistants"), true);
  auto* run = section.findChild<AssistantPassword*>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->objectName(), "runPassword");
  EXPECT_EQ(run->new_button(), nullptr);
  EXPECT_EQ(text_of(*run, "passwordText"), "Password: loop-secret");

  appmodel::TestAccess::set_agent_server_remote(model.agent_model(), true);
  appmodel::TestAccess::set_agent_server_url(model.agent_model(), "http://0.0.0.0:8120/mcp");
  appmodel::TestAccess::set_agent_server_password(model.agent_model(), "remote-secret");
  EXPECT_EQ(text_of(section, "serverAddress"), "On another computer, point the assistant at http://0.0.0.0:8120/mcp");
  // Searched for again, because the loopback password part has given way to one with another
  // object name. The earlier pointer is not used after this point.
  auto* remote = section.findChild<AssistantPassword*>();
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->objectName(), "remotePassword");
  ASSERT_NE(remote->new_button(), nullptr);
  remote->copy_button()->click();
  // The clipboard owns this object, so it is read before anything else is copied. Besides the
  // plain text it carries two markers for clipboard managers: the nspasteboard type counts by its
  // presence and has empty data, while KDE's hint has to hold the word "secret".
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), "remote-secret");
  EXPECT_TRUE(copied->hasFormat("org.nspasteboard.ConcealedType"));
  EXPECT_TRUE(copied->data("org.nspasteboard.ConcealedType").isEmpty());
  EXPECT_EQ(copied->data("x-kde-passwordManagerHint"), "secret");
  // Confirming a new password with no line hosting a server does nothing.
  remote->new_button()->click();
  auto* ask = section.findChild<QMessageBox*>("newPasswordConfirmation");
  ASSERT_NE(ask, nullptr);
  // This time the question is accepted, unlike the keyboard test where it is dismissed. The
  // password must stay the same and no error may be raised.
  ask->findChild<QPushButton*>("confirmNewPassword")->click();
  FakeRegistration::settle();
  EXPECT_EQ(model.agent_model().agent_server_password(), "remote-secret");
  EXPECT_EQ(model.assistants().error_message(), std::nullopt);

  appmodel::TestAccess::set_server_error(model.assistants(), "port 8120 is in use");
  EXPECT_EQ(text_of(section, "serverError"),
            "The bench's server did not start: port 8120 is in use Saved scans can still be read; scanning from an "
            "assistant cannot.");
}

TEST_F(AssistantViewsTest, TheNudgeNamesTheOneInstalledAssistantAndBothAnswersEndIt) {
  // The snippet entry does not count as an installed assistant. One real assistant beside it is
  // named in the headline, while two, or none at all, give the general wording.
  const std::vector<std::pair<std::vector<assistants::Status>, QString>> headlines = {
      {{assistant_entry(Assistant::ClaudeDesktop, true), assistant_entry(Assistant::Other, true, std::nullopt)},
       "Want to ask Claude Desktop about this fixture?"},
      {{assistant_entry(Assistant::Cursor, true), assistant_entry(Assistant::Vscode, true)},
       "Want to ask an AI assistant about this fixture?"},
      {{assistant_entry(Assistant::Other, true, std::nullopt)}, "Want to ask an AI assistant about this fixture?"},
  };
  for (const auto& [statuses, headline] : headlines) EXPECT_EQ(nudge_headline(statuses), headline);

  int opened = 0;
  AssistantNudgeBanner banner(model.facts(), model.actions(), [&] { ++opened; });
  EXPECT_TRUE(banner.isHidden());
  // The statuses alone do not bring the banner up, the flag does. They are set first so the
  // headline already has its one assistant when the banner appears.
  appmodel::TestAccess::set_statuses(connections, headlines[0].first);
  appmodel::TestAccess::set_show_nudge(connections, true);
  EXPECT_FALSE(banner.isHidden());
  EXPECT_EQ(banner.headline()->text(), "Want to ask Claude Desktop about this fixture?");
  banner.findChild<QPushButton*>("nudgeNotNow")->click();
  EXPECT_TRUE(banner.isHidden());
  // "Not now" is stored as an answer in the settings, and the callback that opens Settings must
  // not run.
  EXPECT_EQ(services.settings->flag(appmodel::setting_keys::kAssistantNudgeAnswered), true);
  EXPECT_EQ(opened, 0);

  // The flag is forced on again so that the second answer can be tried on the same banner. Setting
  // up selects the assistant tab in the model, runs the callback exactly once and hides the banner
  // too.
  appmodel::TestAccess::set_show_nudge(connections, true);
  banner.findChild<QPushButton*>("nudgeSetUp")->click();
  EXPECT_EQ(model.settings_tab(), appmodel::SettingsTab::Assistant);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(banner.isHidden());
}

// What of `widget` is cut: a wrapping text or choice shorter than its lines
// at its width, a one-line text narrower than its words, or a part past the
// edge of the page.
QString cut_of(QWidget* widget, QWidget* page) {
  const QRect inside(widget->mapTo(page, QPoint(0, 0)), widget->size());
  if (!page->rect().contains(inside)) return QStringLiteral("past the page's edge");
  // Wrapping text is judged by height alone, at the width it really got: a label 40 high whose
  // lines need 60 gives "40 high of 60". It returns here because the minimum size hint below is
  // not taken at that width.
  if (widget->hasHeightForWidth()) {
    const int needs = widget->heightForWidth(widget->width());
    return widget->height() < needs
               ? QStringLiteral("%1 high of %2").arg(widget->height()).arg(needs)
               : QString();
  }
  if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) {
    const QSize needs = widget->minimumSizeHint();
    if (widget->width() < needs.width() || widget->height() < needs.height())
      return QStringLiteral("%1×%2 of %3×%4")
          .arg(widget->width())
          .arg(widget->height())
          .arg(needs.width())
          .arg(needs.height());
  }
  return {};
}

// At the largest text size, on a laptop's screen, the AI Assistant tab of
// Settings gives each text the lines it needs: none of its shown texts and
// controls is drawn over another (the Advanced disclosure and the remote
// check box with its explanation above all) and none is cut.
TEST_F(AssistantViewsTest, AtTheLargestTextSizeTheTabsTextsNeitherOverlapNorCut) {
  // Must exist before the window is made and last until the checks are done, since the window is
  // fitted to this room: 1366 wide, from y 32 down to 767.
  const ScreenRoomForTests room(QRect(0, 32, 1366, 736));
  services.settings->set("textScale", 2.0);
  TextSizeRoot root(model.facts());
  fake.listed = {assistant_entry(Assistant::Cursor, true), assistant_entry(Assistant::Vscode, true),
                 assistant_entry(Assistant::Other, true, std::nullopt)};
  appmodel::TestAccess::set_agent_server_url(model.agent_model(), "http://127.0.0.1:40111/mcp");
  appmodel::TestAccess::set_agent_server_password(model.agent_model(), "loop-secret");
  // Chosen before the window is built, so it opens on this tab. A page that is not the current one
  // would not have been laid out for showing, which is why the current widget is asserted below.
  appmodel::TestAccess::set_settings_tab(model, appmodel::SettingsTab::Assistant);
  AssistantSettingsView* page = nullptr;
  // The window builds its pages through these factories while it is constructed. The second one
  // also keeps the page's pointer, so the test can measure the very widget in the window.
  SettingsWindow window(GeneralSettingsView::Models::of(model), nullptr,
                        {{},
                         [&] {
                           return page = new AssistantSettingsView(model.agent_model(),
                                                                   model.assistants(), {});
                         },
                         {}});
  ASSERT_NE(page, nullptr);
  window.show();
  // The rows have to arrive and the layouts settle before anything is measured. Sizes read earlier
  // would not be those the user sees.
  FakeRegistration::settle();
  QCoreApplication::processEvents();
  ASSERT_EQ(window.tabs()->currentWidget(), page);
  auto* section = page->findChild<AdvancedAssistantAccess*>();
  ASSERT_NE(section, nullptr);
  // A collapsed section would hide its check box and explanation, and the measurements below would
  // pass without having looked at them.
  ASSERT_TRUE(section->expanded());

  std::vector<QWidget*> shown;
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    // Asks whether the widget would show with the page, which leaves out the parts hidden on
    // purpose. Their geometry may be stale and would give false overlaps.
    if (!widget->isVisibleTo(page)) continue;
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
      shown.push_back(widget);
  }
  // Keeps the loops below from passing on an empty or nearly empty list.
  ASSERT_GE(shown.size(), 6u);
  const auto name = [](QWidget* widget) {
    const QString text = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                         : qobject_cast<QAbstractButton*>(widget)
                             ? qobject_cast<QAbstractButton*>(widget)->text()
                             : QString();
    return (widget->objectName() + QStringLiteral(" \"") + text.left(30) + QStringLiteral("\""))
        .toStdString();
  };
  for (QWidget* widget : shown) EXPECT_EQ(cut_of(widget, page).toStdString(), "") << name(widget);
  // Starting at a + 1 compares each pair once and no widget with itself: 6 widgets make 15
  // comparisons.
  for (std::size_t a = 0; a < shown.size(); ++a)
    for (std::size_t b = a + 1; b < shown.size(); ++b) {
      // A child lies within its parent by design, so such a pair is no overlap.
      if (shown[a]->isAncestorOf(shown[b]) || shown[b]->isAncestorOf(shown[a])) continue;
      // Both rectangles are mapped to the page because the widgets may have different parents.
      // Touching is allowed: with one text on rows 0 to 19, another may start at 20, but at 19 it
      // intersects.
      const QRect one(shown[a]->mapTo(page, QPoint(0, 0)), shown[a]->size());
      const QRect other(shown[b]->mapTo(page, QPoint(0, 0)), shown[b]->size());
      EXPECT_FALSE(one.intersects(other)) << name(shown[a]) << " over " << name(shown[b]);
    }
  // Every row's name and buttons at the text size, "Other assistant" and
  // its Show Configuration… too (they had stayed at the desktop's size).
  const int body = QFontInfo(ScaledFont{TextStyle::Body}.font(2.0)).pixelSize();
  ASSERT_EQ(page->rows().size(), 3);
  for (QWidget* row : page->rows()) {
    auto* row_name = row->findChild<QLabel*>(QStringLiteral("assistantName"));
    ASSERT_NE(row_name, nullptr);
    EXPECT_EQ(QFontInfo(row_name->font()).pixelSize(), body) << row_name->text().toStdString();
    for (QPushButton* button : row->findChildren<QPushButton*>())
      EXPECT_EQ(QFontInfo(button->font()).pixelSize(), body) << button->text().toStdString();
  }
  auto* disclosure = section->findChild<QAbstractButton*>("advancedDisclosure");
  ASSERT_NE(disclosure, nullptr);
  // Compares the first row below the disclosure with the check box's top, both in page
  // coordinates. A disclosure at y 100 that is 30 high gives 130, so a check box at 130 passes and
  // one at 129 fails.
  EXPECT_LE(disclosure->mapTo(page, QPoint(0, disclosure->height())).y(),
            section->allow_remote()->mapTo(page, QPoint(0, 0)).y())
      << "the Advanced disclosure is not above its check box";
}

}  // namespace assistant_views_test
}  // namespace veltrix::ui
