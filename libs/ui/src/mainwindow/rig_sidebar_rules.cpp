// Rig sidebar rules: the filter, the groups and the universe header texts.

#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/rig/locale_text.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

// Decides which units and universe groups pass the sidebar's filter, and turns a universe line's
// state into the words and marks of its header. universe_header_facts gathers plain values from
// the models, universe_header_look words them, and universe_header_look_text packs the result into
// one string that fill_rig_rows stores on the header's row. universe_header_look_of_text is the
// way back to a look. The functions keep no state of their own, so a header changes when it is
// built again from fresh facts.
bool trimmed_away(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString rig_sidebar_rules_tr(const char* text) {
  return QCoreApplication::translate("RigSidebar", text);
}

}  // namespace

// Trims tabs and Unicode space separators, the no-break space among them, from both ends and keeps
// those inside: "  par 64 " becomes "par 64". A text of blanks alone comes out empty, which the
// filter takes as no query.
QString query_of(const QString& typed) {
  qsizetype start = 0, end = typed.size();
  while (start < end && trimmed_away(typed[start])) ++start;
  while (end > start && trimmed_away(typed[end - 1])) --end;
  return typed.mid(start, end - start);
}

bool matches_text(const std::vector<QString>& candidates, const QString& query) {
  if (query.isEmpty()) return true;
  for (const QString& candidate : candidates)
    if (contains_ignoring_case(candidate, query)) return true;
  return false;
}

std::vector<QString> filter_candidates(const appmodel::WatchModel& watch, const appmodel::Fixture& unit) {
  const auto text_of = [](const auto& text) { return text ? QString::fromStdString(text->shown) : QString(); };
  return {QString::fromStdString(unit.title()),
          unit.identity ? text_of(unit.identity->device_label) : QString(),
          unit.identity ? text_of(unit.identity->model_description) : QString(),
          QString::fromStdString(unit.uid),
          QString::fromStdString(watch.patch_label(unit).value_or(""))};
}

bool matches(const appmodel::WatchModel& watch, const appmodel::Fixture& unit, const RigFilter& filter) {
  if (filter.problems_only && !watch.has_problem(unit)) return false;
  if (filter.query.isEmpty()) return true;
  return matches_text(filter_candidates(watch, unit), filter.query);
}

// With a filter on and no unit passing, a query hides the group whatever its problems, while the
// problems filter alone still shows a line that has some. So problems = 2 with no unit passing
// gives true under an empty query and false under "par".
bool shows_group(bool any_unit_passes, const RigFilter& filter, std::size_t problems) {
  if (any_unit_passes || !filter.filtering()) return true;
  if (!filter.query.isEmpty()) return false;
  return problems > 0;
}

bool expanded(const RigFilter& filter, const std::set<std::uint16_t>& stored, std::uint16_t universe) {
  return filter.filtering() || stored.contains(universe);
}

UniverseHeaderLook universe_header_look(const UniverseHeaderFacts& facts) {
  UniverseHeaderLook look;
  // A line error outranks the units' rollup; with neither, the dot stays empty.
  look.dot = facts.error ? std::optional(findings::assess::Severity::Error) : facts.rollup;
  look.title = rig_sidebar_rules_tr("Universe %1").arg(facts.universe);
  // Equal counts name the whole, so 12 of 12 reads "12 units"; 9 of 12 reads "9 of 12 chosen" and
  // brings the tooltip.
  if (facts.chosen == facts.total) {
    look.counts =
        inflected(facts.total, rig_sidebar_rules_tr("%1 unit"), rig_sidebar_rules_tr("%1 units"))
            .arg(facts.total);
  } else {
    look.counts = rig_sidebar_rules_tr("%1 of %2 chosen").arg(facts.chosen).arg(facts.total);
    look.counts_tooltip = rig_sidebar_rules_tr(
        "The bench talks only to the units chosen. Choose units by right-clicking them, or this "
        "universe's header.");
  }
  if (facts.problems > 0)
    look.problems = inflected(facts.problems, rig_sidebar_rules_tr("%1 problem"),
                              rig_sidebar_rules_tr("%1 problems"))
                        .arg(facts.problems);
  // The port address stands in where the line has no node.
  look.where = QString::fromStdString(facts.node.value_or(facts.port_address));
  look.watched = facts.watched;
  look.silent = facts.watched && facts.silent;
  if (look.watched) {
    look.watch_symbol =
        look.silent ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("waveform.path.ecg");
    look.watch_tooltip = rig_sidebar_rules_tr("The whole universe is being watched");
    look.watch_accessible =
        look.silent ? rig_sidebar_rules_tr(
                          "The whole universe is being watched, and a unit is not answering")
                    : rig_sidebar_rules_tr("The whole universe is being watched");
  }
  return look;
}

UniverseHeaderFacts universe_header_facts(const appmodel::Readings& readings, const appmodel::WatchModel& watch,
                                          const appmodel::MonitorModel& monitor, const appmodel::UniverseLine& line) {
  return universe_header_facts(readings, watch, monitor, line, watch.problems_in(line));
}

// Takes the problem count from the caller, since fill_rig_rows has already asked the watch for it;
// the overload above asks for itself.
UniverseHeaderFacts universe_header_facts(const appmodel::Readings& readings, const appmodel::WatchModel& watch,
                                          const appmodel::MonitorModel& monitor, const appmodel::UniverseLine& line,
                                          std::size_t problems) {
  UniverseHeaderFacts facts;
  facts.universe = line.universe;
  // Every unit that answers on the line: those listed under it, and those
  // listed on the universe they were found on first (its twin rows), which
  // are on this line too. The units' counts and rollup are the watch's
  // tally of them, not counted here over every unit at each refresh.
  facts.total = watch.fixtures_in(line).size() + line.twins.size();
  facts.chosen = watch.units_chosen_in(line);
  // The chosen count must cover the same units as the total, twins included. With 10 units listed
  // and all chosen, and 2 twins of which one is left alone, this gives 11 of 12.
  for (const auto& uid : line.twins)
    if (!readings.left_alone().contains(uid)) ++facts.chosen;
  facts.problems = problems;
  facts.error = line.error.has_value();
  facts.rollup = watch.rollup(line);
  facts.node = line.node;
  facts.port_address = line.port_address;
  const auto& line_monitor = monitor.line_monitor();
  facts.watched = line_monitor && line_monitor->running() && line_monitor->universe == line.universe;
  // watched being true means line_monitor is set, so the dereference is reached only then.
  facts.silent = facts.watched && !line_monitor->silent_now().empty();
  return facts;
}

}  // namespace veltrix::ui

namespace veltrix::ui {

namespace {
constexpr char16_t kLookCut = u'\x1f';
// Must match the number of entries universe_header_look_text joins, or no text would read back.
constexpr int kLookFields = 11;
}  // namespace

QString universe_header_look_text(const UniverseHeaderLook& look) {
  return QStringList{look.dot ? QString::number(static_cast<int>(*look.dot)) : QString(),
                     look.title,
                     look.counts,
                     look.counts_tooltip,
                     look.problems,
                     look.where,
                     QString::number(look.watched),
                     QString::number(look.silent),
                     look.watch_symbol,
                     look.watch_tooltip,
                     look.watch_accessible}
      .join(QChar(kLookCut));
}

std::optional<UniverseHeaderLook> universe_header_look_of_text(const QString& text) {
  // The split keeps empty parts, so a look with no tooltip or problems still yields 11 fields. A
  // title or other text that held the cut character would give more and be refused.
  const QStringList fields = text.split(QChar(kLookCut));
  if (fields.size() != kLookFields) return std::nullopt;
  UniverseHeaderLook look;
  // An empty field means no dot; it must not be read as a number, which would refuse the whole
  // text.
  if (!fields[0].isEmpty()) {
    bool number = false;
    const int dot = fields[0].toInt(&number);
    if (!number) return std::nullopt;
    look.dot = static_cast<findings::assess::Severity>(dot);
  }
  look.title = fields[1];
  look.counts = fields[2];
  look.counts_tooltip = fields[3];
  look.problems = fields[4];
  look.where = fields[5];
  look.watched = fields[6] == QLatin1String("1");
  look.silent = fields[7] == QLatin1String("1");
  look.watch_symbol = fields[8];
  look.watch_tooltip = fields[9];
  look.watch_accessible = fields[10];
  // Only what a look writes: the text of the look read is the text given.
  if (universe_header_look_text(look) != text) return std::nullopt;
  return look;
}

}  // namespace veltrix::ui
