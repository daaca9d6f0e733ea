// FixtureListModel: the sections and rows of a single line.

#include "veltrix/ui/mainwindow/fixture_list_model.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

// A row of the list that keeps the height its delegate measured it at: the
// list asks every row's height again at each of its layouts, and a line of
// many units lays out on each of their changes. Any change to the row's data
// forgets the height.
class ListRow final : public QStandardItem {
 public:
  static constexpr int kType = QStandardItem::UserType + 42;
  using QStandardItem::QStandardItem;
  int type() const override { return kType; }
  void setData(const QVariant& value, int role) override {
    kept_ = {};
    QStandardItem::setData(value, role);
  }
  FixtureListModel::KeptHeight kept_;
};

QStandardItem* make_row(ListRowKind kind, const QString& text, bool selectable) {
  auto* row = new ListRow(text);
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

// A unit row's look in one text: two looks that draw alike give the same
// text. The dot's colour is the reading's rollup.
QString fixture_look_text(const FixtureRowFacts& facts, const FixtureRowLook& look) {
  const QChar cut(u'\x1f');
  QStringList parts;
  parts << QString::number(look.top_opacity) << QString::number(look.dot) << QString::number(look.dot_opacity)
        << look.dot_tooltip << (look.patch ? QStringLiteral("+") + *look.patch : QString()) << look.patch_tooltip
        << look.patch_accessible << look.title
        << (look.mark ? look.mark->symbol + cut + QString::number(static_cast<int>(look.mark->colour)) + cut +
                            look.mark->text
                      : QString())
        << QString::number(look.identify_mark) << QString::number(look.left_alone_line)
        << (look.model_file_line ? QStringLiteral("+") + *look.model_file_line : QString()) << look.subtitle
        << (look.serial_line ? QStringLiteral("+") + *look.serial_line : QString()) << look.serial_tooltip
        << look.accessible_value;
  if (facts.rollup) parts << QString::number(static_cast<int>(*facts.rollup));
  return parts.join(cut);
}

// What tells one row from another at its level: its kind and its id, or its text without one.
QString list_row_key(const QStandardItem* item) {
  const QString id = item->data(FixtureListModel::IdRole).toString();
  return QString::number(item->data(FixtureListModel::KindRole).toInt()) + QLatin1Char('\n') +
         (id.isEmpty() ? item->data(Qt::DisplayRole).toString() : id);
}

// Marks a laid-out row whose children are the ones the list shows already:
// they are left as they are. Never copied into the list.
constexpr int kListKeepsChildrenRole = Qt::UserRole + 60;

// Every role a row of the list holds.
constexpr int kListRowRoles[] = {Qt::DisplayRole,          FixtureListModel::KindRole, FixtureListModel::IdRole,
                                 FixtureListModel::SeverityRole, FixtureListModel::DetailRole,
                                 FixtureListModel::HelpRole, FixtureListModel::LookRole, UniverseRole,
                                 FirstUniverseRole};

// Gives `into` what `from` holds; a role that is already the same is left
// alone. The model says nothing here: true when something changed, with the
// roles that did (none named when the flags did).
bool copy_list_row(QStandardItem* into, const QStandardItem* from, QList<int>& roles) {
  bool changed = false;
  bool flags = false;
  for (const int role : kListRowRoles) {
    const QVariant value = from->data(role);
    if (into->data(role) != value) {
      into->setData(value, role);
      if (!roles.contains(role)) roles.append(role);
      changed = true;
    }
  }
  if (into->flags() != from->flags()) {
    into->setFlags(from->flags());
    changed = flags = true;
  }
  if (flags) roles.clear();
  return changed;
}

// Tells the list which of `parent`'s children changed: one range for each
// run of rows below one another. A view of a tree works out where a row is
// for each row it is told of, which on a long line costs more than the change.
void tell_changed_rows(QStandardItem* parent, std::vector<QStandardItem*>& changed, const QList<int>& roles) {
  if (changed.empty()) return;
  QStandardItemModel* model = parent->model();
  std::vector<int> rows;
  rows.reserve(changed.size());
  for (const QStandardItem* item : changed) rows.push_back(item->row());
  std::sort(rows.begin(), rows.end());
  const QModelIndex under = parent->index();
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t last = first;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    Q_EMIT model->dataChanged(model->index(rows[first], 0, under), model->index(rows[last], 0, under), roles);
    first = last + 1;
  }
  changed.clear();
}

// Makes the children of `into` those of `from`, in place: rows that stay are
// kept (and their children made alike), rows no longer there are removed, new
// ones inserted where they belong. Takes the rows of `from`.
void sync_list_rows(QStandardItem* into, QStandardItem* from) {
  std::vector<QStandardItem*> wanted;
  while (from->rowCount() > 0) wanted.push_back(from->takeRow(0).front());
  std::vector<QString> keys;
  keys.reserve(wanted.size());
  for (const QStandardItem* item : wanted) keys.push_back(list_row_key(item));
  // Rows that stay are given their new data quietly and told of together at
  // the end; a row before `at` stays where it is.
  std::vector<QStandardItem*> changed;
  QList<int> roles;
  bool every_role = false;
  int at = 0;
  for (std::size_t i = 0; i < wanted.size();) {
    if (at < into->rowCount()) {
      QStandardItem* old = into->child(at);
      const QString key = list_row_key(old);
      if (key == keys[i]) {
        QStandardItemModel* model = old->model();
        const bool was_blocked = model->blockSignals(true);
        QList<int> row_roles;
        const bool row_changed = copy_list_row(old, wanted[i], row_roles);
        model->blockSignals(was_blocked);
        if (row_changed) {
          changed.push_back(old);
          every_role = every_role || row_roles.isEmpty();
          for (const int role : row_roles)
            if (!roles.contains(role)) roles.append(role);
        }
        if (!wanted[i]->data(kListKeepsChildrenRole).toBool()) sync_list_rows(old, wanted[i]);
        delete wanted[i];
        ++i;
        ++at;
        continue;
      }
      // A row wanted nowhere further on goes; otherwise the wanted one comes in before it.
      if (std::find(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.end(), key) == keys.end()) {
        into->removeRow(at);
        continue;
      }
    }
    into->insertRow(at, wanted[i]);
    ++i;
    ++at;
  }
  if (at < into->rowCount()) into->removeRows(at, into->rowCount() - at);
  if (every_role) roles.clear();
  tell_changed_rows(into, changed, roles);
}

}  // namespace

FixtureListModel::FixtureListModel(FixtureRowSources sources, const appmodel::ReadingModel& reading,
                                   QObject* parent)
    : QStandardItemModel(parent), sources_(sources), reading_(reading) {}

std::vector<appmodel::Fixture> FixtureListModel::line_units() const {
  // Patch order, units with no known patch last, then by UID: each unit's
  // start is looked up once, not at every comparison.
  struct Placed {
    int start;
    const appmodel::Fixture* unit;
  };
  const auto& snapshots = sources_.readings.snapshots();
  std::vector<Placed> placed;
  placed.reserve(sources_.facts.fixtures().size());
  for (const appmodel::Fixture& fixture : sources_.facts.fixtures()) {
    if (fixture.universe) continue;
    const auto found = snapshots.find(fixture.uid);
    const bool patched = found != snapshots.end() && found->second && patch_label(found->second);
    placed.push_back({patched ? found->second->config.start_address : 1000, &fixture});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.start != b.start ? a.start < b.start : a.unit->uid < b.unit->uid;
  });
  std::vector<appmodel::Fixture> units;
  units.reserve(placed.size());
  for (const Placed& unit : placed) units.push_back(*unit.unit);
  return units;
}

void FixtureListModel::rebuild() {
  QStandardItemModel laid_out;
  if (sources_.facts.rig_connected()) {
    line_findings_shown_.reset();
    fill_rig_rows(laid_out, sources_.facts, sources_.readings, sources_.watch, sources_.monitor,
                  rig_filter_);
  } else {
    fill_line_rows(laid_out);
  }
  // Looks written in another locale are written again.
  if (const QLocale now; now != looks_locale_) {
    looks_.clear();
    looks_locale_ = now;
  }
  QHash<QString, const appmodel::Fixture*> units;
  units.reserve(static_cast<qsizetype>(sources_.facts.fixtures().size()));
  for (const appmodel::Fixture& fixture : sources_.facts.fixtures())
    units.insert(QString::fromStdString(fixture.uid), &fixture);
  // The looks of units no longer listed go with their rows.
  QHash<QString, UnitLook> looks;
  looks.reserve(looks_.size());
  give_looks(laid_out.invisibleRootItem(), units, looks_, looks);
  looks_.swap(looks);
  sync_list_rows(invisibleRootItem(), laid_out.invisibleRootItem());
}

void FixtureListModel::give_looks(QStandardItem* parent, const QHash<QString, const appmodel::Fixture*>& units,
                                  QHash<QString, UnitLook>& kept, QHash<QString, UnitLook>& looks) {
  for (int row = 0; row < parent->rowCount(); ++row) {
    QStandardItem* item = parent->child(row);
    if (item->data(KindRole).toInt() == static_cast<int>(ListRowKind::Fixture)) {
      const QString uid = item->data(IdRole).toString();
      const appmodel::Fixture* unit = units.value(uid);
      FixtureRowFacts facts = unit ? fixture_row_facts(sources_, *unit) : fixture_row_facts(sources_, uid.toStdString());
      UnitLook look;
      if (const auto found = kept.find(uid); found != kept.end() && found->facts == facts) {
        look = std::move(*found);
        kept.erase(found);
      } else {
        look.facts = std::move(facts);
        look.look = fixture_row_look(look.facts);
        look.text = fixture_look_text(look.facts, look.look);
        ++looks_worked_out_;
      }
      item->setData(look.text, LookRole);
      looks.insert(uid, std::move(look));
    }
    give_looks(item, units, kept, looks);
  }
}

const FixtureListModel::UnitLook* FixtureListModel::unit_look(const QModelIndex& index) const {
  if (!index.isValid() ||
      QStandardItemModel::data(index, KindRole).toInt() != static_cast<int>(ListRowKind::Fixture))
    return nullptr;
  const auto found = looks_.constFind(QStandardItemModel::data(index, IdRole).toString());
  return found != looks_.constEnd() ? &*found : nullptr;
}

bool FixtureListModel::shows_line_findings(const LineFindingsShown& shown) const {
  // Only while the list holds the section they were laid out in.
  for (int section = 0; section < rowCount(); ++section) {
    const QModelIndex at = index(section, 0);
    if (at.data(KindRole).toInt() == static_cast<int>(ListRowKind::Section) && at.data().toString() == tr("Line"))
      return rowCount(at) == static_cast<int>(shown.roster.size() + shown.line.size());
  }
  return false;
}

void FixtureListModel::fill_line_rows(QStandardItemModel& rows) {
  const std::vector<appmodel::Fixture> units = line_units();
  const auto& roster = reading_.roster();
  const std::size_t roster_findings = roster ? roster->findings.size() : 0;
  const SidebarSections sections = sidebar_sections(reading_.unresolved().size(), roster_findings,
                                                    sources_.watch.line_findings().size(), units.size());
  if (sections.could_not_be_listed) {
    QStandardItem* header = make_row(ListRowKind::Section, tr("Could not be listed"), false);
    for (const auto& unresolved : reading_.unresolved()) {
      QString label = QString::fromStdString(unresolved.uid.to_string());
      if (unresolved.through) label += QStringLiteral(" – ") + QString::fromStdString(unresolved.through->to_string());
      QStandardItem* row = make_row(ListRowKind::Unresolved, label, false);
      row->setData(static_cast<int>(unresolved.finding.severity), SeverityRole);
      row->setData(QString::fromStdString(unresolved.finding.text), DetailRole);
      set_help(row, unresolved.finding);
      header->appendRow(row);
    }
    rows.appendRow(header);
  }
  if (sections.line) {
    QStandardItem* header = make_row(ListRowKind::Section, tr("Line"), false);
    // A long line has many findings: the rows of the same findings are not
    // laid out and compared again.
    const std::vector<findings::assess::Finding> no_roster_findings;
    const auto& roster_rows = roster ? roster->findings : no_roster_findings;
    const auto& line_rows = sources_.watch.line_findings();
    if (line_findings_shown_ && line_findings_shown_->roster == roster_rows && line_findings_shown_->line == line_rows &&
        shows_line_findings(*line_findings_shown_)) {
      header->setData(true, kListKeepsChildrenRole);
    } else {
      for (const auto& finding : roster_rows) header->appendRow(finding_row(finding));
      for (const auto& finding : line_rows) header->appendRow(finding_row(finding.finding));
      line_findings_shown_ = LineFindingsShown{roster_rows, line_rows};
    }
    rows.appendRow(header);
  } else {
    line_findings_shown_.reset();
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
  rows.appendRow(fixtures);
}

namespace {

ListRow* list_row_at(const FixtureListModel& model, const QModelIndex& index) {
  QStandardItem* item = model.itemFromIndex(index);
  return item && item->type() == ListRow::kType ? static_cast<ListRow*>(item) : nullptr;
}

}  // namespace

std::optional<int> FixtureListModel::kept_height(const QModelIndex& index, int width, double scale,
                                                 int fonts) const {
  const ListRow* row = list_row_at(*this, index);
  if (!row || row->kept_.height < 0 || row->kept_.width != width || row->kept_.scale != scale ||
      row->kept_.fonts != fonts)
    return std::nullopt;
  return row->kept_.height;
}

void FixtureListModel::keep_height(const QModelIndex& index, int width, double scale, int fonts,
                                   int height) const {
  if (ListRow* row = list_row_at(*this, index)) row->kept_ = {width, scale, fonts, height};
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
  // The look the row was laid out with; a row still being taken away works its own out.
  const UnitLook* kept = unit_look(index);
  const FixtureRowLook look =
      kept ? kept->look
           : fixture_row_look(fixture_row_facts(sources_, QStandardItemModel::data(index, IdRole).toString().toStdString()));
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
