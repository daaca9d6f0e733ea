// The monitor, load test, line monitor, DMX, rig sheet and behaviour check steps.

#include "veltrix/ui/startup/load_steps.hpp"

#include <algorithm>
#include <limits>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/ui/startup/script_values.hpp"
#include "veltrix/ui/startup/step_waits.hpp"
#include "veltrix/ui/toolbox/whole_number.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

constexpr auto kMonitorEvery = 1s;
constexpr auto kLoadLook = 250ms;
constexpr auto kIdleLook = 100ms;
// The top of an 8-bit DMX channel; also the level dmx_value falls back to when it can't read one.
constexpr std::int64_t kFullLevel = 255;
// The hold in seconds that "end@" asks for. The count in its value says instead when stop_load is
// called.
constexpr std::int64_t kEndedEarlyHold = 60;

// The last piece between "@"s, empty ones dropped; none without an "@".
std::optional<QString> last_at_piece(const QString& value) {
  // "restart@5" gives "5"; "5" alone and "@" give none.
  if (!value.contains(QLatin1Char('@'))) return std::nullopt;
  const QStringList pieces = value.split(QLatin1Char('@'), Qt::SkipEmptyParts);
  if (pieces.isEmpty()) return std::nullopt;
  return pieces.back();
}

// Whole seconds as a wait, within what the clock holds (a negative one is none).
std::chrono::milliseconds seconds_wait(double seconds) {
  // Clamped before the cast, as a double beyond the range of int64 has no defined conversion. The
  // limit times 1000 is 1e15, well inside it, and 1.5 becomes 1500 ms.
  constexpr double kLongest = 1e12;  // about 31,700 years
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(seconds, 0.0, kLongest) * 1000.0));
}

QCoro::Task<> monitor_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.monitor_model()->start_monitor(kMonitorEvery);
  // Without a time after an "@" the monitor is left running. "restart@5" stops it after five
  // seconds, pauses for one and starts it again.
  const auto after = monitor_after(context.value);
  if (!after) co_return;
  auto watched = clock.sleep(*after);
  if (!co_await watched) co_return;
  clock.monitor_model()->stop_monitor();
  if (!context.value.startsWith(QLatin1String("restart@"))) co_return;
  auto paused = clock.sleep(1s);
  if (!co_await paused) co_return;
  clock.monitor_model()->start_monitor(kMonitorEvery);
}

// The monitor is started in each form of the value. "sheet" then calls load_test and starts no
// load, "end@N" stops the load by hand after N seconds, "summary@N" stops the monitor once the
// hold is over, and a plain N leaves both to run.
QCoro::Task<> load_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.monitor_model()->start_monitor(kMonitorEvery);
  if (context.value == QLatin1String("sheet")) {
    auto read = clock.sleep(2s);
    if (!co_await read) co_return;
    clock.monitor_model()->load_test();
    co_return;
  }
  const auto count = load_count(context.value);
  if (!count) co_return;
  // The model holds the output for 1 to 600 s whatever is asked.
  if (context.value.startsWith(QLatin1String("end@"))) {
    // The load waits for a first poll, so the monitor has at least one answer from before it.
    auto polled = clock.until(
        [&clock] {
          const appmodel::MonitorModel& monitor = *clock.monitor_model();
          return monitor.monitor() && monitor.monitor()->polls() > 0;
        },
        kLoadLook);
    if (!co_await polled) co_return;
    clock.monitor_model()->start_load(kFullLevel, kEndedEarlyHold, {});
    // The seconds are counted from when the monitor shows the load, not from the call that asked
    // for it.
    auto holding = clock.until(
        [&clock] {
          const appmodel::MonitorModel& monitor = *clock.monitor_model();
          return monitor.monitor() && monitor.monitor()->load().has_value();
        },
        kLoadLook);
    if (!co_await holding) co_return;
    auto held = clock.sleep(seconds_wait(static_cast<double>(*count)));
    if (!co_await held) co_return;
    clock.monitor_model()->stop_load();
    co_return;
  }
  // Four seconds of polling without load come first, for the readings under load to be compared
  // with.
  auto baseline = clock.sleep(4s);
  if (!co_await baseline) co_return;
  clock.monitor_model()->start_load(kFullLevel, *count, {});
  if (!context.value.startsWith(QLatin1String("summary@"))) co_return;
  // The extra four seconds let the hold run out first: "summary@30" stops the monitor 34 s after
  // the load was asked for.
  auto ran = clock.sleep(seconds_wait(static_cast<double>(*count) + 4.0));
  if (!co_await ran) co_return;
  clock.monitor_model()->stop_monitor();
}

QCoro::Task<> line_monitor_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.monitor_model()->start_line_monitor(kMonitorEvery, context.value == QLatin1String("sensors"));
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int as_int(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A change of the open DMX sheet; nothing while it is closed.
void edit_dmx(appmodel::OutputModel& output, const std::function<void(appmodel::DmxState&)>& change) {
  auto sheet = output.dmx();
  if (!sheet) return;
  change(*sheet);
  // The change reaches the model through this call, after the whole of it has been made.
  output.edit_dmx_sheet(*sheet);
}

// The level for the channel's first row and the sheet's own inputs; a
// channel without a row changes no row.
void set_level(appmodel::OutputModel& output, std::int64_t channel, std::int64_t level) {
  edit_dmx(output, [&](appmodel::DmxState& sheet) {
    sheet.value = static_cast<double>(level);
    sheet.channel = as_int(channel);
    // Rows are compared with the channel as given, before as_int narrows it.
    for (auto& row : sheet.rows)
      if (row.channel == channel) {
        row.level = as_int(level);
        break;
      }
  });
}

QCoro::Task<> dmx_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // Up to 40 looks, 0.25 s apart, for the selected unit listed (the DMX sheet
  // takes only a listed unit) and read, or left alone (a rig's unit until it
  // is chosen), which no read is coming for.
  auto read = clock.until(
      [&clock] {
        const appmodel::CoreFacts& facts = *clock.facts();
        if (!selected_listed(facts)) return false;
        const appmodel::Readings& readings = *clock.readings();
        const std::optional<std::string>& uid = facts.selected_uid();
        return readings.snapshot_of(uid).has_value() || (uid && readings.left_alone().contains(*uid));
      },
      250ms, 40);
  // False means the looks ran out or the model went away, so the model is tested before anything
  // else is done.
  const bool found = co_await read;
  if (!clock.model()) co_return;
  if (!found) {
    auto last = clock.sleep(250ms);
    if (!co_await last) co_return;
  }
  appmodel::OutputModel& output = *clock.output_model();
  // Comes before the edits, because edit_dmx does nothing while there is no sheet.
  output.send_dmx(std::nullopt);
  const DmxValue value = dmx_value(context.value);
  std::optional<DmxItem> first;
  for (const DmxItem& item : value.items) {
    // Only an "all" item has no channel here; dmx_value drops other items whose channel it can't
    // read.
    if (!item.channel) {
      edit_dmx(output, [&](appmodel::DmxState& sheet) {
        sheet.value = static_cast<double>(item.level);
        sheet.everything = true;
      });
      continue;
    }
    set_level(output, *item.channel, item.level);
    if (!first) first = item;
  }
  if (value.mode == QLatin1String("frame") || value.mode == QLatin1String("full"))
    edit_dmx(output, [&](appmodel::DmxState& sheet) {
      sheet.show_frame = true;
      sheet.full_frame = value.mode == QLatin1String("full");
    });
  // "sheet" and "frame" end here with nothing run; "full" shows the frame too but goes on to
  // run_dmx.
  if (value.mode == QLatin1String("sheet") || value.mode == QLatin1String("frame")) co_return;
  auto filled = clock.sleep(500ms);
  if (!co_await filled) co_return;
  // The model is asked of the clock again after each wait, not used through the reference taken
  // before it.
  clock.output_model()->run_dmx();
  auto held = clock.sleep(800ms);
  if (!co_await held) co_return;
  if (value.mode == QLatin1String("live")) {
    // Halved in whole numbers, so 255 becomes 127. `first` is set only from an item with a
    // channel, which makes the dereference valid; with "all" items alone nothing changes. The
    // sheet stays open.
    if (first) set_level(*clock.output_model(), *first->channel, first->level / 2);
    co_return;
  }
  clock.output_model()->close_dmx_sheet();
  if (value.mode != QLatin1String("reopen")) co_return;
  auto closed = clock.sleep(800ms);
  if (!co_await closed) co_return;
  // Read after the sheet has closed: the sheet opens again on the unit the hold names, or with
  // none given if there is no hold or it names no unit.
  const auto& hold = clock.output_model()->dmx_hold();
  clock.output_model()->send_dmx(
      hold && hold->fixture ? std::optional<std::string>(hold->fixture->to_string())
                            : std::nullopt);
}

QCoro::Task<> rig_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto idle = clock.until([&clock] { return !clock.facts()->busy(); }, kIdleLook);
  if (!co_await idle) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // Any value other than "every" exports at once, without asking for the unread units to be read.
  if (context.value == QLatin1String("every"))
    clock.rig_model()->read_every_unit_for_rig_sheet();
  else
    clock.rig_model()->export_rig();
}

QCoro::Task<> behaviour_step(StepHost host, StepContext context) {
  StepClock clock(host);
  std::optional<std::string> uid;
  // An empty variable counts as unset. With a unit named, the step waits until that one is
  // selected, since select_unit makes the selection in a step of its own, half a second after it
  // starts.
  if (const auto named = context.environment.find(QStringLiteral("VELTRIX_AUTO_UID"));
      named != context.environment.end() && !named->second.isEmpty())
    uid = named->second.toStdString();
  auto ready = clock.until(
      [&clock, uid] { return !clock.facts()->busy() && (!uid || clock.facts()->selected_uid() == uid); }, kIdleLook);
  if (!co_await ready) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.library_model()->show_behaviour(std::nullopt);
}

}  // namespace

std::optional<std::chrono::milliseconds> monitor_after(const QString& value) {
  const auto piece = last_at_piece(value);
  return piece ? script_seconds(*piece) : std::nullopt;
}

// Unlike monitor_after this needs no "@": "30" and "summary@30" both give 30.
std::optional<std::int64_t> load_count(const QString& value) {
  const QStringList pieces = value.split(QLatin1Char('@'), Qt::SkipEmptyParts);
  return pieces.isEmpty() ? std::nullopt : whole_number(pieces.back());
}

// Reads an optional mode and a list of items: "live:5=200,all=10" gives the mode "live", channel 5
// at 200, and an item without a channel at 10.
DmxValue dmx_value(const QString& value) {
  DmxValue out;
  QString items = value;
  for (const char* word : {"sheet", "live", "reopen", "frame", "full"}) {
    // The colon is part of the match, so a bare "sheet" sets no mode and is read as an item.
    const QString prefix = QString::fromLatin1(word) + QLatin1Char(':');
    if (value.startsWith(prefix)) {
      out.mode = QString::fromLatin1(word);
      items = value.mid(prefix.size());
      break;
    }
  }
  for (const QString& item : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    qsizetype from = 0;
    while (from < item.size() && item[from] == QLatin1Char('=')) ++from;
    // An item of nothing but "=" is dropped.
    if (from == item.size()) continue;
    const qsizetype equals = item.indexOf(QLatin1Char('='), from);
    const QString first = equals < 0 ? item.mid(from) : item.mid(from, equals - from);
    const QString second = equals < 0 ? QString() : item.mid(equals + 1);
    // A lone piece serves as channel and level both: "7" is channel 7 at 7, while "all" is no
    // number and so takes the full level.
    const QString& last = second.isEmpty() ? first : second;
    DmxItem read;
    read.level = whole_number(last).value_or(kFullLevel);
    if (first != QLatin1String("all")) {
      read.channel = whole_number(first);
      if (!read.channel) continue;
    }
    out.items.push_back(read);
  }
  return out;
}

// VELTRIX_AUTO_UID, which behaviour_step also reads, is registered with the line steps.
void add_load_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_MONITOR", step_body<monitor_step>());
  steps.add("VELTRIX_AUTO_LOAD", step_body<load_step>());
  steps.add("VELTRIX_AUTO_MONITOR_LINE", step_body<line_monitor_step>());
  steps.add("VELTRIX_AUTO_DMX", step_body<dmx_step>());
  steps.add("VELTRIX_AUTO_RIG", step_body<rig_step>());
  steps.add("VELTRIX_AUTO_BEHAVIOUR", step_body<behaviour_step>());
}

}  // namespace veltrix::ui
