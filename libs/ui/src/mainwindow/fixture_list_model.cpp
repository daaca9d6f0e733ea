// FixtureListModel: the sections and rows of a single line.

#include "veltrix/ui/mainwindow/fixture_list_model.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/rig/rig_sidebar.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

QStandardItem* make_row(ListRowKind kind, const QString& text, bool selectable) {
  auto* row = new QStandardItem(text);
  row->setData(static_cast<int>(kind), FixtureListModel::KindRole);
  row->setEditable(false);
  row->setSelectable(selectable);
  return row;
}

void set_help(QStandardItem* row, const findings::assess::Finding& finding) {
  if (const auto topic = finding_help_topic(finding.id)) row->setData(*topic, FixtureListModel::HelpRole);
}

QStandardItem* finding_row(const findings::assess::Finding& finding) {
  QStandardItem* row = make_row(ListRowKind::Finding, QString::fromStdString(finding.text), false);
  row->setData(static_cast<int>(finding.severity), FixtureListModel::SeverityRole);
  set_help(row, finding);
  return row;
}

}  // namespace

FixtureListModel::FixtureListModel(appmodel::AppModel& model, QObject* parent)
    : QStandardItemModel(parent), model_(model) {}

std::vector<appmodel::Fixture> FixtureListModel::line_units() const {
  std::vector<appmodel::Fixture> units;
  for (const appmodel::Fixture& fixture : model_.fixtures())
    if (!fixture.universe) units.push_back(fixture);
  // Patch order, units with no known patch last, then by UID.
  const auto start = [this](const appmodel::Fixture& f) -> int {
    const auto found = model_.reading_model().snapshots().find(f.uid);
    if (found == model_.reading_model().snapshots().end() || !found->second ||
        !patch_label(found->second))
      return 1000;
    return found->second->config.start_address;
  };
  std::stable_sort(units.begin(), units.end(), [&](const appmodel::Fixture& a, const appmodel::Fixture& b) {
    const int sa = start(a), sb = start(b);
    return sa != sb ? sa < sb : a.uid < b.uid;
  });
  return units;
}

void FixtureListModel::rebuild() {
  if (model_.rig_connection()) return fill_rig_rows(*this, model_, rig_filter_);
  clear();
  const std::vector<appmodel::Fixture> units = line_units();
  const auto& roster = model_.reading_model().roster();
  const std::size_t roster_findings = roster ? roster->findings.size() : 0;
  const SidebarSections sections =
      sidebar_sections(model_.reading_model().unresolved().size(), roster_findings,
                       model_.reading_model().line_findings().size(), units.size());
  if (sections.could_not_be_listed) {
    QStandardItem* header = make_row(ListRowKind::Section, tr("Could not be listed"), false);
    for (const auto& unresolved : model_.reading_model().unresolved()) {
      QString label = QString::fromStdString(unresolved.uid.to_string());
      if (unresolved.through) label += QStringLiteral(" – ") + QString::fromStdString(unresolved.through->to_string());
      QStandardItem* row = make_row(ListRowKind::Unresolved, label, false);
      row->setData(static_cast<int>(unresolved.finding.severity), SeverityRole);
      row->setData(QString::fromStdString(unresolved.finding.text), DetailRole);
      set_help(row, unresolved.finding);
      header->appendRow(row);
    }
    appendRow(header);
  }
  if (sections.line) {
    QStandardItem* header = make_row(ListRowKind::Section, tr("Line"), false);
    if (roster)
      for (const auto& finding : roster->findings) header->appendRow(finding_row(finding));
    for (const auto& finding : model_.reading_model().line_findings())
      header->appendRow(finding_row(finding.finding));
    appendRow(header);
  }
  QStandardItem* fixtures = make_row(ListRowKind::Section, tr("Fixtures"), false);
  if (sections.line_row) {
    QStandardItem* line = make_row(ListRowKind::LineRow, tr("Patch and findings"), true);
    line->setData(QStringLiteral("line"), IdRole);
    const auto count = static_cast<long long>(units.size());
    line->setData(inflected(count, tr("%1 unit"), tr("%1 units")).arg(count), DetailRole);
    fixtures->appendRow(line);
  }
  for (const appmodel::Fixture& unit : units) {
    QStandardItem* row = make_row(ListRowKind::Fixture, QString::fromStdString(unit.uid), true);
    row->setData(QString::fromStdString(unit.uid), IdRole);
    fixtures->appendRow(row);
  }
  appendRow(fixtures);
}

QModelIndex FixtureListModel::find(const QString& id) const {
  if (id.isEmpty()) return {};
  for (int section = 0; section < rowCount(); ++section) {
    const QModelIndex parent = index(section, 0);
    if (parent.data(IdRole).toString() == id) return parent;  // a rig's universe header
    for (int row = 0; row < rowCount(parent); ++row) {
      const QModelIndex at = index(row, 0, parent);
      if (at.data(IdRole).toString() == id) return at;
    }
  }
  return {};
}

QVariant FixtureListModel::data(const QModelIndex& index, int role) const {
  if (QStandardItemModel::data(index, KindRole).toInt() != static_cast<int>(ListRowKind::Fixture) ||
      (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::AccessibleDescriptionRole))
    return QStandardItemModel::data(index, role);
  const FixtureRowLook look =
      fixture_row_look(fixture_row_facts(model_, QStandardItemModel::data(index, IdRole).toString().toStdString()));
  if (role == Qt::DisplayRole) return look.title;
  if (role == Qt::AccessibleDescriptionRole) return look.accessible_value;
  // One element that reads its lines in order.
  QStringList parts;
  if (look.patch) parts << look.patch_accessible;
  parts << look.title;
  if (look.mark) parts << look.mark->text;
  if (look.identify_mark) parts << tr("Identifying");
  if (look.left_alone_line) parts << tr("Left alone");
  if (look.model_file_line) parts << *look.model_file_line;
  parts << look.subtitle;
  if (look.serial_line) parts << *look.serial_line;
  return parts.join(QStringLiteral(", "));
}

}  // namespace veltrix::ui
