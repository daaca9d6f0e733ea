// RigSidebar: notices, findings across universes and one group per universe.

#include "veltrix/ui/mainwindow/rig_sidebar.hpp"

#include <QtCore/QCoreApplication>

#include "list_row.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"

namespace veltrix::ui {
namespace {

// A finding across universes stands in at most this many lines beside a
// 13-pixel body (at a larger text as many fewer, at least one), the rest in its
// tooltip and its help: a few of them, often near alike, leave the
// universes under them in view.
constexpr int kAcrossLines = 4;

// The list's own rows: each keeps the height it was measured at.
QStandardItem* row(int kind, const QString& text, bool selectable) { return make_list_row(kind, text, selectable); }

QString rig_sidebar_tr(const char* text) {
  return QCoreApplication::translate("RigSidebar", text);
}

}  // namespace

QString universe_selection(std::uint16_t universe) { return QStringLiteral("universe:%1").arg(universe); }

QStandardItem* rig_unit_row(const appmodel::Fixture& unit) {
  QStandardItem* item = row(static_cast<int>(ListRowKind::Fixture), QString::fromStdString(unit.uid), true);
  item->setData(QString::fromStdString(unit.uid), FixtureListModel::IdRole);
  return item;
}

QString rig_header_look_text(const appmodel::Readings& readings, const appmodel::WatchModel& watch,
                             const appmodel::MonitorModel& monitor, const appmodel::UniverseLine& line,
                             std::size_t problems) {
  return universe_header_look_text(
      universe_header_look(universe_header_facts(readings, watch, monitor, line, problems)));
}

void fill_rig_rows(QStandardItemModel& rows, const appmodel::CoreFacts& facts, const appmodel::Readings& readings,
                   const appmodel::WatchModel& watch, const appmodel::MonitorModel& monitor, const RigFilter& filter) {
  rows.clear();
  if (!facts.rig_notices().empty()) {
    QStandardItem* section =
        row(static_cast<int>(ListRowKind::Section), rig_sidebar_tr("Opening the rig"), false);
    for (const auto& notice : facts.rig_notices())
      section->appendRow(row(static_cast<int>(RigRowKind::Notice), QString::fromStdString(notice.text()), false));
    rows.appendRow(section);
  }
  if (!facts.across().empty()) {
    QStandardItem* section =
        row(static_cast<int>(ListRowKind::Section), rig_sidebar_tr("Across universes"), false);
    section->setData(true, AcrossRole);
    for (const auto& across : facts.across()) {
      QStandardItem* finding =
          row(static_cast<int>(ListRowKind::Finding), QString::fromStdString(across.finding.text), false);
      finding->setData(static_cast<int>(across.finding.severity), FixtureListModel::SeverityRole);
      finding->setData(kAcrossLines, FixtureListModel::LinesRole);
      if (const auto topic = finding_help_topic(across.finding.id)) finding->setData(*topic, FixtureListModel::HelpRole);
      section->appendRow(finding);
    }
    rows.appendRow(section);
  }
  for (const appmodel::UniverseLine& line : facts.universes()) {
    // The line's units and problems asked once: a crowded universe lists a thousand.
    const std::vector<appmodel::Fixture>& all = watch.fixtures_in(line);
    const std::size_t problems = watch.problems_in(line);
    std::vector<appmodel::Fixture> units;
    for (const auto& unit : all)
      if (matches(watch, unit, filter)) units.push_back(unit);
    if (!shows_group(!units.empty(), filter, problems)) continue;
    QStandardItem* header = row(static_cast<int>(RigRowKind::UniverseHeader),
                                rig_sidebar_tr("Universe %1").arg(line.universe), true);
    header->setData(universe_selection(line.universe), FixtureListModel::IdRole);
    header->setData(line.universe, UniverseRole);
    header->setData(rig_header_look_text(readings, watch, monitor, line, problems), FixtureListModel::LookRole);
    if (line.error) {
      QStandardItem* error = row(static_cast<int>(RigRowKind::UniverseError), QString::fromStdString(*line.error), false);
      error->setData(line.universe, UniverseRole);
      header->appendRow(error);
    }
    for (const auto& unit : units) header->appendRow(rig_unit_row(unit));
    for (const auto& uid : line.twins) {
      QStandardItem* twin = row(static_cast<int>(RigRowKind::Twin), QString::fromStdString(uid), false);
      twin->setData(line.universe, UniverseRole);
      if (const auto first = first_universe(facts, uid)) twin->setData(*first, FirstUniverseRole);
      header->appendRow(twin);
    }
    rows.appendRow(header);
  }
}

}  // namespace veltrix::ui
