// The connect dialog on a fake factory: which port it selects, when it
// polls and what it asks the model to connect, the failures it shows, and
// the other-universes field following the text scale; then the real client
// polling the simulated rig.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/connect/connect_view.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <cmath>
#include <optional>

#include "fake_line_factory.hpp"
#include "model_fixture.hpp"
#include "toolbox/cut_cells.hpp"
#include "toolbox/large_desktops.hpp"
#include "toolbox/marks_in_look.hpp"
#include "toolbox/tab_round.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/toolbox/script_environment.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace connect_view_test {

using testing::wait_until;

const session::PortInfo kWidgetA{"/dev/ttyUSB0", true, "DMX USB PRO", "EN1", "DMX USB PRO (EN1)"};
const session::PortInfo kWidgetB{"/dev/ttyUSB1", true, "DMX USB PRO", "EN2", "DMX USB PRO (EN2)"};
const session::PortInfo kModem{"/dev/ttyACM0", false, std::nullopt, std::nullopt, "/dev/ttyACM0"};
const session::PortInfo kConsole{"/dev/ttyS0", false, std::nullopt, std::nullopt, "/dev/ttyS0"};

session::UniverseRow row(std::uint16_t universe, std::optional<bool> rdm, std::uint16_t port = 1) {
  return {universe, "0:0:" + std::to_string(universe), "2.0.0.10", "Node A", port, rdm,
          "Node A port " + std::to_string(port) + " (2.0.0.10)"};
}

// A poll the test answers.
struct Poll {
  std::optional<std::string> address;
  bool simulated = false;
  testing::Pending<std::vector<session::UniverseRow>> result;
};

class ConnectViewTest : public ::testing::Test {
 protected:
  std::vector<Poll> polls;
  appmodel::ModelServicesForTest services;
  std::shared_ptr<appmodel::FakeLineFactory> factory = std::make_shared<appmodel::FakeLineFactory>();
  std::unique_ptr<appmodel::AppModel> model;
  std::unique_ptr<ConnectView> dialog;
  QStringList help_asked;

  void SetUp() override {
    services.clients = factory;
    model = std::make_unique<appmodel::AppModel>(services.services());
  }
  void TearDown() override {
    dialog.reset();
    for (auto& listing : factory->listings) listing.fail(client::ClientError("the test is over"));
    for (auto& poll : polls) poll.result.fail(client::ClientError("the test is over"));
    for (auto& rig : factory->rigs) rig.fail(client::ClientError("the test is over"));
    for (auto& opened : factory->opened) opened.result.fail(client::ClientError("the test is over"));
    wait_until([&] { return !model->busy(); });
    use_script_environment(process_environment());
  }
  void open() {
    ConnectView::Sources sources = ConnectView::Sources::of(model->connect_model());
    sources.poll = [this](const std::optional<std::string>& address, bool simulated) {
      polls.push_back({address, simulated, {}});
      return polls.back().result.future();
    };
    dialog = std::make_unique<ConnectView>(model->facts(), model->connect_model(), model->library_model(), sources, [this](const QString& topic) { help_asked << topic; });
    dialog->show();
    ASSERT_TRUE(wait_until([&] { return !factory->listings.empty(); }));
  }
  void answer_listing(std::vector<session::PortInfo> ports) {
    factory->listings.back().complete(std::move(ports));
    ASSERT_TRUE(wait_until([&] { return !dialog->loading(); }));
  }
  void answer_poll(std::vector<session::UniverseRow> rows) {
    polls.back().result.complete(std::move(rows));
    ASSERT_TRUE(wait_until([&] { return !dialog->polling(); }));
  }
  template <class T>
  T* find(const char* name) const {
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }
  QPushButton* connect_button() const { return find<QPushButton>("connectButton"); }
  // The dialog open at `scale`, a likely widget and another port listed; the root that sizes it.
  std::unique_ptr<TextSizeRoot> open_listed_at(double scale) {
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    auto root = std::make_unique<TextSizeRoot>(model->facts());
    open();
    answer_listing({kWidgetA, kConsole});
    QCoreApplication::processEvents();
    return root;
  }
};

TEST_F(ConnectViewTest, FirstOpeningSelectsTheFirstLikelyWidgetAndConnectsIt) {
  open();
  EXPECT_EQ(dialog->kind(), ConnectKind::Widget);
  answer_listing({kWidgetA, kWidgetB, kModem});
  EXPECT_EQ(dialog->selected_port(), kWidgetA.name);
  EXPECT_FALSE(dialog->shows_other_ports());
  EXPECT_TRUE(polls.empty()) << "the widget kind polls nothing";
  auto* list = find<QTreeWidget>("portList");
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(2)->text(0), "Show all ports (1)");
  EXPECT_FALSE(list->topLevelItem(2)->isExpanded());
  EXPECT_TRUE(list->topLevelItem(0)->isSelected());
  EXPECT_FALSE(find<EmptyState>("noPorts")->isVisible());

  // A likely widget's accent mark takes the selection's text colour on its
  // selected row, where the accent would vanish into the selection.
  const auto ink = [list](int row) {
    auto* mark = list->itemWidget(list->topLevelItem(row), 0)->findChild<SymbolImage*>("portMark");
    const QImage image = mark->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QRgb densest = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > qAlpha(densest)) densest = image.pixel(x, y);
    return QColor(densest);
  };
  const auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
  };
  const QColor accent = list->palette().color(QPalette::Highlight);
  const QColor on_selection = list->palette().color(QPalette::HighlightedText);
  EXPECT_TRUE(near(ink(0), on_selection)) << ink(0).name().toStdString();
  EXPECT_TRUE(near(ink(1), accent)) << ink(1).name().toStdString();

  list->setCurrentItem(list->topLevelItem(1));
  EXPECT_TRUE(near(ink(0), accent)) << ink(0).name().toStdString();
  EXPECT_TRUE(near(ink(1), on_selection)) << ink(1).name().toStdString();
  EXPECT_EQ(dialog->selected_port(), kWidgetB.name);
  QTest::mouseClick(connect_button(), Qt::LeftButton);
  ASSERT_EQ(factory->opened.size(), 1u);
  EXPECT_EQ(factory->opened[0].what, kWidgetB.name);
  EXPECT_EQ(model->connection().label(), "Connecting…");
}

TEST_F(ConnectViewTest, WithNoLikelyWidgetTheOtherPortsOpenAndConnectWaitsForAPick) {
  open();
  answer_listing({kModem, kConsole});
  EXPECT_FALSE(dialog->selected_port());
  EXPECT_TRUE(dialog->shows_other_ports());
  auto* list = find<QTreeWidget>("portList");
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Show all ports (2)");
  EXPECT_TRUE(list->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(connect_button()->isEnabled());
  list->setCurrentItem(list->topLevelItem(0)->child(1));
  EXPECT_EQ(dialog->selected_port(), kConsole.name);
  EXPECT_TRUE(connect_button()->isEnabled());

  // Refreshed without that port: the selection stays, and Connect does nothing.
  dialog->load();
  answer_listing({kModem});
  EXPECT_EQ(dialog->selected_port(), kConsole.name);
  EXPECT_TRUE(connect_button()->isEnabled());
  QTest::mouseClick(connect_button(), Qt::LeftButton);
  EXPECT_TRUE(factory->opened.empty());
}

TEST_F(ConnectViewTest, AListingThatFailsOrFindsNothingSaysSo) {
  open();
  factory->listings.back().fail(client::ClientError("no serial enumeration here"));
  ASSERT_TRUE(wait_until([&] { return !dialog->loading(); }));
  EXPECT_TRUE(find<EmptyState>("noPorts")->isVisible());
  EXPECT_EQ(find<EmptyState>("noPorts")->title(), "Couldn't list ports");
  EXPECT_EQ(find<EmptyState>("noPorts")->description(), "no serial enumeration here");
  QTest::mouseClick(find<QPushButton>("refreshPorts"), Qt::LeftButton);
  answer_listing({});
  EXPECT_EQ(find<EmptyState>("noPorts")->title(), "No serial ports");
  EXPECT_EQ(find<EmptyState>("noPorts")->description(), "Plug in the widget and refresh.");
  EXPECT_FALSE(connect_button()->isEnabled());
}

TEST_F(ConnectViewTest, AStoredArtNetKindPollsOnceAndConnectsWhatIsTicked) {
  services.settings->set(appmodel::setting_keys::kConnectKind, "artnet");
  services.settings->set(appmodel::setting_keys::kArtnetAddress, "  2.0.0.10 ");
  open();
  answer_listing({kWidgetA});
  EXPECT_EQ(dialog->kind(), ConnectKind::Artnet);
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0].address, "2.0.0.10");
  EXPECT_FALSE(polls[0].simulated);
  EXPECT_TRUE(find<QWidget>("askingNetwork")->isVisible());
  EXPECT_FALSE(find<QPushButton>("lookForNodes")->isEnabled());
  dialog->poll();
  EXPECT_EQ(polls.size(), 1u) << "one poll at a time";

  answer_poll({row(1, true), row(2, false, 2), row(1, std::nullopt, 3), row(3, std::nullopt, 4)});
  EXPECT_EQ(dialog->chosen(), (std::set<std::int64_t>{1, 3}));
  auto* universes = find<QListWidget>("universeList");
  ASSERT_EQ(universes->count(), 4);
  EXPECT_EQ(dialog->findChildren<QLabel*>("rdmOff").size(), 1);
  const auto ticks = dialog->findChildren<QCheckBox*>("universeTick");
  ASSERT_EQ(ticks.size(), 4);
  EXPECT_FALSE(ticks[1]->isChecked()) << "RDM off is unticked";
  EXPECT_EQ(dialog->findChildren<QLabel*>("universePlace")[0]->text(), "Node A port 1 (2.0.0.10) · 0:0:1");

  QTest::mouseClick(connect_button(), Qt::LeftButton);
  ASSERT_EQ(factory->rigs_asked.size(), 1u);
  EXPECT_EQ(factory->rigs_asked[0].address, "2.0.0.10");
  EXPECT_TRUE(factory->rigs_asked[0].universes.empty()) << "the offer as it stands: every universe with RDM on";

  ticks[0]->click();  // universe 1: both of its rows untick
  EXPECT_FALSE(ticks[2]->isChecked());
  find<QLineEdit>("otherUniverses")->setText("7");
  QTest::mouseClick(connect_button(), Qt::LeftButton);
  // The rig still opening for the connection replaced holds its universes
  // until it has answered: the new one is asked once it has.
  EXPECT_EQ(factory->rigs_asked.size(), 1u);
  factory->rigs[0].fail(client::ClientError("no node answered"));
  ASSERT_TRUE(wait_until([&] { return factory->rigs_asked.size() == 2u; }));
  EXPECT_EQ(factory->rigs_asked[1].universes, (std::vector<std::uint16_t>{3, 7}));

  // Switching kinds once polled starts no other poll; the kind is remembered.
  find<QPushButton>("kindWidget")->click();
  EXPECT_EQ(services.settings->text(appmodel::setting_keys::kConnectKind), "widget");
  find<QPushButton>("kindArtnet")->click();
  EXPECT_EQ(polls.size(), 1u);
  EXPECT_EQ(services.settings->text(appmodel::setting_keys::kConnectKind), "artnet");
}

// The keyboard goes where the technician acts first, follows the dialog
// while it is left there, and stays where the technician put it.
TEST_F(ConnectViewTest, TheKeyboardStartsWhereTheTechnicianActsFirst) {
  open();
  EXPECT_EQ(dialog->focusWidget(), find<QPushButton>("useSimulator")) << "no port listed yet";
  answer_listing({kWidgetA, kModem});
  EXPECT_EQ(dialog->focusWidget(), find<QTreeWidget>("portList"));

  QTest::mouseClick(find<QPushButton>("kindArtnet"), Qt::LeftButton);
  EXPECT_EQ(dialog->focusWidget(), find<QLineEdit>("nodeAddress"));
  answer_poll({});
  QTest::keyClicks(dialog->focusWidget(), "2.0.0.10");
  QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
  ASSERT_EQ(polls.size(), 2u) << "Return in the address field asks the nodes";
  EXPECT_EQ(polls[1].address, "2.0.0.10");
  auto* others = find<QLineEdit>("otherUniverses");
  others->setFocus();
  answer_poll({row(1, true)});
  EXPECT_EQ(dialog->focusWidget(), others) << "the dialog leaves a keyboard the technician moved";

  QTest::keyClick(others, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // Ctrl+W closes it as it closes every window.
  dialog->show();
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(dialog->isVisible()) << "Ctrl+W left the connect dialog up";
}

// Every control Tab stops at shows the keyboard is on it, on both kinds of
// line: one stop had taken the keyboard drawn as it was without it.
TEST_F(ConnectViewTest, EveryTabStopShowsTheKeyboardOnIt) {
  open();
  answer_listing({kWidgetA, kModem});
  EXPECT_EQ(testing_tab::unseen_focus_faults(dialog.get(), find<QTreeWidget>("portList")), "");
  QTest::mouseClick(find<QPushButton>("kindArtnet"), Qt::LeftButton);
  answer_poll({row(1, true), row(2, false)});
  EXPECT_EQ(testing_tab::unseen_focus_faults(dialog.get(), find<QLineEdit>("nodeAddress")), "");
}

TEST_F(ConnectViewTest, AFailedPollLeavesOnlyTheTypedUniverses) {
  open();
  answer_listing({});
  find<QPushButton>("kindArtnet")->click();
  ASSERT_EQ(polls.size(), 1u) << "the first switch to Art-Net polls";
  EXPECT_FALSE(polls[0].address) << "an empty address asks every network";
  EXPECT_FALSE(find<QLineEdit>("otherUniverses")->isEnabled());
  polls[0].result.fail(client::ClientError("x is not a node's address"));
  ASSERT_TRUE(wait_until([&] { return dialog->polled(); }));
  auto* panel = find<EmptyState>("noNodes");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->title(), "Couldn't ask the network");
  EXPECT_EQ(panel->description(), "x is not a node's address");
  EXPECT_FALSE(connect_button()->isEnabled());

  auto* address = find<QLineEdit>("nodeAddress");
  address->setText("10.0.0.9");
  EXPECT_EQ(services.settings->text(appmodel::setting_keys::kArtnetAddress), "10.0.0.9");
  find<QLineEdit>("otherUniverses")->setText("6 5 5 -1");
  EXPECT_TRUE(connect_button()->isEnabled());
  QTest::keyClick(address, Qt::Key_Return);
  ASSERT_EQ(polls.size(), 2u) << "Return in the address field polls";
  EXPECT_TRUE(factory->rigs_asked.empty()) << "and connects nothing";
  answer_poll({});
  EXPECT_EQ(panel->title(), "No nodes answered");
  EXPECT_EQ(panel->description(),
            "Check the Ethernet cable and this computer's address, or give a node's address above.");
  QTest::mouseClick(connect_button(), Qt::LeftButton);
  EXPECT_TRUE(factory->rigs_asked.empty()) << "-1 is refused before any node is asked";
  ASSERT_TRUE(wait_until([&] { return model->connect_model().connect_error().has_value(); }));
  EXPECT_EQ(*model->connect_model().connect_error(),
            "-1 is not a universe: Art-Net's run 0 to 32767");
}

TEST_F(ConnectViewTest, TheConnectErrorShowsUntilTheDialogGoes) {
  appmodel::TestAccess::set_connect_error(model->connect_model(), std::string("the port is busy"));
  open();
  answer_listing({kWidgetA});
  EXPECT_TRUE(find<QWidget>("connectError")->isVisible());
  EXPECT_EQ(find<QLabel>("connectErrorText")->text(), "the port is busy");
  find<QToolButton>("connectHelp")->click();
  EXPECT_EQ(help_asked, QStringList{"widget"});
  find<QPushButton>("kindArtnet")->click();
  find<QToolButton>("connectHelp")->click();
  EXPECT_EQ(help_asked.back(), "connect");
  QTest::mouseClick(find<QPushButton>("connectCancel"), Qt::LeftButton);
  EXPECT_FALSE(model->connect_model().connect_error());
}

// The error's box and mark, the help's and the refresh's symbols, the ports'
// marks and the other ports' group, made in the light look and shown while
// the desktop goes dark and light again: each takes on the look (the box's
// style sheet, the icons drawn once and the group's colour set once had
// kept the light's).
TEST_F(ConnectViewTest, ItsErrorMarksAndGroupFollowALookTakenOnWhileOpen) {
  using marks_in_look::InLook;
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  appmodel::TestAccess::set_connect_error(model->connect_model(), std::string("the port is busy"));
  open();
  answer_listing({kWidgetA, kConsole});
  QCoreApplication::processEvents();
  auto* list = find<QTreeWidget>("portList");
  ASSERT_NE(list, nullptr);
  list->topLevelItem(list->topLevelItemCount() - 1)->setExpanded(true);
  list->clearSelection();
  const QString group = QStringLiteral("%1,0").arg(list->topLevelItemCount() - 1);
  EXPECT_EQ(marks_in_look::out_of_looks(
                *dialog,
                {{InLook::Part::Ground, QStringLiteral("connectError"), PaletteColour(system_orange), 0.10},
                 {InLook::Part::Symbol, QStringLiteral("exclamationmark.triangle.fill"),
                  severity_mark(SeverityColour::CautionMark)},
                 {InLook::Part::Symbol, QStringLiteral("cable.connector.horizontal"),
                  palette_role(QPalette::Highlight)},
                 {InLook::Part::Icon, QStringLiteral("connectHelp"), palette_role(QPalette::WindowText)},
                 {InLook::Part::Icon, QStringLiteral("refreshPorts"), palette_role(QPalette::ButtonText)},
                 {InLook::Part::Item, QStringLiteral("portList"), PaletteColour(secondary_text), 1.0, group}},
                {false, true, false}),
            std::vector<std::string>{});
}

TEST_F(ConnectViewTest, TheScriptedRunPollsTheSimulatedRigAndKeepsTheStoredKind) {
  use_script_environment({{"VELTRIX_AUTO_CONNECT", "artnet"}});
  open();
  EXPECT_EQ(dialog->kind(), ConnectKind::Artnet);
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_TRUE(polls[0].simulated);
  find<QPushButton>("kindWidget")->click();
  EXPECT_FALSE(services.settings->value(appmodel::setting_keys::kConnectKind)) << "the scripted run writes no kind";
}

TEST_F(ConnectViewTest, OtherKindsOfTheScriptVariableChangeNothing) {
  use_script_environment({{"VELTRIX_AUTO_CONNECT", "widget"}});
  open();
  EXPECT_EQ(dialog->kind(), ConnectKind::Widget);
  EXPECT_TRUE(polls.empty());
}

// The dialog is 520 wide at actual size and grows with the text, within a
// laptop's screen, so its title, the library check box and its buttons show
// whole at every size; a port the system names by its path alone is named
// once, a widget by its product with its path under it.
TEST_F(ConnectViewTest, TheDialogGrowsWithTheTextAndNamesABuiltInPortOnce) {
  const QRect laptop(0, 32, 1366, 736);
  ScreenRoomForTests room(laptop);
  for (const double scale : {1.0, 1.75, 2.0}) {
    SCOPED_TRACE(scale);
    const auto root = open_listed_at(scale);
    const int frame = dialog->frameGeometry().width() - dialog->width();
    EXPECT_EQ(dialog->width(), std::min(static_cast<int>(std::lround(520 * scale)), laptop.width() - frame));
    for (const char* name : {"connectTitle", "checkPidLibrary", "useSimulator", "refreshPorts", "connectButton"}) {
      auto* part = find<QWidget>(name);
      ASSERT_NE(part, nullptr) << name;
      if (!part->isVisible()) continue;
      EXPECT_GE(part->width(), part->sizeHint().width()) << name << " is cut";
      const QRect at(part->mapTo(dialog.get(), QPoint(0, 0)), part->size());
      EXPECT_TRUE(dialog->rect().contains(at)) << name << " runs past the dialog's edge";
    }
    const auto named = [&](const QString& text) {
      int times = 0;
      for (QLabel* label : dialog->findChildren<QLabel*>()) times += label->text() == text ? 1 : 0;
      return times;
    };
    EXPECT_EQ(named(QStringLiteral("/dev/ttyS0")), 1);
    EXPECT_EQ(named(QStringLiteral("DMX USB PRO (EN1)")), 1);
    EXPECT_EQ(named(QStringLiteral("/dev/ttyUSB0")), 1);
    dialog.reset();
  }
}

// Under a large desktop font the dialog is as much wider as its text, so
// the kind's segments and the library check box show whole, also on a
// laptop's screen. The
// picker had stayed at most 300 wide ("JSB Widge" at 14 pt and 1.5, 150 of
// the 173 it asked for) and the dialog 520 times the text size.
TEST_F(ConnectViewTest, AtALargeDesktopFontTheKindsAndTheLibraryCheckBoxAreWhole) {
  for (const QRect screen : {QRect(0, 0, 1920, 1080), QRect(0, 32, 1366, 736)})
    for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
      SCOPED_TRACE(desktop.name() + " on " + std::to_string(screen.width()));
      ScreenRoomForTests room(screen);
      const testing_cells::DesktopFont font(desktop.font());
      services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
      TextSizeRoot root(model->facts());
      open();
      answer_listing({kWidgetA});
      QCoreApplication::processEvents();
      for (const char* name : {"kindWidget", "kindArtnet", "checkPidLibrary", "connectTitle", "connectButton"}) {
        auto* part = find<QWidget>(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(testing_desktops::cut_of(part), "") << name;
        // On a low screen the dialog's middle scrolls: what it holds is brought into view.
        if (auto* middle = dialog->findChild<QScrollArea*>(QStringLiteral("connectScroll"));
            middle && middle->isAncestorOf(part)) {
          middle->ensureWidgetVisible(part, 0, 0);
          QCoreApplication::processEvents();
        }
        const QRect at(part->mapTo(dialog.get(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(dialog->rect().contains(at)) << name << " runs past the dialog's edge";
      }
      dialog.reset();
    }
}

// On a 1280 x 720 screen with a 16-pt desktop font at 2.0 the dialog stands
// within the screen, its middle scrolling between the title and the buttons,
// which stay in view: it had stood 751 px high, its buttons below the edge.
TEST_F(ConnectViewTest, OnALowScreenTheMiddleScrollsAndTheButtonsStayInView) {
  const QRect screen(0, 0, 1280, 720);
  ScreenRoomForTests room(screen);
  const testing_desktops::LargeDesktop desktop{16, 2.0};
  const testing_cells::DesktopFont font(desktop.font());
  services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
  TextSizeRoot root(model->facts());
  open();
  answer_listing({kWidgetA});
  ASSERT_TRUE(wait_until([&] { return screen.contains(dialog->frameGeometry()); }))
      << dialog->frameGeometry().height() << " px high";
  auto* middle = find<QScrollArea>("connectScroll");
  ASSERT_NE(middle, nullptr);
  EXPECT_GT(middle->verticalScrollBar()->maximum(), 0) << "the middle had room enough: no low screen tried";
  EXPECT_EQ(middle->horizontalScrollBar()->maximum(), 0);
  for (const char* name : {"connectTitle", "kindWidget", "refreshPorts", "useSimulator", "connectCancel", "connectButton"}) {
    auto* part = find<QWidget>(name);
    ASSERT_NE(part, nullptr) << name;
    const QRect at(part->mapTo(dialog.get(), QPoint(0, 0)), part->size());
    EXPECT_TRUE(dialog->rect().contains(at)) << name << " out of view";
    EXPECT_FALSE(middle->isAncestorOf(part)) << name << " scrolls with the middle";
  }
  dialog.reset();
}

// The other ports' group has its arrow as large as its title's text: the
// style's arrow had stood 8 pixels at every text size.
TEST_F(ConnectViewTest, TheOtherPortsGroupsArrowIsAsLargeAsItsTitle) {
  std::vector<int> arrows;
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const auto root = open_listed_at(scale);
    auto* list = find<QTreeWidget>("portList");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* group = list->topLevelItem(list->topLevelItemCount() - 1);
    ASSERT_EQ(group->text(0), "Show all ports (1)");
    const QRect row = list->visualItemRect(group);
    const QImage shot = list->viewport()->grab(QRect(0, row.top(), list->indentation(), row.height())).toImage();
    const QColor ground = list->palette().color(QPalette::Base);
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 90)
          ink |= QRect(x, y, 1, 1);
      }
    arrows.push_back(std::max(ink.width(), ink.height()));
    dialog.reset();
  }
  ASSERT_GE(arrows.front(), 4);
  EXPECT_GE(arrows.back(), arrows.front() * 17 / 10) << arrows.front() << " px at 1.0, " << arrows.back() << " at 2.0";
}

// The other ports' group row holds its title's line and the keyboard's ring
// above and below it, at every text size and under a large desktop font:
// it had been its line's height alone, the ring crossing the title's glyphs.
TEST_F(ConnectViewTest, TheOtherPortsGroupsRowHoldsItsTitleInsideTheKeyboardsRing) {
  std::vector<testing_desktops::LargeDesktop> desktops{{0, 1.0}, {0, 1.5}, {0, 2.0}};
  desktops.insert(desktops.end(), std::begin(testing_desktops::kLargeDesktops), std::end(testing_desktops::kLargeDesktops));
  for (const testing_desktops::LargeDesktop& desktop : desktops) {
    SCOPED_TRACE(desktop.points ? desktop.name() : "the default font at " + std::to_string(desktop.scale));
    std::optional<testing_cells::DesktopFont> font;
    if (desktop.points) font.emplace(desktop.font());
    const auto root = open_listed_at(desktop.scale);
    auto* list = find<QTreeWidget>("portList");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* group = list->topLevelItem(list->topLevelItemCount() - 1);
    ASSERT_EQ(group->text(0), "Show all ports (1)");
    const int line = QFontMetrics(group->font(0)).height();
    const int ring = focus_ring_width(text_scale_of(list)) + 1;
    const QRect row = list->visualItemRect(group);
    EXPECT_GE(row.height(), line + 2 * ring) << "a " << line << " px line in a " << row.height() << " px row";
    dialog.reset();
  }
}

// The help symbol and the refresh arrows are as much larger as the text,
// as the dialog opens and when the size changes while it is open (they had
// kept the style's 16 at every size).
TEST_F(ConnectViewTest, ItsSymbolsGrowWithTheText) {
  const auto sides = [&] {
    std::vector<int> out;
    for (const char* name : {"connectHelp", "refreshPorts", "lookForNodes"}) {
      auto* button = find<QAbstractButton>(name);
      out.push_back(button ? button->iconSize().width() : -1);
    }
    return out;
  };
  for (const auto& [scale, side] : std::vector<std::pair<double, int>>{{1.0, 16}, {1.5, 24}, {1.75, 28}, {2.0, 32}}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    TextSizeRoot root(model->facts());
    open();
    EXPECT_EQ(sides(), std::vector<int>(3, side));
    services.settings->set(appmodel::setting_keys::kTextScale, 0.85);
    root.refresh();
    EXPECT_EQ(sides(), std::vector<int>(3, 14)) << "after a change while open";
    dialog.reset();
  }
}

TEST_F(ConnectViewTest, TheOtherUniversesFieldFollowsTheTextScale) {
  for (const auto& [scale, width] : std::vector<std::pair<double, int>>{{1.0, 100}, {1.5, 150}}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    TextSizeRoot root(model->facts());
    open();
    EXPECT_EQ(find<QLineEdit>("otherUniverses")->width(), width);
    dialog.reset();
  }
}

TEST(ConnectViewOnTheEngine, TheScriptedRunListsTheSimulatedRigsUniverses) {
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model(services.services());
  use_script_environment({{"VELTRIX_AUTO_CONNECT", "artnet"}});
  ConnectView dialog(model.facts(), model.connect_model(), model.library_model(), {});
  dialog.show();
  use_script_environment(process_environment());
  ASSERT_TRUE(wait_until([&] { return dialog.polled(); }));
  ASSERT_FALSE(dialog.found().empty());
  EXPECT_FALSE(dialog.chosen().empty());
  EXPECT_EQ(dialog.findChild<QListWidget*>("universeList")->count(), static_cast<int>(dialog.found().size()));
  EXPECT_TRUE(dialog.findChild<QPushButton*>("connectButton")->isEnabled());
}

}  // namespace connect_view_test
}  // namespace veltrix::ui
