// The About panel's words and window, and what an update check's outcome
// tells the technician: a newer release offered with its page, the current
// one or a failure only when asked for.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "model_fixture.hpp"
#include "updater_options.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/update/app_version.hpp"
#include "veltrix/ui/shell/about_panel.hpp"
#include "veltrix/ui/shell/update_offer.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/toolbox/access_keys.hpp"

namespace veltrix::ui {
namespace about_and_updates_test {

using Outcome = appmodel::AppUpdater::Outcome;

TEST(AboutPanelText, CreditsAndVersion) {
  // Adjacent literals join into one string, so the whole text is compared, blank lines included: a
  // changed word or line break in the credits fails here.
  EXPECT_EQ(about_credits(QStringLiteral("0.14.0"), QStringLiteral("reports@example.org")),
            QStringLiteral("DMX/RDM fixture diagnostics for the repair bench.\nCore 0.14.0\n\n"
                           "Problems and security reports: reports@example.org\n\n"
                           "Art-Net™ Designed by and Copyright Artistic Licence Holdings Ltd"));
  EXPECT_EQ(about_version({"1.4.0", "212"}), QStringLiteral("Version 1.4.0 (212)"));
  // A build of "?" goes between the brackets as it stands, just as "212" does.
  EXPECT_EQ(about_version({"2.0", "?"}), QStringLiteral("Version 2.0 (?)"));
  // This program's own build is numbered: its About never reads "(?)".
  const appmodel::AppVersion own = appmodel::app_version();
  EXPECT_FALSE(about_version(own).contains(QStringLiteral("(?)"))) << about_version(own).toStdString();
  // The check above looks only for the text "(?)", so an empty build has to be ruled out on its
  // own.
  EXPECT_FALSE(own.build.empty());
}

TEST(AboutPanelWindow, ShowsOnceWithTheEnginesWords) {
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  QWidget host;
  // The panel is handed the model's version and address as plain strings; the credits label is
  // later compared with the same two model values.
  AboutPanel about(QString::fromStdString(model.core_version()), QString::fromStdString(model.report_address()),
                   {"2.0", "?"}, &host);
  about.show();
  QDialog* panel = about.dialog();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("About Veltrix"));
  // The labels are found by object name, so "aboutVersion" and "aboutCredits" here must stay in
  // step with the names the panel sets.
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("Version 2.0 (?)"));
  const QString credits = panel->findChild<QLabel*>(QStringLiteral("aboutCredits"))->text();
  EXPECT_TRUE(credits.contains(QStringLiteral("Core ") + QString::fromStdString(model.core_version())));
  EXPECT_TRUE(credits.contains(QString::fromStdString(model.report_address())));
  // A second show() while the panel is open must reuse it: the same pointer comes back, not a
  // second dialog.
  about.show();
  EXPECT_EQ(about.dialog(), panel) << "the open panel comes forward";
}

TEST(UpdateMessages, SayWhatTheCheckFound) {
  const session::AppRelease newer{"0.2.0", "9", "https://example.org/get"};
  const appmodel::AppVersion ours{"0.1.0", "5"};
  // The second argument says whether the technician asked for the check. A newer release yields a
  // message even when it is false.
  const auto offer = update_message(Outcome::Newer, false, newer, {}, ours);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->title, QStringLiteral("Veltrix 0.2.0 is available"));
  EXPECT_EQ(offer->page, QStringLiteral("https://example.org/get"));
  EXPECT_TRUE(offer->text.contains(QStringLiteral("0.1.0 (5)"))) << offer->text.toStdString();
  EXPECT_TRUE(offer->text.contains(QStringLiteral("0.2.0 (9)")));

  // The same arguments with true, further down, do give a message: for Current and Failed the flag
  // alone decides between a message and nullopt.
  EXPECT_EQ(update_message(Outcome::Current, false, newer, {}, ours), std::nullopt) << "a daily check keeps quiet";
  EXPECT_EQ(update_message(Outcome::Failed, false, std::nullopt, "gone", ours), std::nullopt);
  const auto current = update_message(Outcome::Current, true, newer, {}, ours);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->title, QStringLiteral("Veltrix is up to date"));
  EXPECT_EQ(current->page, std::nullopt);
  // The error text becomes the message's text word for word, under a fixed title.
  const auto failed = update_message(Outcome::Failed, true, std::nullopt, "the update feed at x could not be fetched: y",
                                     ours);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->title, QStringLiteral("Couldn't check for updates"));
  EXPECT_EQ(failed->text, QStringLiteral("the update feed at x could not be fetched: y"));
}

TEST(UpdateOfferDialog, OpensTheDownloadPage) {
  appmodel::ModelServicesForTest services;
  services.settings->set(appmodel::setting_keys::kAppFeedUrl, "https://updates.example.org/release.json");
  appmodel::AppUpdater updater(services.settings, services.clock,
                               [](const std::string&) {
                                 // The future is ready at once and the fetcher ignores the address
                                 // it is given, so the test needs no network. 9.0 against the
                                 // running 0.1.0 counts as newer.
                                 return QtFuture::makeReadyFuture(appmodel::AppUpdater::Answer{
                                     session::AppRelease{"9.0", "1", "https://example.org/get"}, {}});
                               },
                               of_version({"0.1.0", "5"}));
  QWidget host;
  // The offer exists before the check starts, so it is there when the outcome arrives. Declared
  // last, it is also destroyed before the host and the updater it was given.
  UpdateOffer offer(updater, *services.platform, &host);
  updater.check_now();
  ASSERT_NE(offer.dialog(), nullptr);
  EXPECT_FALSE(offer.dialog()->isModal());
  offer.dialog()->findChild<QPushButton*>(QStringLiteral("openDownloadPage"))->click();
  // The size is asserted first because the next line indexes the list; it also shows that one
  // click opens one page.
  ASSERT_EQ(services.platform->opened.size(), 1u);
  EXPECT_EQ(services.platform->opened[0], QUrl(QStringLiteral("https://example.org/get")));
}

// Whatever the check says, its box is used from the keyboard as every other
// window: each button has an access key and words alone (no symbol that
// stays small beside a larger text), it is wide enough for its title in the
// window's frame, and it closes on Escape and on Ctrl+W.
TEST(UpdateOfferDialog, EveryAnswerTakesTheKeysOfEveryWindow) {
  using veltrix::testing::wait_until;
  using namespace std::chrono_literals;
  struct Row {
    const char* what;
    appmodel::AppUpdater::Answer answer;
  };
  // One row for each outcome against the running 0.1.0 (5): 9.0 is newer, 0.1.0 (5) is current,
  // and no release with an error text is a failure.
  const Row rows[] = {
      {"a newer release", {session::AppRelease{"9.0", "1", "https://example.org/get"}, {}}},
      {"the same release", {session::AppRelease{"0.1.0", "5", "https://example.org/get"}, {}}},
      {"a failed fetch", {std::nullopt, "the update feed at x could not be fetched: y"}},
  };
  // Three answers by two keys make six passes. Each builds its own services, updater and box,
  // since a pass ends by closing the box.
  for (const Row& row : rows)
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
      SCOPED_TRACE(std::string(row.what) + ", closed by " + key.toString().toStdString());
      appmodel::ModelServicesForTest services;
      services.settings->set(appmodel::setting_keys::kAppFeedUrl, "https://updates.example.org/release.json");
      appmodel::AppUpdater updater(
          services.settings, services.clock,
          [answer = row.answer](const std::string&) { return QtFuture::makeReadyFuture(answer); },
          of_version({"0.1.0", "5"}));
      QWidget host;
      host.show();
      UpdateOffer offer(updater, *services.platform, &host);
      // A check started this way counts as asked for, so the current and failed rows bring up a
      // box too.
      updater.check_now();
      // A QPointer turns null when its box is deleted, so the last check can tell a closed box
      // whether it was hidden or destroyed.
      const QPointer<QMessageBox> box = offer.dialog();
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(wait_until([&] { return box->isVisible(); }, 2s));
      // Hidden buttons are skipped. The condition is polled, so access keys set shortly after the
      // box appears still count.
      const auto keyed = [&] {
        for (QAbstractButton* button : box->buttons())
          if (button->isVisible() && access_key_of(button->text()).isNull()) return false;
        return true;
      };
      EXPECT_TRUE(wait_until(keyed, 2s)) << "a button has no access key";
      // Its title whole in the window's frame, beside the frame's symbol and
      // buttons (about a line high each; the failure's box had been 237 wide).
      QFont bold = box->font();
      bold.setBold(true);
      const QFontMetrics title(bold);
      // The allowance grows with the font: a title 200 px wide and 20 px high needs a box of at
      // least 200 + 4 * 20 = 280 px.
      EXPECT_GE(box->width(), title.horizontalAdvance(box->windowTitle()) + 4 * title.height())
          << box->windowTitle().toStdString();
      for (QAbstractButton* button : box->buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString() << " carries a symbol";
      // The result of the wait is dropped on purpose: the key goes straight to a widget below, so
      // a desktop that doesn't activate the box doesn't end the test here.
      box->activateWindow();
      (void)QTest::qWaitFor([&] { return box->isActiveWindow(); }, 2000);
      // Keys go to the widget with the focus inside the box, as typed ones would, or to the box
      // itself when none has it.
      QWidget* keys = box->focusWidget() ? box->focusWidget() : box.data();
      // The sequence holds one combination, split into key and modifiers: Ctrl+W becomes Key_W
      // with the Control modifier, Escape has none.
      QTest::keyClick(keys, key[0].key(), key[0].keyboardModifiers());
      EXPECT_TRUE(wait_until([&] { return !box || !box->isVisible(); }, 2s)) << "the box stayed open";
    }
}

}  // namespace about_and_updates_test
}  // namespace veltrix::ui
