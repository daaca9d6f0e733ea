// The settings window: its tab and the model's, both ways; the General tab's
// words as tables; its controls writing their settings at once; the update
// controls with and without a feed; "Show PID Library…" closing the window
// before the sheet opens.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/shell/settings_window.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QTextCursor>
#include <algorithm>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "model_fixture.hpp"
#include "updater_options.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/shell/general_settings_view.hpp"
#include "veltrix/ui/shell/settings_texts.hpp"
#include "veltrix/ui/toolbox/data_folder_text.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace settings_window_test {

using Tab = appmodel::SettingsTab;

// Builds the real settings window over an in-process model and settings store, then drives its
// controls and reads back what reached the model, the store or the recorded feed requests. Each
// fixture test gets its own services, model and updater, and the window is made inside the test,
// so anything stored before that point shows what the window reads at start, and anything done
// after shows what it writes. Controls are reached by object name, which makes those names part of
// what the tests fix. The caption and table texts are checked without the fixture, as plain
// function calls.
class SettingsWindowTest : public ::testing::Test {
 protected:
  // Declared first because the model and the updater are built from it; members are made in this
  // order and destroyed in reverse, so both are gone before the services are.
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  // Stands before the updater, whose fetch function appends to it, so the list outlives that
  // function.
  std::vector<std::string> asked;
  appmodel::AppUpdater updater{services.settings, services.clock,
                               [this](const std::string& url) {
                                 asked.push_back(url);
                                 return QtFuture::makeReadyFuture(appmodel::AppUpdater::Answer{});
                               },
                               of_version({"1.4.0", "212"})};
  GeneralSettingsView::Models models() { return GeneralSettingsView::Models::of(model); }
  template <class T>
  T* find(QWidget& in, const char* name) {
    // A miss is reported with the name that was looked for. ASSERT_NE cannot be used here, as it
    // only works in functions that return void, so the null pointer goes back to the caller.
    auto* found = in.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

TEST_F(SettingsWindowTest, TheTabIsTheModelsBothWays) {
  // Set before the window exists, so index 2 can only come from the window reading the model as it
  // is built, not from a change signal.
  appmodel::TestAccess::set_settings_tab(model, Tab::Assistant);
  SettingsWindow window(models(), &updater, {});
  EXPECT_EQ(window.tabs()->currentIndex(), 2) << "a view chose the tab before the window opened";
  EXPECT_EQ(window.tabs()->tabText(0), QStringLiteral("General"));
  EXPECT_EQ(window.tabs()->tabText(1), QStringLiteral("Backups"));
  EXPECT_EQ(window.tabs()->tabText(2), QStringLiteral("AI Assistant"));
  // Goes to a tab that is neither the one before (2) nor the one after (0), so each direction has
  // a real change to carry.
  window.tabs()->setCurrentIndex(1);
  EXPECT_EQ(model.settings_tab(), Tab::Backups);
  appmodel::TestAccess::set_settings_tab(model, Tab::General);
  EXPECT_EQ(window.tabs()->currentIndex(), 0);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Settings"));
  EXPECT_FALSE(window.isModal());
}

TEST_F(SettingsWindowTest, HooksFillTheirTabs) {
  auto* backups = new QLabel(QStringLiteral("backups here"));
  // The label is made without a parent and must itself become page 1, not be wrapped in another
  // widget; the tab widget then owns it and deletes it with the window.
  SettingsWindow window(models(), &updater, {[backups] { return backups; }, {}, {}});
  EXPECT_EQ(window.tabs()->widget(1), backups);
}

// What of `root`'s shown texts is cut: a wrapping label shorter than its
// lines at its width, any other label, button or check box narrower than
// its text.
QStringList cut_texts(QWidget* root) {
  QStringList cut;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    // Skips what is hidden on purpose, whose size was never laid out. Visibility is asked relative
    // to `root`, so parents above it play no part.
    if (!widget->isVisibleTo(root)) continue;
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
      // Width says nothing about a wrapping label, since it can always break its lines; its height
      // does. A label that needs 48 pixels at its width but got 32 has lost a line.
      if (label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                            : label->width() < label->minimumSizeHint().width())
        cut << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) {
      if (button->width() < button->sizeHint().width()) cut << button->text();
    }
  }
  return cut;
}

// At the largest text size, on a laptop's screen and under a 12 pt desktop
// font of another family, the General tab shows every text whole (what the
// window cannot hold scrolls inside it) and its symbols grow with the text:
// the tabs' and the help buttons', as much as the text in use (they had
// stayed at actual size, then grown with the text size alone).
TEST_F(SettingsWindowTest, TheGeneralTabIsWholeAtTheLargestTextSizeOnALaptop) {
  // The application font is shared by the whole process, so it is kept here and put back at the
  // end for the tests that run after this one.
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
  // Rows 32 to 767: a screen 768 pixels high whose top 32 are taken, so a window placed at y = 0
  // fails as surely as one that is too tall.
  const QRect laptop(0, 32, 1366, 736);
  const ScreenRoomForTests room(laptop);
  // Stored before the text size root and the window are made, so both start at twice the size and
  // nothing here depends on a later resize.
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model.facts());
  SettingsWindow window(models(), &updater, {});
  keep_on_screen(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Layout and resize events can still be queued when the window is first exposed; the sizes below
  // are read after they have run.
  QCoreApplication::processEvents();
  EXPECT_TRUE(laptop.contains(window.frameGeometry()))
      << window.frameGeometry().width() << "×" << window.frameGeometry().height();
  QWidget* general = window.tabs()->widget(0);
  EXPECT_EQ(cut_texts(general).join(" | ").toStdString(), "");
  // As much larger as the text in use: the 12 pt desktop font's 16 pixels at twice the size.
  const int body = QFontInfo(ScaledFont{TextStyle::Body}.font(2.0)).pixelSize();
  // Twice 13 is 26, the text size the symbol sums start from at scale 2. Only a body above that
  // tells the two ways of growing apart: at 32 pixels a tab symbol is 16 × 32 / 13 = 39, while by
  // the text size alone it would be 32.
  ASSERT_GT(body, 26);
  EXPECT_EQ(window.tabs()->iconSize(), QSize(1, 1) * static_cast<int>(std::lround(16.0 * body / 13)));
  const auto helps = general->findChildren<QToolButton*>();
  ASSERT_FALSE(helps.isEmpty());
  for (QToolButton* help : helps) {
    if (help->objectName().startsWith("help:")) {
      // The same ratio from a base of 14: with a 32 pixel body, 14 × 32 / 13 rounds to 34.
      EXPECT_EQ(help->iconSize(), QSize(1, 1) * static_cast<int>(std::lround(14.0 * body / 13)))
          << help->objectName().toStdString();
    }
  }
  QApplication::setFont(before);
}

TEST(SettingsTexts, TemperatureChoicesAndCheckedLine) {
  using T = client::TemperatureUnit;
  for (const bool fahrenheit : {false, true}) {
    // Only the System entry follows the flag. The order counts too: the combo box test below
    // relies on Celsius at index 1 and Fahrenheit at index 2.
    const auto choices = temperature_choices(fahrenheit);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], std::make_pair(T(T::System), fahrenheit ? QStringLiteral("System (°F)")
                                                                   : QStringLiteral("System (°C)")));
    EXPECT_EQ(choices[1], std::make_pair(T(T::Celsius), QStringLiteral("Celsius (°C)")));
    EXPECT_EQ(choices[2], std::make_pair(T(T::Fahrenheit), QStringLiteral("Fahrenheit (°F)")));
  }
  // Times that give no line: absent, zero, negative, not a number and far too large. NaN fails
  // every comparison, so a plain "not above zero" test would let it by, and 1e300 seconds fits no
  // 64-bit integer.
  for (const std::optional<double> none :
       {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(-5.0),
        std::optional<double>(std::numeric_limits<double>::quiet_NaN()), std::optional<double>(1e300)})
    EXPECT_EQ(checked_line(none), std::nullopt);
  const auto line = checked_line(1'700'000'000.0);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->startsWith(QStringLiteral("checked "))) << line->toStdString();
  // The moment falls in November 2023, far enough from New Year that the year is the same in every
  // time zone; the rest of the wording is left open.
  EXPECT_TRUE(line->contains(QStringLiteral("2023"))) << line->toStdString();
  EXPECT_EQ(installed_text(std::nullopt), QStringLiteral("no version stamped (the app's own tables)"));
  EXPECT_EQ(installed_text("20261102.2"), QStringLiteral("20261102.2"));
  EXPECT_EQ(app_update_caption(QStringLiteral("updates.example.org")),
            QStringLiteral("Once a day, one request to updates.example.org for the list of Veltrix versions. A "
                           "newer one is offered with its download page, never installed by Veltrix, and the "
                           "list is checked against Veltrix's signature first."));
  // The folder the tables really go to: the test's own data folder here.
  const QString data_home = qEnvironmentVariable("XDG_DATA_HOME");
  // With the variable unset the expected path below would start at "/Veltrix" and match no real
  // folder.
  ASSERT_FALSE(data_home.isEmpty());
  EXPECT_TRUE(pid_update_caption(QStringLiteral("raw.example.org"))
                  .contains(QStringLiteral("Downloaded tables go to %1/Veltrix/manufacturer-pids ").arg(data_home)))
      << pid_update_caption(QStringLiteral("raw.example.org")).toStdString();
  struct Tilde {
    const char *path, *home, *shown;
  };
  // Home is replaced only as whole path parts: "/home/annex" begins with the letters of
  // "/home/ann" but is not inside it. A trailing slash on home makes no difference, and a home of
  // "/" or none at all, which every path begins with, shortens nothing.
  const Tilde tildes[] = {{"/home/ann/.local/share/Veltrix", "/home/ann", "~/.local/share/Veltrix"},
                          {"/home/ann", "/home/ann/", "~"},
                          {"/home/annex/data/Veltrix", "/home/ann", "/home/annex/data/Veltrix"},
                          {"/srv/bench/Veltrix", "/", "/srv/bench/Veltrix"},
                          {"/srv/bench/Veltrix", "", "/srv/bench/Veltrix"}};
  for (const Tilde& t : tildes)
    EXPECT_EQ(home_as_tilde(QString::fromUtf8(t.path), QString::fromUtf8(t.home)), QString::fromUtf8(t.shown)) << t.path;
}

TEST_F(SettingsWindowTest, ControlsWriteTheirSettingsAtOnce) {
  services.settings->set("temperatureUnit", "fahrenheit");
  services.settings->set("checkedPidLibraryAt", 1'700'000'000.0);
  SettingsWindow window(models(), &updater, {});
  auto* temperature = find<QComboBox>(window, "temperatureUnit");
  EXPECT_EQ(temperature->currentIndex(), 2);
  // No button is pressed and no event loop runs before the next line, so the write has to happen
  // within the change itself.
  temperature->setCurrentIndex(1);
  EXPECT_EQ(services.settings->text("temperatureUnit"), "celsius");

  auto* shop = find<QPlainTextEdit>(window, "repairSheetShop");
  // Five line breaks make six lines, one more than the field grows to; the text with five lines
  // must then give the same height.
  shop->setPlainText(QStringLiteral("Bench & Co\n1\n2\n3\n4\n5"));
  EXPECT_EQ(services.settings->text("repairSheetShop"), "Bench & Co\n1\n2\n3\n4\n5");
  const int six = shop->height();
  shop->setPlainText(QStringLiteral("Bench & Co\n1\n2\n3\n4"));
  EXPECT_EQ(shop->height(), six) << "five lines at most show; more scroll";

  auto* check_pid = find<QCheckBox>(window, "checkPidLibraryUpdates");
  EXPECT_TRUE(check_pid->isChecked()) << "on unless set off";
  check_pid->setChecked(false);
  EXPECT_EQ(services.settings->flag("checkPidLibraryUpdates"), false);

  window.show();
  EXPECT_EQ(find<QLabel>(window, "pidLibraryVersion")->text(),
            QStringLiteral("no version stamped (the app's own tables)"));
  EXPECT_TRUE(find<QLabel>(window, "pidLibraryChecked")->text().startsWith(QStringLiteral("checked ")));
  EXPECT_EQ(find<QLabel>(window, "appVersion")->text(), QStringLiteral("1.4.0 (212)"));
}

// The General tab by the keyboard alone, as a table of stops: Tab goes from
// the tab bar through every control in reading order and round again, and
// Shift+Tab goes the same way back. In the shop's field Tab moves on and
// types nothing (it had typed tab characters into the field, and so into
// settings.json and every repair sheet), and a tab that comes in pasted is
// stored as a space.
TEST_F(SettingsWindowTest, TabGoesRoundTheGeneralTabInOrderAndTypesNoTab) {
  // Without a feed the update box and "checkNow" are disabled, and Tab passes over disabled
  // controls, so two of the stops below would be missing.
  services.settings->set(appmodel::setting_keys::kAppFeedUrl, "https://updates.example.org/linux/release.json");
  SettingsWindow window(models(), &updater, {});
  window.show();
  window.activateWindow();
  // Until the window is active the application has no focus widget to send keys to.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto name = [](const QWidget* w) {
    return !w ? QStringLiteral("nothing") : w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  };
  const QStringList stops{
      QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("help:report#sensors"), QStringLiteral("temperatureUnit"),
      QStringLiteral("help:repair-sheet"), QStringLiteral("repairSheetShop"), QStringLiteral("automaticUpdates"),
      QStringLiteral("checkNow"), QStringLiteral("checkPidLibraryUpdates"), QStringLiteral("help:pid-library#updates"),
      QStringLiteral("showPidLibrary")};
  window.tabs()->tabBar()->setFocus(Qt::TabFocusReason);
  for (const auto& [key, order] : {std::pair{Qt::Key_Tab, stops}, std::pair{Qt::Key_Backtab, QStringList()}}) {
    QStringList expected = order;
    if (key == Qt::Key_Backtab) {
      expected = stops;
      // The tab bar stays in front and the rest turns round, so the way back starts at the tab
      // bar, goes to "showPidLibrary" and ends at "help:report#sensors".
      std::reverse(expected.begin() + 1, expected.end());
    }
    QStringList reached{name(QApplication::focusWidget())};
    // Ten stops take ten presses, and with the starting point that makes eleven names. The last
    // press lands on the tab bar again, which is where the Shift+Tab round begins.
    for (qsizetype n = 1; n <= stops.size(); ++n) {
      QTest::keyClick(QApplication::focusWidget(), key);
      reached << name(QApplication::focusWidget());
    }
    expected << stops.front();  // and round again
    EXPECT_EQ(reached.join(QStringLiteral(" > ")).toStdString(), expected.join(QStringLiteral(" > ")).toStdString());
  }

  auto* shop = find<QPlainTextEdit>(window, "repairSheetShop");
  shop->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(shop, QStringLiteral("Bench 3"));
  for (int n = 0; n < 3; ++n) {
    // The Tab of the round before moved the focus on, so it is brought back each time.
    shop->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shop, Qt::Key_Tab);
    EXPECT_EQ(name(QApplication::focusWidget()), QStringLiteral("automaticUpdates"));
  }
  EXPECT_EQ(shop->toPlainText(), QStringLiteral("Bench 3"));
  shop->moveCursor(QTextCursor::End);
  // Inserted text does not pass through the key handling, so the tabs must be replaced in the
  // content itself. Each becomes one space and runs are not merged: two tabs before the 1 leave
  // two spaces.
  shop->insertPlainText(QStringLiteral("\tphone\t\t1"));
  EXPECT_EQ(shop->toPlainText(), QStringLiteral("Bench 3 phone  1"));
  EXPECT_EQ(services.settings->text("repairSheetShop"), "Bench 3 phone  1");
}

TEST_F(SettingsWindowTest, UpdateControlsNeedAFeed) {
  {
    SettingsWindow window(models(), &updater, {});
    EXPECT_FALSE(find<QCheckBox>(window, "automaticUpdates")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(window, "automaticUpdates")->isChecked());
    EXPECT_FALSE(find<QPushButton>(window, "checkNow")->isEnabled());
    EXPECT_EQ(find<QLabel>(window, "updateFeed")->text(), QStringLiteral("no update feed set"));
    EXPECT_EQ(find<QLabel>(window, "automaticUpdatesCaption")->text(),
              QStringLiteral("No update feed is set, so Veltrix never asks for new versions."))
        << "the sentence about a request is not filled with the missing feed";
    // The window is not shown here, so plain isVisible() would be false for every label;
    // isVisibleTo() tells whether this one is itself hidden.
    EXPECT_FALSE(find<QLabel>(window, "pidLibraryChecked")->isVisibleTo(&window)) << "never checked";
  }
  services.settings->set(appmodel::setting_keys::kAppFeedUrl, "https://updates.example.org/linux/release.json");
  SettingsWindow window(models(), &updater, {});
  auto* automatic = find<QCheckBox>(window, "automaticUpdates");
  EXPECT_TRUE(automatic->isEnabled());
  EXPECT_TRUE(automatic->isChecked());
  EXPECT_TRUE(find<QLabel>(window, "automaticUpdatesCaption")->text().contains(QStringLiteral("updates.example.org")));
  services.settings->set(appmodel::setting_keys::kCheckedAppUpdatesAt, 1.0);  // long ago: checking again is due
  automatic->setChecked(false);
  EXPECT_EQ(services.settings->flag(appmodel::setting_keys::kCheckAppUpdates), false);
  // Asks although the automatic check was just switched off: the button does not depend on the
  // box. The list must hold exactly one address, so neither building the windows nor changing the
  // box sent a request.
  find<QPushButton>(window, "checkNow")->click();
  EXPECT_EQ(asked, std::vector<std::string>{"https://updates.example.org/linux/release.json"});
}

TEST_F(SettingsWindowTest, ShowPidLibraryClosesTheWindowFirst) {
  SettingsWindow window(models(), &updater, {});
  window.show();
  bool closed_first = false;
  // The slot runs inside the click, at the moment the sheet changes, and so records whether the
  // window was already hidden then; looking after the click would only show that both had
  // happened.
  QObject::connect(&model.library_model(), &appmodel::LibraryModel::pid_library_sheet_changed,
                   &window, [&] { closed_first = !window.isVisible(); });
  find<QPushButton>(window, "showPidLibrary")->click();
  EXPECT_FALSE(window.isVisible());
  // The order is judged only when a sheet was really asked for; otherwise the flag may still hold
  // its starting value.
  if (model.library_model().pid_library_sheet()) {
    EXPECT_TRUE(closed_first);
  }
  appmodel::TestAccess::set_pid_library_sheet(model.library_model(), std::nullopt);
}

}  // namespace settings_window_test
}  // namespace veltrix::ui
