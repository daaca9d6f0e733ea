// The wire log window over a fake line's tape, a saved file and the log kept
// when a connection ended: the newest page of a live log, the filter's jump
// to the first or newest page, pages and follows that arrive too late
// dropped, an older page left in place while following, a file that cannot
// be read, and the export that writes the held log once as ".jsonl".

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <filesystem>
#include <fstream>

#include "held_background_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/client/tasks/wire_view.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace wire_log_test {

namespace fs = std::filesystem;
using rdm::wire::Exchange;
using testing::FakeLineClient;

// Appends `count` exchanges to the tape; late ones are the notable kind.
void record(const std::shared_ptr<session::WireLog>& log, int count, bool late = false) {
  Exchange exchange;
  exchange.kind = rdm::wire::Kind::DmxStop;
  exchange.outcome = late ? rdm::wire::Outcome::Late : rdm::wire::Outcome::OnTime;
  for (int i = 0; i < count; ++i) log->tape().append(exchange);
}

// Every read in the background has finished and what it brought is applied.
void settle() {
  for (int round = 0; round < 6; ++round) {
    client::background_pool().waitForDone();
    QCoreApplication::processEvents();
  }
}

struct WireBench {
  ModelServicesForTest test;
  std::shared_ptr<testing::NullPlatformServices> panels = test.platform;
  std::unique_ptr<AppModel> model;
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();
  std::shared_ptr<session::WireLog> tape = line->keep_wire_log();

  WireBench() {
    model = std::make_unique<AppModel>(test.services());
    TestAccess::set_client(*model, line);
    TestAccess::set_connection(*model, Connection::connected("Simulator"));
  }
  ~WireBench() { settle(); }
  const state::wire::WireView& view() const {
    return *model->wire_log_model().wire_log()->view;
  }
};

TEST(WireLogWindow, ASingleLineOpensOnItsNewestPageAndNoLogOpensNothing) {
  WireBench bench;
  AppModel& model = *bench.model;
  record(bench.tape, 2500);
  model.wire_log_model().show_wire_log();
  ASSERT_TRUE(model.wire_log_model().wire_log());
  EXPECT_EQ(model.wire_log_model().wire_log()->id(), "connection-0");
  EXPECT_EQ(model.wire_log_model().wire_log_window_request(), 1);
  settle();
  ASSERT_TRUE(model.wire_log_model().wire_log()->view);
  EXPECT_EQ(bench.view().matched, 2500u);
  EXPECT_EQ(bench.view().offset, 2000u);
  EXPECT_EQ(bench.view().rows.size(), 500u);

  ModelServicesForTest other;
  AppModel idle(other.services());
  idle.wire_log_model().show_wire_log();
  EXPECT_FALSE(idle.wire_log_model().wire_log()) << "no line and no ended log";
  EXPECT_EQ(idle.wire_log_model().wire_log_window_request(), 0);
}

TEST(WireLogWindow, TheFilterJumpsAndAPageReadForAnotherFilterIsDropped) {
  WireBench bench;
  AppModel& model = *bench.model;
  record(bench.tape, 2500);
  record(bench.tape, 3, true);
  model.wire_log_model().show_wire_log();
  settle();
  model.wire_log_model().show_wire_log_page(0, false);
  settle();
  EXPECT_EQ(bench.view().offset, 0u);

  model.wire_log_model().show_wire_log_page(0, true);  // a live log jumps to its newest page
  settle();
  EXPECT_TRUE(model.wire_log_model().wire_log()->notable_only);
  EXPECT_EQ(bench.view().matched, 3u);
  EXPECT_EQ(bench.view().offset, 0u);

  // Switched on and off again before either page arrives: only the last shows.
  model.wire_log_model().show_wire_log_page(0, false);
  model.wire_log_model().show_wire_log_page(std::nullopt, true);
  model.wire_log_model().show_wire_log_page(std::nullopt, false);
  settle();
  EXPECT_FALSE(model.wire_log_model().wire_log()->notable_only);
  EXPECT_EQ(bench.view().matched, 2503u);
  EXPECT_EQ(bench.view().offset, 2000u);

  // A file jumps to its first page.
  ModelServicesForTest files;
  const fs::path saved = files.dir.path() / "visit.jsonl";
  client::LiveWireLog(bench.tape).export_to(saved.string());
  model.wire_log_model().show_wire_log_file(saved.string());
  EXPECT_EQ(model.wire_log_model().wire_log()->id(), saved.string());
  EXPECT_EQ(model.wire_log_model().wire_log_window_request(), 2);
  settle();
  ASSERT_TRUE(model.wire_log_model().wire_log()->file);
  EXPECT_EQ(bench.view().offset, 0u);
  model.wire_log_model().show_wire_log_page(2000, false);
  settle();
  EXPECT_EQ(bench.view().offset, 2000u);
  model.wire_log_model().show_wire_log_page(2000, true);
  settle();
  EXPECT_EQ(bench.view().offset, 0u);
  EXPECT_EQ(bench.view().matched, 3u);
}

TEST(WireLogWindow, FollowingShowsWhatArrivedAndLeavesAnOlderPageInPlace) {
  WireBench bench;
  AppModel& model = *bench.model;
  record(bench.tape, 2500);
  model.wire_log_model().show_wire_log();
  settle();
  int redraws = 0;
  QObject::connect(&model.wire_log_model(), &WireLogModel::wire_log_changed, [&] { ++redraws; });

  model.wire_log_model().follow_wire_log();
  settle();
  EXPECT_EQ(redraws, 0) << "an idle line redraws nothing";

  record(bench.tape, 1);
  model.wire_log_model().follow_wire_log();
  settle();
  EXPECT_EQ(bench.view().tally.exchanges, 2501u);
  EXPECT_EQ(bench.view().rows.size(), 501u);

  model.wire_log_model().show_wire_log_page(0, false);
  settle();
  record(bench.tape, 1);
  model.wire_log_model().follow_wire_log();
  settle();
  EXPECT_EQ(bench.view().offset, 0u) << "the technician reads an older page";

  // The technician pages back while a follow is on its way.
  model.wire_log_model().show_wire_log_page(std::nullopt, false);
  settle();
  record(bench.tape, 1);
  model.wire_log_model().follow_wire_log();
  model.wire_log_model().show_wire_log_page(0, false);
  settle();
  EXPECT_EQ(bench.view().offset, 0u);

  model.wire_log_model().show_ended_wire_log();
  EXPECT_EQ(model.wire_log_model().wire_log()->source, WireLogState::Source::Connection)
      << "no log was kept";
}

// The read of a file that cannot be read fails in the background: after the
// window has opened (the technician sees it empty, then the error), or
// before the window's model awaits it (a file gone fails at once). Either
// way the error names the file and the window closes.
TEST(WireLogWindow, AFileThatCannotBeReadShowsTheErrorAndClosesTheWindow) {
  for (const bool read_at_once : {false, true}) {
    SCOPED_TRACE(read_at_once ? "failed before it was awaited" : "failed after the window opened");
    WireBench bench;
    AppModel& model = *bench.model;
    const std::string missing = (bench.test.dir.path() / "gone.jsonl").string();
    bench.panels->open_answer = {QString::fromStdString(missing)};
    const int requests = model.wire_log_model().wire_log_window_request();
    {
      HeldBackgroundWork work;
      if (read_at_once) client::set_background_runner([](std::function<void()> job) { job(); });
      model.wire_log_model().open_wire_log_file();
      ASSERT_EQ(bench.panels->open_titles.size(), 1u);
      EXPECT_EQ(bench.panels->open_titles[0], "Open Wire Log");
      EXPECT_EQ(model.wire_log_model().wire_log_window_request(), requests + 1) << "the window is asked to open";
      if (!read_at_once) {
        ASSERT_TRUE(model.wire_log_model().wire_log()) << "the window opens at once, empty";
        EXPECT_EQ(model.wire_log_model().wire_log()->source, WireLogState::Source::File);
        EXPECT_EQ(work.run(), 1u) << "the read";
      }
    }
    settle();
    EXPECT_FALSE(model.wire_log_model().wire_log());
    ASSERT_TRUE(model.error_message());
    EXPECT_NE(model.error_message()->find(missing), std::string::npos) << *model.error_message();
    EXPECT_FALSE(model.busy());
  }
}

TEST(WireLogWindow, ExportWritesTheShownLogWithOneJsonlEndingAndNeverAFileAgain) {
  WireBench bench;
  AppModel& model = *bench.model;
  const fs::path dir = bench.test.dir.path();
  record(bench.tape, 5);
  auto kept = std::make_shared<session::WireLog>(
      state::wire::Tape(state::wire::WireHeader{}));
  record(kept, 2);
  TestAccess::set_ended_wire_log(model.wire_log_model(), EndedWireLog{kept, bench.test.clock->now()});

  // The file shown is not exported again.
  client::LiveWireLog(bench.tape).export_to((dir / "saved.jsonl").string());
  model.wire_log_model().show_wire_log_file((dir / "saved.jsonl").string());
  settle();
  model.wire_log_model().export_wire_log();
  EXPECT_TRUE(bench.panels->suggested.empty());

  // The ended log writes the held log, not the live one.
  model.wire_log_model().show_ended_wire_log();
  settle();
  bench.panels->save_answer = QString::fromStdString((dir / "x.jsonl.jsonl").string());
  model.wire_log_model().export_wire_log();
  ASSERT_TRUE(testing::wait_until([&] { return !model.busy(); }));
  ASSERT_EQ(bench.panels->suggested.size(), 1u);
  EXPECT_EQ(bench.panels->suggested[0], "19700101T000000Z-wire.jsonl");
  ASSERT_EQ(bench.panels->said.size(), 1u);
  EXPECT_EQ(bench.panels->said[0].title, "Export Wire Log");
  EXPECT_EQ(bench.panels->said[0].message, WireLogModel::wire_log_export_message())
      << "the panel says what it saves";
  ASSERT_TRUE(fs::exists(dir / "x.jsonl")) << "one ending kept";
  EXPECT_FALSE(fs::exists(dir / "x.jsonl.jsonl"));
  std::ifstream written(dir / "x.jsonl");
  int lines = 0;
  for (std::string text; std::getline(written, text);) ++lines;
  EXPECT_EQ(lines, 3) << "the header and the held log's two exchanges";
  ASSERT_EQ(bench.panels->revealed.size(), 1u);
  EXPECT_EQ(bench.panels->revealed[0].toStdString(), (dir / "x.jsonl").string());

  // A name chosen without the ending gets it.
  model.wire_log_model().show_wire_log();
  bench.panels->save_answer = QString::fromStdString((dir / "plain").string());
  model.wire_log_model().export_wire_log();
  ASSERT_TRUE(testing::wait_until([&] { return !model.busy(); }));
  EXPECT_TRUE(fs::exists(dir / "plain.jsonl"));
  EXPECT_FALSE(model.error_message());
}

TEST(WireLogWindow, AChosenNameKeepsOneJsonlEnding) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  for (const Case& c : {Case{"x.jsonl.jsonl", "x.jsonl"}, Case{"x.jsonl.jsonl.jsonl", "x.jsonl"},
                        Case{"/logs/a.b.jsonl.jsonl", "/logs/a.b.jsonl"}, Case{"x.jsonl", "x.jsonl"},
                        Case{"x.json.jsonl", "x.json.jsonl"}, Case{"x.jsonl.txt", "x.jsonl.txt"},
                        Case{".jsonl.jsonl", ".jsonl.jsonl"}})
    EXPECT_EQ(WireLogModel::single_jsonl(c.chosen), c.written) << c.chosen;
  EXPECT_TRUE(WireLogModel::wire_log_export_message().contains("Open Log…"));
  EXPECT_FALSE(WireLogModel::wire_log_export_message().contains("veltrix-cli"));
}

}  // namespace wire_log_test
}  // namespace veltrix::appmodel
