// The rig sheet: every unit read on the line or rig in one table, built by
// the engine from each unit's latest snapshot, kept current while its window
// is open, filled on request by reading every unit (the universes of a rig at
// once), and saved as CSV with every sensor reading in a second file beside it.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <set>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "reading/read_in_turn.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/client/line/rig_line.hpp"
#include "veltrix/state/atomic/atomic.hpp"

namespace veltrix::appmodel {

namespace {

// Writes `text` at `path` in one step, or fails naming the file.
void write_csv(const std::filesystem::path& path, const std::string& text) {
  auto written = state::atomic::replace(path, text);
  if (!written)
    throw ClientError("could not write " + path.string() + ": " + written.error().message());
}

// Rebuilds an open sheet; a failure leaves it as it was.
QCoro::Task<> rebuild_quietly(RigModel* model, bool read_every) {
  try {
    auto rebuilding = model->open_rig(read_every, true);
    co_await rebuilding;
  } catch (...) {
    // The sheet keeps its rows.
  }
}

}  // namespace

QCoro::Task<> RigModel::open_rig(bool read_every, bool only_if_open) {
  LineOf<client::RigLine> line = actions_.client();
  if (!line) co_return;
  ModelGuard held = actions_.guard();
  std::vector<std::string> uids;
  for (const Fixture& unit : facts_.fixtures()) uids.push_back(unit.uid);
  auto rows_asked = answer_while(held, line->rig_rows(uids));
  auto rows = co_await rows_asked;
  if (!rows) co_return;
  std::set<std::string> with_row;
  for (const auto& row : *rows) with_row.insert(row.uid.to_string());
  auto csv_asked = answer_while(held, line->rig_csv(uids));
  std::optional<std::string> csv = co_await csv_asked;
  if (!csv) co_return;
  auto sensors_asked = answer_while(held, line->rig_sensors_csv(uids));
  std::optional<std::string> sensors = co_await sensors_asked;
  if (!sensors) co_return;
  // A window closed meanwhile drops what a refresh built for it.
  if (only_if_open && !rig()) co_return;
  RigState sheet{std::move(*rows), std::move(*csv), std::move(*sensors), read_every, {}};
  for (const Fixture& unit : facts_.fixtures())
    if (!with_row.contains(unit.uid)) sheet.unreported.push_back(unit);
  set_rig(sheet);
}

void RigModel::export_rig() {
  if (!rig()) set_rig(RigState{});  // shows at once; the old rows stay until new ones arrive
  set_rig_window_request(rig_window_request() + 1);
  actions_.run([this]() -> QCoro::Task<> { return open_rig(false, false); },
             [this] { set_rig(std::nullopt); });
}

void RigModel::refresh_rig() {
  if (!rig() || sheet_read()) return;
  rebuild_quietly(this, rig()->read_every);
}

namespace {

// The groups of units read at once, and the count of those still reading.
struct SheetReads {
  std::size_t running = 0;
  QPromise<void> all;
};

QCoro::Task<> read_group(RigModel* model, ReadingModel* reading_model, const Readings* readings,
                         ModelGuard held, std::shared_ptr<SheetReads> reads,
                         std::vector<std::string> uids,
                         void (RigModel::*set_read)(const ReadCount&), std::size_t following_at_most) {
  // A unit that does not read counts as done and stays unreported.
  QPointer<RigModel> sheet(model);
  auto reading = read_in_turn(reading_model, readings, held, std::move(uids),
                              ReadInTurn{.end_at_failure = false, .failures = nullptr, .each_ended = [sheet, set_read] {
                                if (!sheet) return;
                                if (auto count = sheet->sheet_read())
                                  ((*sheet).*set_read)(std::make_pair(count->first + 1, count->second));
                              }, .following_at_most = following_at_most});
  co_await reading;
  if (--reads->running == 0) reads->all.finish();
}

}  // namespace

void RigModel::read_every_unit_for_rig_sheet() {
  std::vector<std::vector<std::string>> groups;
  if (facts_.rig_connected()) {
    for (const UniverseLine& line : facts_.universes()) groups.push_back(line.uids);
  } else {
    groups.emplace_back();
    for (const Fixture& unit : facts_.fixtures()) groups.back().push_back(unit.uid);
  }
  int total = 0;
  for (const auto& group : groups) total += static_cast<int>(group.size());
  if (total == 0) return;
  reading_.begin_pass();
  set_sheet_read(std::make_pair(0, total));
  actions_.run(
      [this, groups]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto reads = std::make_shared<SheetReads>();
        reads->all.start();
        reads->running = groups.size();
        // A rig's universes each ask their line's findings after every read.
        const std::size_t following_at_most = facts_.rig_connected() ? 0 : ReadingModel::kFollowingAtMost;
        for (const auto& group : groups)
          read_group(this, &reading_, &readings_, held, reads, group, &RigModel::set_sheet_read, following_at_most);
        // Finished already when every group read without waiting.
        auto reads_done = answer_while(held, reads->all.future());
        std::optional<bool> all_read = co_await reads_done;
        if (!all_read) co_return;
        reading_.end_pass();
        set_sheet_read(std::nullopt);
        auto building = answer_while(held, open_rig(true, false));
        std::optional<bool> built = co_await building;
        if (!built) co_return;
        set_rig_window_request(rig_window_request() + 1);
      },
      [this] {
        reading_.end_pass();
        set_sheet_read(std::nullopt);
      });
}

void RigModel::save_rig() {
  if (!rig() || rig()->csv.empty()) return;
  actions_.run([this, sheet = *rig()]() -> QCoro::Task<> {
    const QString title = QCoreApplication::translate("AppModel", "Export Rig Sheet");
    const auto name = client::Format::rig_file_name(actions_.services().clock->now());
    const QString message =
        QCoreApplication::translate(
            "AppModel",
            "%1 units as a CSV: UID, brand and model, label, address, personality, firmware, "
            "serial, "
            "the counters and the verdict. Every sensor reading goes beside it in a second file.")
            .arg(sheet.rows.size());
    const QString proposed = QString::fromStdString(name);
    const QString filter = QCoreApplication::translate("AppModel", "Comma-separated text (*.csv)");
    std::optional<QString> chosen =
        actions_.services().platform->choose_save_file_explained(title, message, proposed, filter);
    if (!chosen || chosen->isEmpty()) co_return;
    const std::filesystem::path path = chosen->toStdString();
    write_csv(path, sheet.csv);
    QStringList written{*chosen};
    if (!sheet.sensors_csv.empty()) {
      const std::filesystem::path sensors = client::Format::sensors_file(path);
      write_csv(sensors, sheet.sensors_csv);
      written << QString::fromStdString(sensors.string());
    }
    actions_.services().platform->reveal_files_in_file_manager(written);
  });
}

}  // namespace veltrix::appmodel
