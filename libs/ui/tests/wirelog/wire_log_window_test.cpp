// The wire-log window offscreen over a fake line's live log, a saved file
// and the log kept when a connection ended: what the header, tally, pager
// and buttons show, the page each pager button and the filter ask for, the
// follow timer and the scrolling that keeps the newest exchange in view,
// the selection written into the model, and the window closing with the log.

#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/wirelog/wire_log_window.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtGui/QFontInfo>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>
#include <QtGui/QHelpEvent>
#include <array>
#include <fstream>

#include "model_fixture.hpp"
#include "../toolbox/cut_cells.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/services/wire_log_handles.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_columns.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/wirelog/wire_log_texts.hpp"
#include "veltrix/ui/wirelog/wire_rows_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "toolbox/marks_in_look.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"

namespace veltrix::ui {
namespace wire_log_window_test {

using appmodel::AppModel;
using appmodel::WireLogState;
using rdm::wire::Exchange;
using rdm::wire::Outcome;

// Appends `count` released frames; late ones are notable.
void record(const std::shared_ptr<session::WireLog>& log, int count, Outcome outcome = Outcome::OnTime) {
  Exchange exchange;
  exchange.kind = rdm::wire::Kind::DmxStop;
  exchange.outcome = outcome;
  for (int i = 0; i < count; ++i) log->tape().append(exchange);
}

// Every read in the background has finished and what it brought is shown.
void settle() {
  for (int round = 0; round < 6; ++round) {
    client::background_pool().waitForDone();
    QCoreApplication::processEvents();
  }
}

struct WireWindowBench {
  appmodel::ModelServicesForTest test;
  std::unique_ptr<AppModel> model;
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::shared_ptr<session::WireLog> tape = line->keep_wire_log();
  QStringList help;
  QPointer<WireLogWindow> window;

  WireWindowBench() {
    model = std::make_unique<AppModel>(test.services());
    appmodel::TestAccess::set_client(*model, line);
    appmodel::TestAccess::set_connection(*model, appmodel::Connection::connected("Simulator"));
  }
  ~WireWindowBench() {
    delete window.data();
    settle();
  }
  WireLogWindow& open() {
    window = new WireLogWindow(model->facts(), model->wire_log_model(), model->services(), [this](const QString& topic) { help << topic; });
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    settle();
    return *window;
  }
  template <typename T = QWidget>
  T* find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  bool shows(const char* name) const { return find(name) && find(name)->isVisibleTo(window); }
  QString text(const char* name) const { return find<QLabel>(name)->text(); }
  void click(const char* name) {
    find<QPushButton>(name)->click();
    settle();
  }
  const state::wire::WireView& view() const {
    return *model->wire_log_model().wire_log()->view;
  }
  bool at_bottom() const {
    const QScrollBar* bar = window->table()->verticalScrollBar();
    return bar->value() == bar->maximum();
  }
};

TEST(WireLogWindowView, ALiveLogFollowsTheLineUntilARowIsSelected) {
  WireWindowBench bench;
  record(bench.tape, 300);
  record(bench.tape, 1, Outcome::None);
  bench.model->wire_log_model().show_wire_log();
  WireLogWindow& window = bench.open();
  window.resize(980, 760);
  settle();

  EXPECT_EQ(window.windowTitle(), QStringLiteral("Wire Log"));
  EXPECT_EQ(bench.text("wireHeading"), QStringLiteral("This Connection"));
  EXPECT_TRUE(bench.shows("wireSince"));
  EXPECT_EQ(bench.text("wireExchanges"), QStringLiteral("Exchanges: 301"));
  EXPECT_EQ(bench.text("wireUnanswered"), QStringLiteral("Unanswered: 1"));
  EXPECT_EQ(bench.find<QLabel>("wireUnanswered")->palette().color(QPalette::WindowText),
            severity_colour(SeverityColour::Fault));
  EXPECT_NE(bench.find<QLabel>("wireLate")->palette().color(QPalette::WindowText),
            severity_colour(SeverityColour::Caution)) << "no late exchange";
  EXPECT_FALSE(bench.shows("wirePager")) << "one page holds the whole log";
  EXPECT_FALSE(bench.shows("wireDropped"));
  EXPECT_TRUE(bench.shows("wireFollowing"));
  EXPECT_FALSE(bench.shows("wireReveal"));
  EXPECT_TRUE(bench.find<QPushButton>("wireExport")->isEnabled());
  EXPECT_TRUE(bench.shows("wirePrompt"));
  EXPECT_EQ(window.rows()->rowCount(), 301);
  EXPECT_TRUE(bench.at_bottom());

  // The timer asks the model to follow once a second while the window shows.
  ASSERT_TRUE(window.follow_timer().isActive());
  EXPECT_EQ(window.follow_timer().interval(), 1000);
  record(bench.tape, 50);
  window.follow_tick();
  settle();
  EXPECT_EQ(window.rows()->rowCount(), 351);
  EXPECT_TRUE(bench.at_bottom()) << "the newest exchange stays in view";

  // A selected row holds the table still and shows its facts.
  window.table()->selectRow(10);
  settle();
  ASSERT_TRUE(bench.model->wire_log_model().wire_log()->selection);
  EXPECT_EQ(*bench.model->wire_log_model().wire_log()->selection, bench.view().rows[10].number);
  EXPECT_TRUE(bench.shows("wireDetail"));
  EXPECT_EQ(bench.text("wireFacts"), QStringLiteral("Exchange %1").arg(bench.view().rows[10].number));
  EXPECT_FALSE(bench.find("wireSentBytes")->parentWidget()->isVisibleTo(&window)) << "a release sends nothing";
  const int held = window.table()->verticalScrollBar()->value();
  record(bench.tape, 50);
  window.follow_tick();
  settle();
  EXPECT_EQ(window.rows()->rowCount(), 401);
  EXPECT_EQ(window.table()->verticalScrollBar()->value(), held);
  EXPECT_FALSE(bench.at_bottom());

  // The selection written elsewhere shows here.
  WireLogState state = *bench.model->wire_log_model().wire_log();
  state.selection.reset();
  appmodel::TestAccess::set_wire_log(bench.model->wire_log_model(), state);
  EXPECT_TRUE(window.table()->selectionModel()->selectedRows().isEmpty());
  EXPECT_TRUE(bench.shows("wirePrompt"));

  bench.find<QPushButton>("wireHelp")->click();
  EXPECT_EQ(bench.help, QStringList{"wire-log"});
}

// Its marks (the heading's, Following the line's, help) read in the look
// taken on while it is open, as in the one it opened in.
TEST(WireLogWindowView, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  for (const bool dark_first : {false, true}) {
    SCOPED_TRACE(dark_first ? "dark, then light" : "light, then dark");
    WireWindowBench bench;
    record(bench.tape, 3);
    bench.model->wire_log_model().show_wire_log();
    marks_in_look::take_on(dark_first);
    WireLogWindow& window = bench.open();
    // The simulated line's badge and the exchange's box, on grounds of the
    // look's text (a style sheet's grey had kept one ground for both).
    using marks_in_look::InLook;
    const std::vector<InLook> grounds = {
        {InLook::Part::Ground, QStringLiteral("wireSimulated"), palette_role(QPalette::WindowText), 0.12},
        {InLook::Part::Ground, QStringLiteral("wireDetail"), palette_role(QPalette::WindowText), 0.06}};
    EXPECT_EQ(marks_in_look::unreadable_marks(window), std::vector<std::string>{}) << "as it opened";
    EXPECT_EQ(marks_in_look::out_of_look(window, grounds), std::vector<std::string>{}) << "as it opened";
    marks_in_look::take_on(!dark_first);
    EXPECT_EQ(marks_in_look::unreadable_marks(window), std::vector<std::string>{}) << "in the other look";
    EXPECT_EQ(marks_in_look::out_of_look(window, grounds), std::vector<std::string>{}) << "in the other look";
  }
  QApplication::setPalette(QApplication::style()->standardPalette());
}

// The simulated line's badge keeps room round its word and rounded ends of
// a part of its own line at every text size (2 and 6 pixels had stayed so
// beside a word twice as large).
TEST(WireLogWindowView, TheSimulatedBadgesRoomComesFromItsFont) {
  WireWindowBench bench;
  record(bench.tape, 3);
  bench.model->wire_log_model().show_wire_log();
  const TextSizeRoot root(bench.model->facts());
  bench.open();
  auto* badge = bench.find<QLabel>("wireSimulated");
  ASSERT_NE(badge, nullptr);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    bench.model->store_text_scale(scale);
    QCoreApplication::processEvents();
    const int line = badge->fontMetrics().height();
    const QMargins room = badge->contentsMargins();
    EXPECT_GE(room.left(), 0.35 * line) << "a " << line << " px line";
    EXPECT_GE(room.right(), 0.35 * line);
    EXPECT_GE(room.top(), 0.1 * line);
    EXPECT_GE(room.bottom(), 0.1 * line);
    EXPECT_GE(ground_corner(badge), 0.45 * line);
  }
}

TEST(WireLogWindowView, PagerButtonsAskForTheirPages) {
  WireWindowBench bench;
  record(bench.tape, 2500);
  bench.model->wire_log_model().show_wire_log();
  bench.open();
  ASSERT_TRUE(bench.shows("wirePager"));
  EXPECT_EQ(bench.text("wireRange"), QString::fromUtf8("Rows 2001–2500 of 2500"));
  EXPECT_FALSE(bench.find<QPushButton>("wireNewer")->isEnabled());
  EXPECT_FALSE(bench.find<QPushButton>("wireNewest")->isEnabled());
  EXPECT_TRUE(bench.shows("wireFollowing"));

  bench.click("wireOlder");
  EXPECT_EQ(bench.view().offset, 1000u);
  EXPECT_TRUE(bench.shows("wireNewerNote"));
  EXPECT_FALSE(bench.shows("wireFollowing"));
  bench.click("wireOldest");
  EXPECT_EQ(bench.view().offset, 0u);
  EXPECT_FALSE(bench.find<QPushButton>("wireOlder")->isEnabled());
  bench.click("wireNewer");
  EXPECT_EQ(bench.view().offset, 1000u);
  bench.click("wireNewest");
  EXPECT_EQ(bench.view().offset, 2000u);

  // The filter on a live log shows the newest page of what is worth a look.
  bench.click("wireOldest");
  bench.find<QCheckBox>("wireNotableOnly")->click();
  settle();
  EXPECT_TRUE(bench.model->wire_log_model().wire_log()->notable_only);
  EXPECT_EQ(bench.view().matched, 0u);
  EXPECT_FALSE(bench.shows("wirePager"));
  EXPECT_FALSE(bench.find<QPushButton>("wireExport")->isEnabled()) << "a page without rows";
}

TEST(WireLogWindowView, PagerArithmetic) {
  state::wire::WireView view;
  view.matched = 2500;
  view.offset = 2000;
  view.rows.resize(500);
  EXPECT_EQ(wire_range_text(view, false), QString::fromUtf8("Rows 2001–2500 of 2500"));
  EXPECT_EQ(wire_older_offset(view.offset), 1000u);
  EXPECT_EQ(wire_newer_offset(view), 2500u);
  EXPECT_TRUE(wire_pager_shown(view));
  view.matched = 1200;
  view.offset = 1000;
  view.rows.resize(200);
  EXPECT_EQ(wire_range_text(view, true), QString::fromUtf8("Rows 1001–1200 of the 1200 worth a look"));
  EXPECT_EQ(wire_older_offset(400), 0u) << "never below the first row";
  EXPECT_EQ(wire_older_offset(1000), 0u);
  view.offset = 0;
  view.matched = 200;
  EXPECT_FALSE(wire_pager_shown(view)) << "the whole list on one page";
  EXPECT_EQ(wire_filter_offset(WireLogState::Source::File), std::optional<std::uint64_t>(0));
  EXPECT_EQ(wire_filter_offset(WireLogState::Source::Connection), std::nullopt);
  EXPECT_EQ(wire_filter_offset(WireLogState::Source::Ended), std::nullopt);
}

TEST(WireLogWindowView, ASavedFileIsNamedAndRevealedButNeverFollowedOrExported) {
  WireWindowBench bench;
  record(bench.tape, 1500);
  record(bench.tape, 3, Outcome::Late);
  const auto path = bench.test.dir.path() / "bench.jsonl";
  client::LiveWireLog(bench.tape).export_to(path.string());
  bench.model->wire_log_model().show_wire_log_file(path.string());
  WireLogWindow& window = bench.open();

  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Wire Log — bench.jsonl"));
  EXPECT_EQ(bench.text("wireHeading"), QStringLiteral("A Saved Log"));
  EXPECT_EQ(bench.view().offset, 0u) << "a file opens on its first page";
  EXPECT_TRUE(bench.shows("wireReveal"));
  EXPECT_FALSE(bench.shows("wireExport"));
  EXPECT_FALSE(bench.shows("wireFollowing"));
  EXPECT_FALSE(bench.shows("wireNewerNote"));
  EXPECT_EQ(bench.find<QLabel>("wireLate")->palette().color(QPalette::WindowText),
            severity_colour(SeverityColour::Caution));
  EXPECT_EQ(window.table()->verticalScrollBar()->value(), 0) << "a file is never followed";

  bench.click("wireNewest");
  EXPECT_EQ(bench.view().offset, 1000u);
  bench.find<QCheckBox>("wireNotableOnly")->click();
  settle();
  EXPECT_EQ(bench.view().offset, 0u) << "the filter opens a file's first page";
  EXPECT_EQ(bench.view().matched, 3u);

  bench.click("wireReveal");
  ASSERT_EQ(bench.test.platform->revealed.size(), 1u);
  EXPECT_EQ(bench.test.platform->revealed[0].toStdString(), path.string());
}

TEST(WireLogWindowView, AHostileFileShowsTheEngineSentenceAndTheWindowCloses) {
  for (const char* contents : {"not json at all\n", "{\"format\":1,\"started\n", "\x01\x02\x03"}) {
    WireWindowBench bench;
    const auto path = bench.test.dir.path() / "odd.jsonl";
    std::ofstream(path, std::ios::binary) << contents;
    bench.model->wire_log_model().show_wire_log_file(path.string());
    bench.open();
    EXPECT_FALSE(bench.model->wire_log_model().wire_log()) << contents;
    EXPECT_TRUE(bench.model->error_message()) << contents;
    EXPECT_FALSE(bench.window) << contents;
  }
}

TEST(WireLogWindowView, TheEndedLogOffersTheConnectionOnlyWhileConnected) {
  WireWindowBench bench;
  auto kept = std::make_shared<session::WireLog>(state::wire::Tape(state::wire::WireHeader{}));
  record(kept, 4);
  appmodel::TestAccess::set_ended_wire_log(bench.model->wire_log_model(), 
      appmodel::EndedWireLog{kept, bench.test.clock->now()});
  bench.model->wire_log_model().show_wire_log();
  bench.open();
  EXPECT_TRUE(bench.shows("wireEndedBefore"));
  bench.click("wireShowEnded");
  EXPECT_EQ(bench.model->wire_log_model().wire_log()->source, WireLogState::Source::Ended);
  EXPECT_EQ(bench.text("wireHeading"), QStringLiteral("The Connection That Ended"));
  EXPECT_TRUE(bench.shows("wireEndedThis"));
  EXPECT_FALSE(bench.shows("wireEndedBefore"));
  EXPECT_TRUE(bench.shows("wireShowConnection"));
  EXPECT_TRUE(bench.shows("wireExport"));
  appmodel::TestAccess::set_connection(*bench.model, appmodel::Connection::disconnected());
  EXPECT_FALSE(bench.shows("wireShowConnection"));
}

// At the largest text size the window widens within the screen, the
// headers read at the body's size, the columns take their widths for the
// table's room, and the counts and the filter stay whole, the filter beside
// the counts or, in a window too narrow for both, under them.
TEST(WireLogWindowView, AtTheLargestTextSizeHeadersColumnsAndTheFilterStayWhole) {
  WireWindowBench bench;
  bench.test.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(bench.model->facts());
  record(bench.tape, 20);
  bench.model->wire_log_model().show_wire_log();
  WireLogWindow& window = bench.open();
  const int room = screen_room(&window).width() - (window.frameGeometry().width() - window.width());
  EXPECT_EQ(window.width(), std::max(std::min(1960, room), window.minimumWidth()));
  EXPECT_EQ(QFontInfo(window.table()->horizontalHeader()->font()).pixelSize(),
            QFontInfo(ScaledFont{TextStyle::Body}.font(2.0)).pixelSize());

  const auto whole = [&](const char* name) {
    auto* widget = bench.find(name);
    const QRect at(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return window.rect().contains(at) && widget->width() >= widget->sizeHint().width();
  };
  for (const int width : {window.width(), window.minimumWidth(), 1960}) {
    SCOPED_TRACE(width);
    window.resize(width, window.height());
    settle();
    // For the page's texts and the heads, as the table measures them.
    std::array<int, 6> texts{};
    std::array<int, 6> heads{};
    const std::vector<int> measured = column_text_widths(window.table());
    for (std::size_t column = 0; column < texts.size(); ++column) {
      texts[column] = measured[column];
      heads[column] = window.table()->horizontalHeader()->sectionSizeHint(static_cast<int>(column));
    }
    const auto widths = wire_column_widths(2.0, window.table()->viewport()->width(), texts, heads);
    for (int column = 0; column < WireRowsModel::CameBack; ++column)
      EXPECT_EQ(window.table()->columnWidth(column), widths[static_cast<std::size_t>(column)]) << column;
    for (const char* name : {"wireExchanges", "wireUnanswered", "wireLate", "wireErrors", "wireNotableOnly"})
      EXPECT_TRUE(whole(name)) << name;
  }
}

// Appends `count` answered GET PARAMETER_DESCRIPTION exchanges, 1 ms apart.
void record_descriptions(const std::shared_ptr<session::WireLog>& log, int count) {
  rdm::RdmPacket get{.destination = *rdm::Uid::parse("7FF0:00000001"),
                     .source = *rdm::Uid::parse("7FF0:0000BEEF"),
                     .port_id_or_response_type = 1,
                     .command_class = rdm::CommandClass::GetCommand,
                     .pid = 0x0051,
                     .parameter_data = {0x80, 0x01}};
  rdm::RdmPacket ack = get;
  std::swap(ack.destination, ack.source);
  ack.port_id_or_response_type = 0;
  ack.command_class = rdm::CommandClass::GetCommandResponse;
  ack.parameter_data.assign(40, 0x41);
  for (int i = 0; i < count; ++i) {
    Exchange exchange;
    exchange.kind = rdm::wire::Kind::Request;
    exchange.at_us = 80'267'000 + 1000 * static_cast<std::uint64_t>(i);
    exchange.elapsed_us = 4200;
    get.transaction_number = ack.transaction_number = static_cast<std::uint8_t>(i);
    exchange.request = *get.encode();
    exchange.reply = *ack.encode();
    log->tape().append(exchange);
  }
}

// Appends `count` GET PARAMETER_DESCRIPTION exchanges to every sub-device,
// answered under another transaction number with messages queued: long
// "To" and "Came back" texts.
void record_long_answers(const std::shared_ptr<session::WireLog>& log, int count) {
  rdm::RdmPacket get{.destination = *rdm::Uid::parse("7FF0:00000001"),
                     .source = *rdm::Uid::parse("7FF0:0000BEEF"),
                     .port_id_or_response_type = 1,
                     .sub_device = 0xFFFF,
                     .command_class = rdm::CommandClass::GetCommand,
                     .pid = 0x0051,
                     .parameter_data = {0x80, 0x01}};
  rdm::RdmPacket ack = get;
  std::swap(ack.destination, ack.source);
  ack.port_id_or_response_type = 0;
  ack.message_count = 12;
  ack.command_class = rdm::CommandClass::GetCommandResponse;
  ack.parameter_data.assign(40, 0x41);
  for (int i = 0; i < count; ++i) {
    Exchange exchange;
    exchange.kind = rdm::wire::Kind::Request;
    exchange.at_us = 80'267'000 + 1000 * static_cast<std::uint64_t>(i);
    exchange.elapsed_us = 4200;
    get.transaction_number = static_cast<std::uint8_t>(i);
    ack.transaction_number = static_cast<std::uint8_t>(i + 100);
    exchange.request = *get.encode();
    exchange.reply = *ack.encode();
    log->tape().append(exchange);
  }
}

// On a laptop's screen (1366 × 736 work area) and on a 1280 × 720 one under
// a panel, at the larger text sizes, the window as wide as the screen lets
// it and narrower: the table never scrolls sideways while every head fits
// and the number and the times are whole; what was sent, to whom and what
// came back are cut instead, each whole in its tooltip, "To" first, then
// "Sent", then "Came back", and none is cut while another column has room
// over its texts. The columns had kept every text whole and scrolled, four
// columns' worth at 2.0, and about 490 px on the small screen, the answers
// cut at the window's edge.
TEST(WireLogWindowView, OnASmallScreenTheTableCutsRatherThanScrollsSideways) {
  struct Screen {
    const char* what;
    QRect room;
  };
  for (const Screen& screen : {Screen{"laptop", QRect(0, 32, 1366, 736)}, Screen{"1280x720", QRect(0, 32, 1280, 688)}}) {
    ScreenRoomForTests room(screen.room);
    for (const double scale : {1.5, 1.75, 2.0}) {
      SCOPED_TRACE(::testing::Message() << screen.what << " at " << scale);
      WireWindowBench bench;
      bench.test.settings->set(appmodel::setting_keys::kTextScale, scale);
      TextSizeRoot root(bench.model->facts());
      record_long_answers(bench.tape, 12);
      bench.model->wire_log_model().show_wire_log();
      WireLogWindow& window = bench.open();
      ASSERT_EQ(window.rows()->rowCount(), 12);
      EXPECT_LE(window.frameGeometry().width(), screen.room.width());
      const int widest = window.width();
      for (const int width : {widest, widest - 60, widest - 200}) {
        SCOPED_TRACE(width);
        window.resize(std::max(width, window.minimumWidth()), window.height());
        settle();
        QTableView* table = window.table();
        const QHeaderView* header = table->horizontalHeader();
        const std::vector<int> texts = column_text_widths(table);
        int least = 0;  // the number and the times whole, every other column at its head
        for (int column = 0; column < WireRowsModel::ColumnCount; ++column)
          least += column < WireRowsModel::Sent ? texts[static_cast<std::size_t>(column)] : header->sectionSizeHint(column);
        ASSERT_LE(least, table->viewport()->width()) << "a window the heads do not fit";
        EXPECT_LE(header->length(), table->viewport()->width()) << "the table scrolls sideways";
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        for (const QScrollArea* area : window.findChildren<QScrollArea*>())
          EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
        EXPECT_EQ(testing_cells::cut_beside_slack(table).toStdString(), "");
        for (int column = 0; column < WireRowsModel::Sent; ++column)
          EXPECT_GE(table->columnWidth(column), texts[static_cast<std::size_t>(column)]) << "the times whole";
        const auto cut = [&](int column) {
          return table->columnWidth(column) < texts[static_cast<std::size_t>(column)];
        };
        const auto at_head = [&](int column) { return table->columnWidth(column) <= header->sectionSizeHint(column); };
        const auto least_at_scale = [&](int points) { return static_cast<int>(std::lround(points * scale)); };
        if (cut(WireRowsModel::CameBack) && table->columnWidth(WireRowsModel::CameBack) < least_at_scale(200)) {
          EXPECT_TRUE(at_head(WireRowsModel::To) && at_head(WireRowsModel::Sent)) << "the answer cut before the rest";
        }
        if (cut(WireRowsModel::Sent) && table->columnWidth(WireRowsModel::Sent) < least_at_scale(180)) {
          EXPECT_TRUE(at_head(WireRowsModel::To)) << "what was sent cut before to whom";
        }
        const QModelIndex answer = window.rows()->index(0, WireRowsModel::CameBack);
        if (cut(WireRowsModel::CameBack)) {
          const QRect cell = table->visualRect(answer);
          QHelpEvent help(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
          QCoreApplication::sendEvent(table->viewport(), &help);
          EXPECT_EQ(QToolTip::text(), answer.data().toString());
        }
      }
    }
  }
}

// With a 12 pt desktop font of another family, each column is as wide as
// its head and its widest cell as that font draws them, and the room left
// is shared: no text is cut while another column has room over its own
// (the widths had come from the text size alone, cutting "GET PARAMET…"
// beside a wide "Came back"). Only a window too narrow for every column
// whole cuts or scrolls.
TEST(WireLogWindowView, ColumnsFollowTheirTextsInTheDesktopsFont) {
  const testing_cells::DesktopFont desktop(QFont(QStringLiteral("DejaVu Serif"), 12));
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    WireWindowBench bench;
    bench.test.settings->set(appmodel::setting_keys::kTextScale, scale);
    TextSizeRoot root(bench.model->facts());
    record_descriptions(bench.tape, 12);
    bench.model->wire_log_model().show_wire_log();
    WireLogWindow& window = bench.open();
    ASSERT_EQ(window.rows()->rowCount(), 12);
    for (const int width : {980, 1366, 1900}) {
      SCOPED_TRACE(width);
      window.resize(width, window.height());
      settle();
      const QTableView* table = window.table();
      EXPECT_EQ(testing_cells::cut_beside_slack(table).toStdString(), "");
      int least = 0;
      for (const int text : column_text_widths(table)) least += text;
      if (least <= table->viewport()->width()) {
        EXPECT_TRUE(testing_cells::cut_cells(table).cut.isEmpty())
            << testing_cells::cut_cells(table).cut.join("; ").toStdString();
      }
    }
    EXPECT_TRUE(window.rows()->index(0, WireRowsModel::Time).data().toString().contains(QStringLiteral(".267")))
        << "the time keeps its milliseconds";
    // Too narrow for every column whole: a cut cell shows whole in its tooltip.
    window.setMinimumWidth(0);
    window.resize(window.minimumSizeHint().width(), window.height());
    settle();
    QTableView* table = window.table();
    const QModelIndex sent = window.rows()->index(0, WireRowsModel::Sent);
    if (static_cast<const QAbstractItemView*>(table)->sizeHintForIndex(sent).width() > table->columnWidth(WireRowsModel::Sent)) {
      const QRect cell = table->visualRect(sent);
      QHelpEvent help(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
      QCoreApplication::sendEvent(table->viewport(), &help);
      EXPECT_EQ(QToolTip::text(), QStringLiteral("GET PARAMETER_DESCRIPTION"));
    }
  }
}

// By the keyboard: the arrows go on from the newest row, the one the view
// follows (they had started at the top of the log, the first Up or Down
// jumping away from the newest rows), the row shows it holds the keyboard,
// and at every text size under a large desktop font each row is as tall as
// its text's lines (rows kept the 9-pt height and cut their text).
TEST(WireLogWindowView, TheArrowsGoOnFromTheNewestRowAndEveryRowHoldsItsText) {
  const testing_cells::DesktopFont large(QFont(QStringLiteral("DejaVu Sans"), 16));
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    WireWindowBench bench;
    bench.test.settings->set(appmodel::setting_keys::kTextScale, scale);
    TextSizeRoot root(bench.model->facts());
    record(bench.tape, 300);
    bench.model->wire_log_model().show_wire_log();
    WireLogWindow& window = bench.open();
    QTableView* table = window.table();
    for (int row : {0, table->model()->rowCount() - 1})
      for (int column = 0; column < WireRowsModel::ColumnCount; ++column) {
        const QFont font = table->model()->index(row, column).data(Qt::FontRole).value<QFont>();
        EXPECT_GE(table->rowHeight(row), QFontMetrics(font).lineSpacing()) << row << " " << column;
      }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect newest = table->visualRect(table->model()->index(table->model()->rowCount() - 1, 0));
    ASSERT_TRUE(table->viewport()->rect().contains(newest));
    const QImage unfocused = table->viewport()->grab(newest).toImage();
    table->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_NE(table->viewport()->grab(newest).toImage(), unfocused) << "the newest row shows not the keyboard";
    QTest::keyClick(table, Qt::Key_Up);
    settle();
    const auto& rows = bench.view().rows;
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(bench.model->wire_log_model().wire_log()->selection, rows[rows.size() - 2].number);
    EXPECT_TRUE(table->viewport()->rect().contains(
        table->visualRect(table->model()->index(table->model()->rowCount() - 2, 0))));
  }
}

TEST(WireLogWindowView, TheWindowGoesWithTheLog) {
  WireWindowBench bench;
  bench.open();
  EXPECT_FALSE(bench.window) << "shown without a log, it closes at once";

  bench.model->wire_log_model().show_wire_log();
  bench.open();
  bench.window->close();
  EXPECT_FALSE(bench.model->wire_log_model().wire_log()) << "closing drops the log";

  bench.model->wire_log_model().show_wire_log();
  bench.open();
  appmodel::TestAccess::set_wire_log(bench.model->wire_log_model(), std::nullopt);
  settle();
  EXPECT_FALSE(bench.window) << "dropping the log closes the window";
}

}  // namespace wire_log_window_test
}  // namespace veltrix::ui
