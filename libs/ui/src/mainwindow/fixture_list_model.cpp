// FixtureListModel: the sections and rows of a single line.

#include "veltrix/ui/mainwindow/fixture_list_model.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "list_row.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/findings/line/splice_in_place.hpp"
#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/longest_in_order.hpp"

namespace veltrix::ui {
namespace {

// The most places an edit of the Line section moved rows that are looked up
// across (learn_moved_rows, once a turn's edits are in): about 4 ms an edit
// at most (a line of nearly ten thousand findings, each edit adding one to
// each unit's, moves about 1.6 million places per edit, in 3 ms).
constexpr std::size_t kMovesLearntAtMost = std::size_t{1} << 21;

// How many places the Line section's rows may stand from where the item
// model last found them, on average per row, before they are looked up
// again (learn_moved_rows). A look-up visits every row from the first moved
// on, and a visit costs far more than the few places a read's edit moves
// each row: looked up after every edit, a read of a crowded line spent a
// tenth of its GUI time visiting rows that were two places off. Taking them
// all out unlearnt searches at most this many places for each.
constexpr std::size_t kUnlearntPlacesPerRow = 32;

// Where a unit's reading sorts its row on the line: its start address when
// patched, after every patched unit otherwise.
int line_place(const appmodel::Snapshot& reading) {
  return reading && patch_label(reading) ? reading->config.start_address : 1000;
}

// The model file a unit's quirks name, as its row shows it.
std::optional<std::string> model_file_of(const knowledge::quirks::QuirkReport& quirks) {
  if (quirks.identity && quirks.identity->model_file) return *quirks.identity->model_file;
  return std::nullopt;
}

QStandardItem* make_row(ListRowKind kind, const QString& text, bool selectable) {
  return make_list_row(static_cast<int>(kind), text, selectable);
}

void set_help(QStandardItem* row, const findings::assess::Finding& finding) {
  if (const auto topic = finding_help_topic(finding.id)) row->setData(*topic, FixtureListModel::HelpRole);
}

QStandardItem* finding_row(const findings::assess::Finding& finding) {
  QStandardItem* row = make_row(ListRowKind::Finding, QString::fromStdString(finding.text), false);
  static_cast<ListRow*>(row)->finding_ = true;
  // A view then lays the row out without asking for children it never has.
  row->setFlags(row->flags() | Qt::ItemNeverHasChildren);
  row->setData(static_cast<int>(finding.severity), FixtureListModel::SeverityRole);
  set_help(row, finding);
  return row;
}

// A unit row's look in one text: two looks that draw alike give the same
// text. The dot's colour is the reading's rollup. Written straight into one
// text, the opacities as their bits: a line's first listing writes a thousand
// of them in one turn, and a number with a fraction is slow to write out.
QString fixture_look_text(const FixtureRowFacts& facts, const FixtureRowLook& look) {
  const QChar cut(u'\x1f');
  QString text;
  text.reserve(256);
  const auto bits = [](double value) { return QString::number(std::bit_cast<quint64>(value), 16); };
  const auto add = [&](const QString& part) { text.append(part).append(cut); };
  const auto add_present = [&](const std::optional<QString>& part) {
    if (part) text.append(u'+').append(*part);
    text.append(cut);
  };
  add(bits(look.top_opacity));
  add(QString::number(look.dot));
  add(bits(look.dot_opacity));
  add(look.dot_tooltip);
  add_present(look.patch);
  add(look.patch_tooltip);
  add(look.patch_accessible);
  add(look.title);
  if (look.mark)
    text.append(look.mark->symbol).append(cut).append(QString::number(static_cast<int>(look.mark->colour)))
        .append(cut).append(look.mark->text);
  text.append(cut);
  add(QString::number(look.identify_mark));
  add(QString::number(look.left_alone_line));
  add_present(look.model_file_line);
  add(look.subtitle);
  add_present(look.serial_line);
  add(look.serial_tooltip);
  text.append(look.accessible_value);
  if (facts.rollup) text.append(cut).append(QString::number(static_cast<int>(*facts.rollup)));
  return text;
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
                                 FixtureListModel::HelpRole, FixtureListModel::LookRole, FixtureListModel::LinesRole,
                                 UniverseRole,              FirstUniverseRole,           AcrossRole};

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

// The rows of one parent given new data quietly, to be told of together.
struct QuietlyChanged {
  std::vector<QStandardItem*> rows;
  QList<int> roles;
  bool every_role = false;

  // Gives the kept row `into` what `from` holds, the model saying nothing.
  void copy(QStandardItem* into, const QStandardItem* from) {
    QStandardItemModel* model = into->model();
    const bool was_blocked = model->blockSignals(true);
    QList<int> row_roles;
    const bool row_changed = copy_list_row(into, from, row_roles);
    model->blockSignals(was_blocked);
    if (!row_changed) return;
    rows.push_back(into);
    every_role = every_role || row_roles.isEmpty();
    for (const int role : row_roles)
      if (!roles.contains(role)) roles.append(role);
  }

  // Gives the kept row `into` `value` in `role` alone, the model saying
  // nothing; a row that holds it already is left alone. Whether it changed.
  bool set(QStandardItem* into, const QVariant& value, int role) {
    if (into->data(role) == value) return false;
    QStandardItemModel* model = into->model();
    const bool was_blocked = model->blockSignals(true);
    into->setData(value, role);
    model->blockSignals(was_blocked);
    if (rows.empty() || rows.back() != into) rows.push_back(into);
    if (!roles.contains(role)) roles.append(role);
    return true;
  }
};

// Tells the list which of `parent`'s children changed: one range for each
// run of rows below one another. A view of a tree works out where a row is
// for each row it is told of, which on a long line costs more than the change.
void tell_changed_rows(QStandardItem* parent, QuietlyChanged& changed) {
  if (changed.rows.empty()) return;
  QStandardItemModel* model = parent->model();
  std::vector<int> rows;
  rows.reserve(changed.rows.size());
  for (const QStandardItem* item : changed.rows) rows.push_back(item->row());
  std::sort(rows.begin(), rows.end());
  const QModelIndex under = parent->index();
  const QList<int> roles = changed.every_role ? QList<int>() : changed.roles;
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t last = first;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    Q_EMIT model->dataChanged(model->index(rows[first], 0, under), model->index(rows[last], 0, under), roles);
    first = last + 1;
  }
  changed = {};
}

// Rows of one parent an edit moved: from `from` up to `to` (none: the last
// row), each `by` rows from where it was.
struct MovedRows {
  int from = 0;
  std::optional<int> to;
  std::ptrdiff_t by = 0;
};

// How many places the runs of rows an edit moved moved in all.
std::size_t places_moved(const QStandardItem* parent, const std::vector<MovedRows>& moved) {
  const int rows = parent->rowCount();
  std::size_t places = 0;
  for (const MovedRows& run : moved) {
    const int from = std::clamp(run.from, 0, rows);
    const int to = std::clamp(run.to.value_or(rows), 0, rows);
    if (to > from) places += static_cast<std::size_t>(to - from) * static_cast<std::size_t>(std::abs(run.by));
  }
  return places;
}

// Looks up where each row from `first` on now is, after edits moved them.
// An item model finds a row's place by searching outward from where it last
// knew the row to be, and learns it so; rows edits moved are a few places
// off, found at once. Left unlooked-up, the moves of many edits add up, and
// taking all those rows out at once (a section grouped, or laid out anew)
// then searches thousands of places for each. Looked up once after all the
// edits of a turn (not after each): every row moved is visited once.
void learn_moved_rows(QStandardItem* parent, int first) {
  for (int row = std::max(first, 0); row < parent->rowCount(); ++row) (void)parent->child(row)->row();
}

// Makes the children of `into` those of `from`, in place: rows that stay are
// kept (and their children made alike), rows no longer there are removed, new
// ones inserted where they belong. Takes the rows of `from`. The rows under
// a row that goes go first by `let_go_rows` (a line's section holds thousands).
void sync_list_rows(QStandardItem* into, QStandardItem* from,
                    const std::function<void(QStandardItem*)>& let_go_rows) {
  const auto let_go_under = [&](int row) {
    if (QStandardItem* going = into->child(row); going->rowCount() > 0) let_go_rows(going);
  };
  const auto remove_row = [&](int row) {
    let_go_under(row);
    into->removeRow(row);
  };
  // Taken from the last: taking the first row of many moves all the others each time.
  std::vector<QStandardItem*> wanted(static_cast<std::size_t>(from->rowCount()));
  for (int row = from->rowCount() - 1; row >= 0; --row)
    wanted[static_cast<std::size_t>(row)] = from->takeRow(row).front();
  std::vector<QString> keys;
  keys.reserve(wanted.size());
  for (const QStandardItem* item : wanted) keys.push_back(list_row_key(item));
  // Rows that stay are given their new data quietly and told of together at
  // the end; a row before `at` stays where it is.
  QuietlyChanged changed;
  int at = 0;
  for (std::size_t i = 0; i < wanted.size();) {
    if (at < into->rowCount()) {
      QStandardItem* old = into->child(at);
      const QString key = list_row_key(old);
      if (key == keys[i]) {
        changed.copy(old, wanted[i]);
        if (!wanted[i]->data(kListKeepsChildrenRole).toBool()) sync_list_rows(old, wanted[i], let_go_rows);
        delete wanted[i];
        ++i;
        ++at;
        continue;
      }
      // A row wanted nowhere further on goes; otherwise the wanted one comes in before it.
      if (std::find(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.end(), key) == keys.end()) {
        remove_row(at);
        continue;
      }
    }
    // Not in a model yet: it says nothing.
    if (wanted[i]->data(kListKeepsChildrenRole).isValid()) wanted[i]->setData(QVariant(), kListKeepsChildrenRole);
    into->insertRow(at, wanted[i]);
    ++i;
    ++at;
  }
  if (at < into->rowCount()) {
    for (int row = at; row < into->rowCount(); ++row) let_go_under(row);
    into->removeRows(at, into->rowCount() - at);
  }
  tell_changed_rows(into, changed);
}

}  // namespace

FixtureListModel::FixtureListModel(FixtureRowSources sources, const appmodel::ReadingModel& reading,
                                   QObject* parent)
    : QStandardItemModel(parent), sources_(sources), reading_(reading) {
  connect(&sources_.watch, &appmodel::WatchModel::line_findings_spliced, this,
          &FixtureListModel::take_line_splices);
  // Which units' readings and quirks changed, as their models name them: the
  // rows' copies are compared for those alone, not walked whole at every read.
  connect(&sources_.readings, &appmodel::Readings::snapshot_changed, this,
          [this](const std::string& uid) { readings_told_.named(uid); });
  connect(&sources_.readings, &appmodel::Readings::snapshots_changed, this, [this] { readings_told_.changed(); });
  connect(&sources_.knowledge, &appmodel::KnowledgeModel::quirk_report_changed, this,
          [this](const std::string& uid) { quirks_told_.named(uid); });
  connect(&sources_.knowledge, &appmodel::KnowledgeModel::quirks_changed, this, [this] { quirks_told_.changed(); });
}

void FixtureListModel::take_line_splices(std::uint64_t from,
                                         const std::vector<findings::line::LineFindingRows::Splice>& splices) {
  // Kept only while they follow on from the rows shown, and while they put
  // in fewer rows than laying the section out anew would; grouped, that is.
  // One row each, the rows they put in are made a few hundred a turn, and
  // a section laid out anew makes them all in one: they are kept however
  // many they put in (the section is grouped past kGroupedOver findings).
  const bool follows = line_splices_.empty() ? line_rows_revision_ && *line_rows_revision_ == from
                                             : line_splices_.back().from + 1 == from;
  std::size_t rows = 0;
  for (const auto& splice : splices) rows += splice.inserted.size();
  if (!follows || (line_grouped_ && line_splices_rows_ + rows > grouped_rows_.size() + 4096)) {
    line_splices_.clear();
    line_splices_rows_ = 0;
    return;
  }
  line_splices_.push_back({from, splices});
  line_splices_rows_ += rows;
}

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
    placed.push_back({line_place(found != snapshots.end() ? found->second : nullptr), &fixture});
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
  line_rows_left_ = false;
  unit_rows_left_ = false;
  line_header_ = nullptr;  // the section may go while the rows are laid out
  QStandardItemModel laid_out;
  line_laid_out_.reset();
  rig_laid_out_.reset();
  // The rows' copies of the readings and quirks are taken anew below.
  readings_told_.clear();
  quirks_told_.clear();
  std::optional<LineLaidOut> line;
  if (sources_.facts.rig_connected()) {
    forget_line_rows();
    fill_rig_rows(laid_out, sources_.facts, sources_.readings, sources_.watch, sources_.monitor,
                  rig_filter_);
  } else {
    line = fill_line_rows(laid_out);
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
  sync_list_rows(invisibleRootItem(), laid_out.invisibleRootItem(),
                 [this](QStandardItem* parent) { let_go_rows(parent); });
  // The line's section was laid out empty: its rows follow the findings in place.
  if (line && line->sections.line) {
    if (QStandardItem* header = section(tr("Line"))) {
      show_line_findings(header);
      line_header_ = header;
    } else {
      forget_line_rows();
    }
  }
  line_laid_out_ = std::move(line);
  if (sources_.facts.rig_connected()) rig_laid_out_ = rig_rows_laid_out();
}

void FixtureListModel::update(unsigned changes) {
  line_rows_left_ = false;
  if (sources_.facts.rig_connected()) {
    if (!update_rig_rows(changes)) rebuild();
    return;
  }
  constexpr unsigned kInPlace =
      ReadingsChanged | LineFindingsChanged | QuirksChanged | FixturesChanged | SectionsChanged;
  // A UID listed twice has two rows: those lines are laid out whole.
  if (!line_laid_out_ || (changes & ~kInPlace) != 0 ||
      QLocale() != looks_locale_ || line_laid_out_->fixture_at.size() != line_laid_out_->units.size()) {
    rebuild();
    return;
  }
  // Units read for the first time have their identity in the list: their rows alone.
  std::vector<std::string> identities;
  if ((changes & FixturesChanged) != 0) {
    auto changed = fixtures_changed(line_laid_out_->fixtures);
    if (!changed) changed = units_came_and_went();
    if (!changed) {
      rebuild();
      return;
    }
    identities = std::move(*changed);
  }
  // The sections above the units' that came or went are laid out in place,
  // the Line section's rows with them.
  bool sections_changed = (changes & SectionsChanged) != 0;
  if (!sections_changed && (changes & LineFindingsChanged) != 0) {
    const auto& roster = reading_.roster();
    sections_changed = !(sidebar_sections(reading_.unresolved().size(), roster ? roster->findings.size() : 0,
                                          sources_.watch.line_findings().size(),
                                          line_laid_out_->units.size()) == line_laid_out_->sections);
  }
  if (sections_changed ? !update_sections() : (changes & LineFindingsChanged) != 0 && !update_line_findings()) {
    rebuild();
    return;
  }
  // Each row once, however many of its sources changed.
  std::set<std::string> done;
  if ((changes & ReadingsChanged) != 0)
    for (const auto& [uid, was] : readings_changed(line_laid_out_->readings)) {
      if (!update_unit_row(uid, was)) {
        rebuild();
        return;
      }
      done.insert(uid);
    }
  std::vector<std::string> more;
  if ((changes & QuirksChanged) != 0) more = model_files_changed(line_laid_out_->model_files);
  more.insert(more.end(), identities.begin(), identities.end());
  for (const std::string& uid : more) {
    if (!done.insert(uid).second) continue;
    const auto reading = line_laid_out_->readings.find(uid);
    if (!update_unit_row(uid, reading != line_laid_out_->readings.end() ? reading->second : nullptr)) {
      rebuild();
      return;
    }
  }
}

std::optional<std::vector<std::string>> FixtureListModel::fixtures_changed(std::vector<appmodel::Fixture>& seen) {
  const std::vector<appmodel::Fixture>& now = sources_.facts.fixtures();
  if (seen.size() != now.size()) return std::nullopt;
  // Left as it was where the list holds other units or in other places: the
  // rows are laid out otherwise then, from this copy (units_came_and_went) or whole.
  for (std::size_t at = 0; at < now.size(); ++at)
    if (seen[at].uid != now[at].uid || seen[at].universe != now[at].universe) return std::nullopt;
  std::vector<std::string> changed;
  for (std::size_t at = 0; at < now.size(); ++at) {
    if (seen[at].identity != now[at].identity) {
      seen[at].identity = now[at].identity;
      changed.push_back(now[at].uid);
    }
  }
  return changed;
}

std::optional<std::vector<std::string>> FixtureListModel::units_came_and_went() {
  LineLaidOut& kept = *line_laid_out_;
  const std::vector<appmodel::Fixture>& now = sources_.facts.fixtures();
  std::unordered_map<std::string, std::size_t> at;
  at.reserve(now.size());
  for (std::size_t place = 0; place < now.size(); ++place)
    if (now[place].universe || !at.emplace(now[place].uid, place).second) return std::nullopt;
  for (const appmodel::Fixture& was : kept.fixtures)
    if (was.universe) return std::nullopt;
  // The sections above come and go after (update_sections): only the units' own section counts here.
  if ((now.size() >= 2) != kept.sections.line_row) return std::nullopt;
  QStandardItem* units = section(tr("Fixtures"));
  if (!units) return std::nullopt;
  const int first = kept.sections.line_row ? 1 : 0;
  if (units->rowCount() != first + static_cast<int>(kept.units.size())) return std::nullopt;
  // Where the rows saw a unit's patch: its row stands there until its new reading moves it.
  const auto placed = [&](const std::string& uid) {
    const auto reading = kept.readings.find(uid);
    return PlacedUnit{line_place(reading != kept.readings.end() ? reading->second : nullptr), uid};
  };
  std::vector<std::string> changed;
  for (const appmodel::Fixture& was : kept.fixtures) {
    if (const auto stays = at.find(was.uid); stays != at.end()) {
      if (now[stays->second].identity != was.identity) changed.push_back(was.uid);
      continue;
    }
    const auto row = std::lower_bound(kept.units.begin(), kept.units.end(), placed(was.uid));
    if (row == kept.units.end() || row->uid != was.uid) return std::nullopt;
    units->removeRow(first + static_cast<int>(row - kept.units.begin()));
    kept.units.erase(row);
    looks_.remove(QString::fromStdString(was.uid));
  }
  // At most unit_rows_made_a_turn_ rows made: the units past them wait for the next turns.
  std::unordered_set<std::string> made;
  unit_rows_left_ = false;
  for (const appmodel::Fixture& unit : now) {
    if (kept.fixture_at.contains(unit.uid)) continue;
    if (made.size() >= unit_rows_made_a_turn_) {
      unit_rows_left_ = true;
      break;
    }
    made.insert(unit.uid);
    const QString id = QString::fromStdString(unit.uid);
    QStandardItem* row = make_row(ListRowKind::Fixture, id, true);
    row->setData(id, IdRole);
    UnitLook look;
    look.facts = fixture_row_facts(sources_, unit);
    ++facts_gathered_;
    look.look = fixture_row_look(look.facts);
    look.text = fixture_look_text(look.facts, look.look);
    ++looks_worked_out_;
    row->setData(look.text, LookRole);
    looks_.emplace(id, std::move(look));
    const PlacedUnit place = placed(unit.uid);
    const auto to = std::lower_bound(kept.units.begin(), kept.units.end(), place);
    units->insertRow(first + static_cast<int>(to - kept.units.begin()), row);
    kept.units.insert(to, place);
  }
  if (QStandardItem* line = first > 0 ? units->child(0) : nullptr) {
    const auto count = static_cast<long long>(kept.units.size());
    const QString detail = inflected(count, tr("%1 unit"), tr("%1 units")).arg(count);
    if (line->data(DetailRole).toString() != detail) line->setData(detail, DetailRole);
  }
  std::unordered_map<std::string, std::size_t> with_row;
  with_row.reserve(kept.units.size());
  kept.fixtures.clear();
  for (std::size_t place = 0; place < now.size(); ++place) {
    if (!kept.fixture_at.contains(now[place].uid) && !made.contains(now[place].uid)) continue;
    with_row.emplace(now[place].uid, place);
    kept.fixtures.push_back(now[place]);
  }
  kept.fixture_at.swap(with_row);
  return changed;
}

std::vector<std::string> FixtureListModel::model_files_changed(
    std::map<std::string, std::optional<std::string>>& seen) {
  const appmodel::QuirksByUid& now = sources_.knowledge.quirks();
  std::vector<std::string> changed;
  const auto differs = [&seen](const std::string& uid, const appmodel::QuirksByUid::mapped_type& quirks) {
    // Compared where it stands: a copy of each unit's model file at every change of any unit's quirks adds up.
    const auto& identity = quirks.identity;
    const auto& was = seen.at(uid);
    return identity && identity->model_file ? was != *identity->model_file : was.has_value();
  };
  if (!quirks_told_.all()) {
    // Only the units the quirks named since they were last compared.
    for (const std::string& uid : quirks_told_.uids()) {
      const bool had = seen.contains(uid);
      const auto fresh = now.find(uid);
      if (had != (fresh != now.end()) || (had && differs(uid, fresh->second))) changed.push_back(uid);
    }
  }
  auto old = seen.begin();
  auto fresh = now.begin();
  while (quirks_told_.all() && (old != seen.end() || fresh != now.end())) {
    if (fresh == now.end() || (old != seen.end() && old->first < fresh->first)) {
      changed.push_back(old->first);
      ++old;
    } else if (old == seen.end() || fresh->first < old->first) {
      changed.push_back(fresh->first);
      ++fresh;
    } else {
      if (differs(old->first, fresh->second)) changed.push_back(old->first);
      ++old;
      ++fresh;
    }
  }
  quirks_told_.clear();
  for (const std::string& uid : changed) {
    if (const auto found = now.find(uid); found != now.end())
      seen.insert_or_assign(uid, model_file_of(found->second));
    else
      seen.erase(uid);
  }
  return changed;
}

std::vector<std::pair<std::string, appmodel::Snapshot>> FixtureListModel::readings_changed(
    std::map<std::string, appmodel::Snapshot>& seen) {
  // Both maps are in UID order: one walk side by side.
  const appmodel::SnapshotsByUid& now = sources_.readings.snapshots();
  std::vector<std::pair<std::string, appmodel::Snapshot>> changed;
  if (!readings_told_.all()) {
    // Only the units the readings named since they were last compared: a
    // crowded rig's thousand snapshots are not walked at every read.
    for (const std::string& uid : readings_told_.uids()) {
      const auto old = seen.find(uid);
      const auto fresh = now.find(uid);
      if (old == seen.end() ? fresh != now.end() : fresh == now.end() || old->second != fresh->second)
        changed.emplace_back(uid, old != seen.end() ? old->second : nullptr);
    }
  }
  auto old = seen.begin();
  auto fresh = now.begin();
  while (readings_told_.all() && (old != seen.end() || fresh != now.end())) {
    if (fresh == now.end() || (old != seen.end() && old->first < fresh->first)) {
      changed.emplace_back(old->first, old->second);
      ++old;
    } else if (old == seen.end() || fresh->first < old->first) {
      changed.emplace_back(fresh->first, nullptr);
      ++fresh;
    } else {
      if (old->second != fresh->second) changed.emplace_back(old->first, old->second);
      ++old;
      ++fresh;
    }
  }
  readings_told_.clear();
  for (const auto& [uid, was] : changed) {
    if (const auto found = now.find(uid); found != now.end())
      seen.insert_or_assign(uid, found->second);
    else
      seen.erase(uid);
  }
  return changed;
}

QStandardItem* FixtureListModel::section(const QString& title) const {
  for (int row = 0; row < rowCount(); ++row) {
    QStandardItem* header = item(row);
    if (header->data(KindRole).toInt() == static_cast<int>(ListRowKind::Section) &&
        header->data(Qt::DisplayRole).toString() == title)
      return header;
  }
  return nullptr;
}

bool FixtureListModel::update_unit_row(const std::string& uid, const appmodel::Snapshot& was) {
  LineLaidOut& kept = *line_laid_out_;
  const auto at = kept.fixture_at.find(uid);
  if (at == kept.fixture_at.end()) return true;  // no row of the line
  const auto& fixtures = sources_.facts.fixtures();
  if (at->second >= fixtures.size() || fixtures[at->second].uid != uid) return false;
  QStandardItem* units = section(tr("Fixtures"));
  if (!units) return false;
  const int first = kept.sections.line_row ? 1 : 0;
  const auto placed = std::lower_bound(kept.units.begin(), kept.units.end(), PlacedUnit{line_place(was), uid});
  if (placed == kept.units.end() || placed->uid != uid) return false;
  const int from = first + static_cast<int>(placed - kept.units.begin());
  QStandardItem* row = units->child(from);
  const QString id = QString::fromStdString(uid);
  if (!row || row->data(IdRole).toString() != id) return false;
  const auto look = looks_.find(id);
  if (look == looks_.end()) return false;

  // Where its patch sorts it now; the row keeps its item.
  const auto snapshots = sources_.readings.snapshots().find(uid);
  const PlacedUnit now{line_place(snapshots != sources_.readings.snapshots().end() ? snapshots->second : nullptr),
                       uid};
  if (now.start != placed->start) {
    kept.units.erase(placed);
    const auto to = std::lower_bound(kept.units.begin(), kept.units.end(), now);
    const int to_row = first + static_cast<int>(to - kept.units.begin());
    kept.units.insert(to, now);
    if (to_row != from) units->insertRow(to_row, units->takeRow(from));
  }

  FixtureRowFacts facts = fixture_row_facts(sources_, fixtures[at->second]);
  ++facts_gathered_;
  if (look->facts == facts) return true;
  look->facts = std::move(facts);
  look->look = fixture_row_look(look->facts);
  look->text = fixture_look_text(look->facts, look->look);
  ++looks_worked_out_;
  if (row->data(LookRole).toString() != look->text) row->setData(look->text, LookRole);
  return true;
}

bool FixtureListModel::update_sections() {
  LineLaidOut& kept = *line_laid_out_;
  const auto& roster = reading_.roster();
  const SidebarSections sections = sidebar_sections(reading_.unresolved().size(), roster ? roster->findings.size() : 0,
                                                    sources_.watch.line_findings().size(), kept.units.size());
  if (sections.line_row != kept.sections.line_row || !section(tr("Fixtures"))) return false;
  line_header_ = nullptr;  // the section may go
  QStandardItemModel laid_out;
  fill_upper_sections(laid_out, sections);
  QStandardItem* fixtures = make_row(ListRowKind::Section, tr("Fixtures"), false);
  fixtures->setData(true, kListKeepsChildrenRole);
  laid_out.appendRow(fixtures);
  sync_list_rows(invisibleRootItem(), laid_out.invisibleRootItem(),
                 [this](QStandardItem* parent) { let_go_rows(parent); });
  kept.sections = sections;
  if (!sections.line) return true;
  QStandardItem* header = section(tr("Line"));
  if (!header) return false;
  show_line_findings(header);
  line_header_ = header;
  return true;
}

bool FixtureListModel::update_line_findings() {
  const LineLaidOut& kept = *line_laid_out_;
  const auto& roster = reading_.roster();
  const SidebarSections sections =
      sidebar_sections(reading_.unresolved().size(), roster ? roster->findings.size() : 0,
                       sources_.watch.line_findings().size(), kept.units.size());
  if (!(sections == kept.sections)) return false;
  if (!sections.line) return true;
  QStandardItem* header = section(tr("Line"));
  if (!header) return false;
  if (!splice_line_findings(header)) show_line_findings(header);
  return true;
}

bool FixtureListModel::splice_line_findings(QStandardItem* header) {
  if (line_grouped_ || line_grouped_now()) return show_grouped(header, true);
  const std::uint64_t now = sources_.watch.line_findings_revision();
  const auto& roster = reading_.roster();
  const std::size_t roster_rows = roster ? roster->findings.size() : 0;
  const bool follows = line_rows_revision_ && roster_rows == line_rows_roster_ &&
                       header->rowCount() == static_cast<int>(line_rows_.size()) &&
                       (*line_rows_revision_ == now ||
                        (!line_splices_.empty() && line_splices_.front().from == *line_rows_revision_ &&
                         line_splices_.back().from + 1 == now));
  if (!follows) return false;
  using Splice = findings::line::LineFindingRows::Splice;
  const auto shown_of = [](const findings::line::LineFindingRows::Row& row) {
    return LineRowShown{row->finding.text, row->finding.severity, row->finding.id, std::nullopt};
  };
  const auto shows = [](const LineRowShown& row, const findings::line::LineFinding& finding) {
    return row.text == finding.finding.text && row.severity == finding.finding.severity &&
           row.id == finding.finding.id;
  };
  // Rows the edits moved, from the first of them on, and how far in all:
  // looked up once the edits are in, unless they moved them further than
  // kMovesLearntAtMost places an edit (left to be found when wanted).
  std::optional<int> first_moved;
  std::size_t places = 0;
  const std::size_t most = kMovesLearntAtMost * line_splices_.size();
  // At most line_rows_made_a_turn_ rows made here; the splices past them wait
  // for the next turns (a run of reads taken in as one edit puts in
  // thousands, each row made and laid out).
  std::size_t made = 0;
  std::size_t told_done = 0;
  for (ToldSplices& told : line_splices_) {
    if (made >= line_rows_made_a_turn_) break;
    std::size_t taken = 0;
    for (std::size_t rows = 0; taken < told.splices.size(); ++taken) {
      rows += told.splices[taken].inserted.size();
      if (taken > 0 && made + rows > line_rows_made_a_turn_) break;
    }
    std::vector<Splice> later(std::make_move_iterator(told.splices.begin() + static_cast<std::ptrdiff_t>(taken)),
                              std::make_move_iterator(told.splices.end()));
    told.splices.resize(taken);
    QuietlyChanged changed;
    // The rows first, splice by splice front to back; what they show after,
    // in one pass.
    std::vector<Splice>& splices = told.splices;
    const std::size_t before = line_rows_.size() - roster_rows;
    std::ptrdiff_t by = 0;
    std::vector<MovedRows> moved;
    moved.reserve(splices.size());
    for (Splice& splice : splices) {
      splice.at = std::min(splice.at, before);
      splice.removed = std::min(splice.removed, before - splice.at);
      const std::size_t first = roster_rows + splice.at;  // in line_rows_
      const int row = static_cast<int>(static_cast<std::ptrdiff_t>(first) + by);
      // A row taken out and put back with the same text stays, given its new data.
      const std::size_t both = std::min(splice.removed, splice.inserted.size());
      std::size_t head = 0;
      while (head < both && line_rows_[first + head].text == splice.inserted[head]->finding.text) ++head;
      std::size_t tail = 0;
      while (tail < both - head && line_rows_[first + splice.removed - 1 - tail].text ==
                                       splice.inserted[splice.inserted.size() - 1 - tail]->finding.text)
        ++tail;
      const auto keep = [&](std::size_t was, int at, const findings::line::LineFinding& finding) {
        if (shows(line_rows_[was], finding)) return;
        const std::unique_ptr<QStandardItem> fresh(make_finding_row(finding.finding));
        changed.copy(header->child(at), fresh.get());
      };
      for (std::size_t k = 0; k < head; ++k) keep(first + k, row + static_cast<int>(k), *splice.inserted[k]);
      const std::size_t gone = splice.removed - head - tail;
      if (gone > 0) header->removeRows(row + static_cast<int>(head), static_cast<int>(gone));
      const std::size_t coming = splice.inserted.size() - head - tail;
      if (coming > 0) {
        QList<QStandardItem*> rows;
        rows.reserve(static_cast<qsizetype>(coming));
        for (std::size_t k = head; k < head + coming; ++k) rows.append(make_finding_row(splice.inserted[k]->finding));
        header->insertRows(row + static_cast<int>(head), rows);
      }
      for (std::size_t k = 0; k < tail; ++k)
        keep(first + splice.removed - tail + k, row + static_cast<int>(head + coming + k),
             *splice.inserted[splice.inserted.size() - tail + k]);
      by += static_cast<std::ptrdiff_t>(splice.inserted.size()) - static_cast<std::ptrdiff_t>(splice.removed);
      // The rows from here to the next splice's first change moved by all the splices so far.
      if (!moved.empty()) moved.back().to = row + static_cast<int>(head);
      moved.push_back({row + static_cast<int>(head + coming), std::nullopt, by});
    }
    findings::line::splice_in_place(line_rows_, roster_rows, splices, shown_of);
    for (const Splice& splice : splices) made += splice.inserted.size();
    // Told now: a row a splice kept, a later edit may take out.
    tell_changed_rows(header, changed);
    places += places_moved(header, moved);
    for (const MovedRows& run : moved)
      if (run.by != 0) first_moved = std::min(first_moved.value_or(run.from), run.from);
    if (!later.empty()) {
      // The rest of the edit, as an edit of the rows it left.
      for (Splice& rest : later) rest.at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(rest.at) + by);
      told.splices = std::move(later);
      break;
    }
    ++told_done;
  }
  if (first_moved && places <= most) {
    unlearnt_from_ = std::min(unlearnt_from_.value_or(*first_moved), *first_moved);
    unlearnt_places_ += places;
    if (unlearnt_places_ >= kUnlearntPlacesPerRow * static_cast<std::size_t>(header->rowCount())) {
      learn_moved_rows(header, *unlearnt_from_);
      unlearnt_from_.reset();
      unlearnt_places_ = 0;
    }
  }
  line_splices_.erase(line_splices_.begin(), line_splices_.begin() + static_cast<std::ptrdiff_t>(told_done));
  if (!line_splices_.empty()) {
    // The rows stand between the revision the first splices left go from and the next.
    line_rows_revision_ = line_splices_.front().from;
    line_splices_rows_ = 0;
    for (const ToldSplices& told : line_splices_)
      for (const Splice& splice : told.splices) line_splices_rows_ += splice.inserted.size();
    line_rows_left_ = true;
    return true;
  }
  line_splices_rows_ = 0;
  line_rows_revision_ = now;
  // Rows that stand otherwise than the list are laid out again against it.
  return line_rows_.size() == roster_rows + sources_.watch.line_findings().size();
}

void FixtureListModel::give_looks(QStandardItem* parent, const QHash<QString, const appmodel::Fixture*>& units,
                                  QHash<QString, UnitLook>& kept, QHash<QString, UnitLook>& looks) {
  for (int row = 0; row < parent->rowCount(); ++row) {
    QStandardItem* item = parent->child(row);
    if (item->data(KindRole).toInt() == static_cast<int>(ListRowKind::Fixture)) {
      const QString uid = item->data(IdRole).toString();
      const appmodel::Fixture* unit = units.value(uid);
      FixtureRowFacts facts = unit ? fixture_row_facts(sources_, *unit) : fixture_row_facts(sources_, uid.toStdString());
      ++facts_gathered_;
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
      looks.emplace(uid, std::move(look));  // moved in: insert() would copy it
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

QStandardItem* FixtureListModel::make_finding_row(const findings::assess::Finding& finding) {
  ++finding_rows_made_;
  return finding_row(finding);
}

void FixtureListModel::show_line_findings(QStandardItem* header) {
  using findings::assess::Finding;
  const auto& roster = reading_.roster();
  const auto& line = sources_.watch.line_findings();
  std::vector<const Finding*> wanted;
  wanted.reserve((roster ? roster->findings.size() : 0) + line.size());
  if (roster)
    for (const Finding& finding : roster->findings) wanted.push_back(&finding);
  for (const auto& finding : line) wanted.push_back(&finding.finding);
  if (wanted.size() > grouped_over_) {
    show_grouped(header, false);
    return;
  }
  // Rows grouped before are laid out one per finding anew.
  if (line_grouped_) {
    let_go_rows(header);
    forget_line_rows();
  }
  // A section new to the list holds no rows yet; one that holds others than
  // those kept is laid out anew.
  if (header->rowCount() != static_cast<int>(line_rows_.size())) {
    let_go_rows(header);
    let_go_.keep(std::exchange(line_rows_, {}));
  }
  line_rows_roster_ = roster ? roster->findings.size() : 0;
  line_rows_revision_ = sources_.watch.line_findings_revision();
  line_splices_.clear();
  line_splices_rows_ = 0;
  sync_finding_rows(header, line_rows_, wanted);
}

namespace {

// The unit a line finding names first, whose group it is in: none for a
// finding of the whole line.
std::optional<rdm::Uid> group_unit_of(const findings::line::LineFinding& finding) {
  if (finding.uids.empty()) return std::nullopt;
  return finding.uids.front();
}

}  // namespace

void FixtureListModel::let_go_rows(QStandardItem* parent) {
  // Taken out quietly, a row an index is kept on (the current or hovered
  // row, a selection's corner) would leave it invalid with no word to its
  // holder: such rows go as any removed row does.
  const QModelIndex under = indexFromItem(parent);
  const QModelIndexList kept = persistentIndexList();
  if (std::any_of(kept.begin(), kept.end(), [&](const QModelIndex& index) { return index.parent() == under; })) {
    if (parent->rowCount() > 0) parent->removeRows(0, parent->rowCount());
    return;
  }
  let_go_.take_all(*this, *parent);
}

void FixtureListModel::forget_line_rows() {
  let_go_.keep(std::exchange(line_rows_, {}));
  line_rows_revision_.reset();
  unlearnt_from_.reset();
  unlearnt_places_ = 0;
  line_rows_roster_ = 0;
  line_grouped_ = false;
  groups_.clear();
  group_rows_.clear();
  grouped_rows_.clear();
}

std::vector<FixtureListModel::LineRowShown> FixtureListModel::group_findings(const std::optional<rdm::Uid>& unit) const {
  std::vector<LineRowShown> rows;
  for (const auto& finding : sources_.watch.line_findings())
    if (group_unit_of(finding) == unit)
      rows.push_back({finding.finding.text, finding.finding.severity, finding.finding.id, unit});
  return rows;
}

bool FixtureListModel::line_grouped_now() const {
  const auto& roster = reading_.roster();
  return (roster ? roster->findings.size() : 0) + sources_.watch.line_findings().size() > grouped_over_;
}

FixtureListModel::GroupWords FixtureListModel::group_words() const {
  return {tr("%1: %2"), tr("%1 finding"), tr("%1 findings"), tr("The whole line")};
}

QString FixtureListModel::group_text(const std::optional<rdm::Uid>& uid, FindingGroup& group,
                                     const GroupWords& words) const {
  const auto count = static_cast<long long>(group.total);
  if (uid && group.name.isEmpty()) group.name = QString::fromStdString(uid->to_string());
  return words.row.arg(uid ? group.name : words.whole_line, inflected(count, words.one, words.other).arg(count));
}

bool FixtureListModel::show_grouped(QStandardItem* header, bool splices) {
  using Severity = findings::assess::Severity;
  const auto& roster = reading_.roster();
  const std::size_t roster_rows = roster ? roster->findings.size() : 0;
  const auto& line = sources_.watch.line_findings();
  const std::uint64_t now = sources_.watch.line_findings_revision();
  const bool wanted = roster_rows + line.size() > grouped_over_;
  // The rows stand as kept: the roster's, then one per group.
  const bool kept = line_grouped_ && header->rowCount() == static_cast<int>(line_rows_roster_ + groups_.size());
  // A unit's findings mostly stand together: its group is looked up once a run of them.
  std::optional<rdm::Uid> counted_unit;
  FindingGroup* counted = nullptr;
  const auto count = [&](const std::optional<rdm::Uid>& unit, Severity severity, int by) {
    if (!counted || counted_unit != unit) {
      counted = &groups_[unit];
      counted_unit = unit;
    }
    FindingGroup& group = *counted;
    std::size_t& of_severity = group.by_severity[static_cast<int>(severity)];
    of_severity = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(of_severity) + by);
    group.total = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(group.total) + by);
    group.touched = true;
  };
  const auto grouped_of = [](const findings::line::LineFinding& finding) {
    return GroupedRow{finding.finding.severity, group_unit_of(finding)};
  };
  const auto grouped_of_row = [&grouped_of](const findings::line::LineFindingRows::Row& row) {
    return grouped_of(*row);
  };
  if (splices) {
    const bool follows = kept && wanted && line_rows_revision_ && roster_rows == line_rows_roster_ &&
                         (*line_rows_revision_ == now ||
                          (!line_splices_.empty() && line_splices_.front().from == *line_rows_revision_ &&
                           line_splices_.back().from + 1 == now));
    if (!follows) return false;
    // Each group counts what the splices take out of it and put in.
    for (ToldSplices& told : line_splices_) {
      const std::size_t before = grouped_rows_.size();
      for (auto& splice : told.splices) {
        splice.at = std::min(splice.at, before);
        splice.removed = std::min(splice.removed, before - splice.at);
        for (std::size_t k = 0; k < splice.removed; ++k) {
          const GroupedRow& gone = grouped_rows_[splice.at + k];
          count(gone.unit, gone.severity, -1);
        }
        for (const auto& finding : splice.inserted) count(group_unit_of(*finding), finding->finding.severity, 1);
      }
      findings::line::splice_in_place(grouped_rows_, 0, told.splices, grouped_of_row);
    }
    line_splices_.clear();
    line_splices_rows_ = 0;
    line_rows_revision_ = now;
    sync_groups(header);
    // Rows that stand otherwise than the list are laid out again against it.
    return grouped_rows_.size() == line.size();
  }
  if (!wanted) return false;
  bool counted_now = false;  // grouped_rows_ and groups_ stand as the findings at `now`
  if (!kept) {
    if (!line_grouped_ && line_rows_.size() > turned_at_once_up_to_ && (!grouping_ || grouping_->revision != now)) {
      // Counted this turn, the rows one each standing as they are; turned
      // into the groups the next turn, unless the findings change between.
      Grouping counted{now, {}, {}};
      counted.rows.reserve(line.size());
      std::optional<rdm::Uid> run_unit;
      FindingGroup* run = nullptr;
      for (const auto& finding : line) {
        counted.rows.push_back(grouped_of(finding));
        const GroupedRow& row = counted.rows.back();
        if (!run || run_unit != row.unit) {
          run = &counted.groups[row.unit];
          run_unit = row.unit;
        }
        ++run->by_severity[static_cast<int>(row.severity)];
        ++run->total;
        run->touched = true;
      }
      grouping_ = std::move(counted);
      line_rows_left_ = true;
      return true;
    }
    let_go_rows(header);
    forget_line_rows();
    line_grouped_ = true;
    if (grouping_ && grouping_->revision == now) {
      groups_ = std::move(grouping_->groups);
      grouped_rows_ = std::move(grouping_->rows);
      counted_now = true;
    }
    grouping_.reset();
  }
  // The roster's rows above the groups, laid out again where they differ.
  const std::size_t was_roster = line_rows_roster_;
  bool roster_same = roster_rows == was_roster;
  for (std::size_t at = 0; roster_same && at < roster_rows; ++at) {
    const QStandardItem* shown = header->child(static_cast<int>(at));
    const auto& finding = roster->findings[at];
    roster_same = shown->data(Qt::DisplayRole).toString() == QString::fromStdString(finding.text) &&
                  shown->data(SeverityRole).toInt() == static_cast<int>(finding.severity) &&
                  shown->data(HelpRole) == [&] {
                    const std::unique_ptr<QStandardItem> fresh(finding_row(finding));
                    return fresh->data(HelpRole);
                  }();
  }
  if (!roster_same) {
    if (was_roster > 0) header->removeRows(0, static_cast<int>(was_roster));
    QList<QStandardItem*> rows;
    for (std::size_t at = 0; at < roster_rows; ++at) rows.append(make_finding_row(roster->findings[at]));
    if (!rows.isEmpty()) header->insertRows(0, rows);
  }
  line_rows_roster_ = roster_rows;
  // The rows before the first and after the last that differ stay as they
  // are; those between are counted out of their groups and the new ones in.
  const auto shows = [&](const GroupedRow& row, const findings::line::LineFinding& finding) {
    return row.severity == finding.finding.severity && row.unit == group_unit_of(finding);
  };
  const std::size_t was_count = counted_now ? 0 : grouped_rows_.size(), count_now = counted_now ? 0 : line.size();
  std::size_t head = 0;
  while (head < was_count && head < count_now && shows(grouped_rows_[head], line[head])) ++head;
  std::size_t tail = 0;
  while (tail < was_count - head && tail < count_now - head &&
         shows(grouped_rows_[was_count - 1 - tail], line[count_now - 1 - tail]))
    ++tail;
  const std::size_t was_end = was_count - tail, end = count_now - tail;
  for (std::size_t at = head; at < was_end; ++at) count(grouped_rows_[at].unit, grouped_rows_[at].severity, -1);
  std::vector<GroupedRow> middle;
  middle.reserve(end - head);
  for (std::size_t at = head; at < end; ++at) {
    middle.push_back(grouped_of(line[at]));
    count(middle.back().unit, middle.back().severity, 1);
  }
  grouped_rows_.erase(grouped_rows_.begin() + static_cast<std::ptrdiff_t>(head),
                      grouped_rows_.begin() + static_cast<std::ptrdiff_t>(was_end));
  grouped_rows_.insert(grouped_rows_.begin() + static_cast<std::ptrdiff_t>(head), middle.begin(), middle.end());
  // A finding may have changed its text alone: the open groups look again.
  for (auto& [unit, group] : groups_)
    if (group.open) group.touched = true;
  line_rows_revision_ = now;
  line_splices_.clear();
  line_splices_rows_ = 0;
  sync_groups(header);
  return true;
}

void FixtureListModel::sync_groups(QStandardItem* header) {
  using findings::assess::Severity;
  const auto worst_of = [](const FindingGroup& group) {
    Severity worst = Severity::Ok;
    for (int severity = 0; severity < 3; ++severity)
      if (group.by_severity[severity] > 0) worst = static_cast<Severity>(severity);
    return worst;
  };
  const GroupWords words = group_words();
  const auto group_row = [this, &worst_of, &words](const std::optional<rdm::Uid>& uid, FindingGroup& group) {
    QStandardItem* row = make_row(ListRowKind::FindingGroup, group_text(uid, group, words), false);
    row->setData(static_cast<int>(worst_of(group)), SeverityRole);
    return row;
  };
  // The groups in row order: a touched group's row changes in place, new
  // groups next to one another go in together.
  QuietlyChanged changed;
  int row = static_cast<int>(line_rows_roster_);
  QList<QStandardItem*> run;  // new rows not put in yet, just before `row`
  const auto put_in = [&] {
    if (run.isEmpty()) return;
    header->insertRows(row - static_cast<int>(run.size()), run);
    run.clear();
  };
  for (auto it = groups_.begin(); it != groups_.end();) {
    FindingGroup& group = it->second;
    if (group.total == 0) {
      if (group.shown) {
        put_in();
        header->removeRow(row);
      }
      it = groups_.erase(it);
      continue;
    }
    if (!group.shown) {
      run.append(group_row(it->first, group));
      group.shown = true;
    } else if (group.touched) {
      put_in();
      // A group's row changes its count and its worst alone (a crowded
      // line's read touches a group for each unit read before it): those
      // two are given it in place, not a whole row made and compared.
      QStandardItem* item = header->child(row);
      changed.set(item, group_text(it->first, group, words), Qt::DisplayRole);
      changed.set(item, static_cast<int>(worst_of(group)), SeverityRole);
      if (group.open) {
        const std::vector<LineRowShown> rows = group_findings(it->first);
        std::vector<const LineRowShown*> wanted;
        wanted.reserve(rows.size());
        for (const LineRowShown& each : rows) wanted.push_back(&each);
        sync_finding_rows(item, group.rows, wanted);
      }
    } else {
      put_in();
    }
    group.touched = false;
    ++row;
    ++it;
  }
  put_in();
  group_rows_.clear();
  group_rows_.reserve(groups_.size());
  for (auto it = groups_.begin(); it != groups_.end(); ++it) group_rows_.push_back(it);
  tell_changed_rows(header, changed);
}

std::map<std::optional<rdm::Uid>, FixtureListModel::FindingGroup>::const_iterator FixtureListModel::group_at(
    const QModelIndex& index) const {
  // A group's row sits under the Line section, after the roster's, in the groups' order.
  if (!line_grouped_ || !line_header_ || !index.isValid() || index.internalPointer() != line_header_ ||
      index.column() != 0 || index.row() < static_cast<int>(line_rows_roster_))
    return groups_.end();
  const auto at = static_cast<std::size_t>(index.row()) - line_rows_roster_;
  return at < group_rows_.size() ? group_rows_[at] : groups_.end();
}

std::map<std::optional<rdm::Uid>, FixtureListModel::FindingGroup>::iterator FixtureListModel::group_at(
    const QModelIndex& index) {
  const auto found = std::as_const(*this).group_at(index);
  return found == groups_.cend() ? groups_.end() : groups_.erase(found, found);
}

template <typename Wanted>
void FixtureListModel::sync_finding_rows(QStandardItem* parent, std::vector<LineRowShown>& shown,
                                         const std::vector<const Wanted*>& wanted) {
  using findings::assess::Finding;
  static_assert(std::is_same_v<Wanted, Finding> || std::is_same_v<Wanted, LineRowShown>);
  const auto shows = [](const LineRowShown& a, const Wanted& b) {
    return a.text == b.text && a.severity == b.severity && a.id == b.id;
  };
  const auto row_of = [this](const Wanted& each) {
    if constexpr (std::is_same_v<Wanted, Finding>)
      return make_finding_row(each);
    else
      return make_finding_row(Finding(each.severity, each.id, {}, each.text));
  };
  // What a row shows of a wanted finding; a group's row keeps its unit.
  const auto shown_of = [](const Wanted& each) {
    if constexpr (std::is_same_v<Wanted, Finding>)
      return LineRowShown{each.text, each.severity, each.id, std::nullopt};
    else
      return each;
  };
  const std::size_t was_count = shown.size(), count = wanted.size();
  std::size_t head = 0;
  while (head < was_count && head < count && shows(shown[head], *wanted[head])) ++head;
  std::size_t tail = 0;
  while (tail < was_count - head && tail < count - head && shows(shown[was_count - 1 - tail], *wanted[count - 1 - tail]))
    ++tail;
  const std::size_t was_end = was_count - tail, end = count - tail;
  if (head == was_end && head == end) return;
  // A row is told from another by its text: how many of the wanted rows
  // from `i` on have each text.
  std::unordered_map<std::string_view, int> ahead;
  for (std::size_t i = head; i < end; ++i) ++ahead[wanted[i]->text];
  const auto wanted_ahead = [&](const std::string& text) {
    const auto found = ahead.find(text);
    return found != ahead.end() && found->second > 0;
  };
  const auto bring_in = [&](int at, std::size_t from, std::size_t to) {
    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(to - from));
    for (std::size_t i = from; i < to; ++i) {
      rows.append(row_of(*wanted[i]));
      --ahead[wanted[i]->text];
    }
    parent->insertRows(at, rows);
  };
  QuietlyChanged changed;
  int at = static_cast<int>(head);
  std::size_t was = head, i = head;
  while (i < end) {
    if (was == was_end) {
      bring_in(at, i, end);
      at += static_cast<int>(end - i);
      i = end;
      break;
    }
    const LineRowShown& now = shown[was];
    if (now.text == wanted[i]->text) {
      // The same row: its severity or help may have changed.
      if (!shows(now, *wanted[i])) {
        const std::unique_ptr<QStandardItem> fresh(row_of(*wanted[i]));
        changed.copy(parent->child(at), fresh.get());
      }
      --ahead[wanted[i]->text];
      ++i;
      ++was;
      ++at;
    } else if (!wanted_ahead(now.text)) {
      // This row and those after it wanted nowhere further on go at once.
      std::size_t gone = 1;
      while (was + gone < was_end && !wanted_ahead(shown[was + gone].text)) ++gone;
      parent->removeRows(at, static_cast<int>(gone));
      was += gone;
    } else {
      // The wanted rows up to the next of this row's text come in before it.
      std::size_t upto = i + 1;
      while (wanted[upto]->text != now.text) ++upto;
      bring_in(at, i, upto);
      at += static_cast<int>(upto - i);
      i = upto;
    }
  }
  if (was < was_end) parent->removeRows(at, static_cast<int>(was_end - was));
  tell_changed_rows(parent, changed);
  std::vector<LineRowShown> middle;
  middle.reserve(end - head);
  for (std::size_t k = head; k < end; ++k) middle.push_back(shown_of(*wanted[k]));
  shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(head), shown.begin() + static_cast<std::ptrdiff_t>(was_end));
  shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(head), std::make_move_iterator(middle.begin()),
               std::make_move_iterator(middle.end()));
}

bool FixtureListModel::hasChildren(const QModelIndex& parent) const {
  if (group_at(parent) != groups_.end()) return true;
  return QStandardItemModel::hasChildren(parent);
}

bool FixtureListModel::canFetchMore(const QModelIndex& parent) const {
  const auto group = group_at(parent);
  if (group == groups_.end()) return QStandardItemModel::canFetchMore(parent);
  return !group->second.open;
}

void FixtureListModel::fetchMore(const QModelIndex& parent) {
  const auto group = group_at(parent);
  if (group == groups_.end() || group->second.open) return;
  QStandardItem* item = itemFromIndex(parent);
  QList<QStandardItem*> rows;
  group->second.rows = group_findings(group->first);
  for (const LineRowShown& each : group->second.rows)
    rows.append(make_finding_row(findings::assess::Finding(each.severity, each.id, {}, each.text)));
  group->second.open = true;
  if (!rows.isEmpty()) item->insertRows(0, rows);
}

void FixtureListModel::close_group(const QModelIndex& index) {
  const auto group = group_at(index);
  if (group == groups_.end() || !group->second.open) return;
  group->second.open = false;
  group->second.rows.clear();
  if (QStandardItem* item = itemFromIndex(index); item->rowCount() > 0) item->removeRows(0, item->rowCount());
}

bool FixtureListModel::group_open(const QModelIndex& index) const {
  const auto group = group_at(index);
  return group != groups_.end() && group->second.open;
}

void FixtureListModel::fill_upper_sections(QStandardItemModel& rows, const SidebarSections& sections) {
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
    // A long line has many findings: they are brought up to date in the
    // list's own section once it is laid out, a row at a time.
    header->setData(true, kListKeepsChildrenRole);
    rows.appendRow(header);
  } else {
    forget_line_rows();
  }
}

FixtureListModel::LineLaidOut FixtureListModel::fill_line_rows(QStandardItemModel& rows) {
  const std::vector<appmodel::Fixture> listed_units = line_units();
  const auto& roster = reading_.roster();
  const std::size_t roster_findings = roster ? roster->findings.size() : 0;
  const SidebarSections sections =
      sidebar_sections(reading_.unresolved().size(), roster_findings,
                       sources_.watch.line_findings().size(), listed_units.size());
  // Units the list showed keep their rows; of the others, the first in row
  // order up to unit_rows_made_a_turn_ have theirs made now, the rest in the turns after.
  std::vector<appmodel::Fixture> units;
  units.reserve(listed_units.size());
  std::unordered_set<std::string> with_row;
  std::size_t fresh = 0;
  for (const appmodel::Fixture& unit : listed_units) {
    if (!looks_.contains(QString::fromStdString(unit.uid)) && fresh++ >= unit_rows_made_a_turn_) {
      unit_rows_left_ = true;
      continue;
    }
    with_row.insert(unit.uid);
    units.push_back(unit);
  }
  fill_upper_sections(rows, sections);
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

  LineLaidOut laid_out;
  laid_out.sections = sections;
  const auto& snapshots = sources_.readings.snapshots();
  laid_out.readings.insert(snapshots.begin(), snapshots.end());
  for (const auto& [uid, quirks] : sources_.knowledge.quirks()) laid_out.model_files.emplace(uid, model_file_of(quirks));
  laid_out.units.reserve(units.size());
  for (const appmodel::Fixture& unit : units) {
    const auto found = snapshots.find(unit.uid);
    laid_out.units.push_back({line_place(found != snapshots.end() ? found->second : nullptr), unit.uid});
  }
  const auto& listed = sources_.facts.fixtures();
  laid_out.fixture_at.reserve(with_row.size());
  laid_out.fixtures.reserve(listed.size());
  for (std::size_t at = 0; at < listed.size(); ++at) {
    if (!listed[at].universe && !with_row.contains(listed[at].uid)) continue;
    if (!listed[at].universe) laid_out.fixture_at.emplace(listed[at].uid, at);
    laid_out.fixtures.push_back(listed[at]);
  }
  return laid_out;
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
  // A unit of the single line sits where its patch sorts it.
  if (line_laid_out_ && id != QStringLiteral("line")) {
    const LineLaidOut& kept = *line_laid_out_;
    const std::string uid = id.toStdString();
    const auto reading = kept.readings.find(uid);
    const auto placed = std::lower_bound(
        kept.units.begin(), kept.units.end(),
        PlacedUnit{line_place(reading != kept.readings.end() ? reading->second : nullptr), uid});
    if (placed != kept.units.end() && placed->uid == uid)
      if (const QStandardItem* units = section(tr("Fixtures"))) {
        const int row = (kept.sections.line_row ? 1 : 0) + static_cast<int>(placed - kept.units.begin());
        if (const QStandardItem* at = units->child(row); at && at->data(IdRole).toString() == id)
          return at->index();
      }
  }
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

Qt::ItemFlags FixtureListModel::flags(const QModelIndex& index) const {
  // A view lays out a long line's finding rows asking each its flags, twice:
  // those of the Line section's rows are answered without reaching the row.
  static const Qt::ItemFlags finding_flags = [] {
    const std::unique_ptr<QStandardItem> made(finding_row(findings::assess::Finding{}));
    return made->flags();
  }();
  if (line_header_ && !line_grouped_ && index.isValid() && index.internalPointer() == line_header_ &&
      index.column() == 0 && index.row() < line_header_->rowCount())
    return finding_flags;
  return QStandardItemModel::flags(index);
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

std::optional<FixtureListModel::RigLaidOut> FixtureListModel::rig_rows_laid_out() const {
  if (rig_filter_.filtering()) return std::nullopt;
  const auto& lines = sources_.facts.universes();
  RigLaidOut laid;
  laid.groups.reserve(lines.size());
  for (int top = 0; top < rowCount(); ++top) {
    QStandardItem* header = item(top);
    if (header->data(KindRole).toInt() != static_cast<int>(RigRowKind::UniverseHeader)) continue;
    const std::size_t at = laid.groups.size();
    if (at >= lines.size() || header->data(UniverseRole).toInt() != lines[at].universe) return std::nullopt;
    RigGroup group{header, lines[at], {}, {}, std::nullopt};
    for (int row = 0; row < header->rowCount(); ++row) {
      const QStandardItem* child = header->child(row);
      if (child->data(KindRole).toInt() != static_cast<int>(ListRowKind::Fixture)) continue;
      group.units.push_back(child->data(IdRole).toString().toStdString());
      if (!group.place.emplace(group.units.back(), group.units.size() - 1).second) return std::nullopt;
    }
    // The line's error first, then its units, then its twins.
    const std::size_t error = lines[at].error ? 1 : 0;
    if (static_cast<std::size_t>(header->rowCount()) != error + group.units.size() + lines[at].twins.size())
      return std::nullopt;
    laid.groups.push_back(std::move(group));
  }
  if (laid.groups.size() != lines.size()) return std::nullopt;
  const auto& snapshots = sources_.readings.snapshots();
  laid.readings.insert(snapshots.begin(), snapshots.end());
  for (const auto& [uid, quirks] : sources_.knowledge.quirks()) laid.model_files.emplace(uid, model_file_of(quirks));
  laid.fixtures = sources_.facts.fixtures();
  return laid;
}

bool FixtureListModel::update_rig_rows(unsigned changes) {
  constexpr unsigned kInPlace =
      ReadingsChanged | LineFindingsChanged | QuirksChanged | FixturesChanged | UniversesChanged;
  if (!rig_laid_out_ || (changes & ~kInPlace) != 0 || rig_filter_.filtering() || QLocale() != looks_locale_)
    return false;
  RigLaidOut& kept = *rig_laid_out_;
  const auto& lines = sources_.facts.universes();
  if (lines.size() != kept.groups.size()) return false;
  // The units whose own facts changed: their rows, and their universes' headers.
  std::vector<std::string> changed;
  if ((changes & FixturesChanged) != 0) {
    auto identities = fixtures_changed(kept.fixtures);
    if (!identities) return false;
    changed = std::move(*identities);
  }
  if ((changes & ReadingsChanged) != 0)
    for (auto& [uid, was] : readings_changed(kept.readings)) changed.push_back(uid);
  if ((changes & QuirksChanged) != 0)
    for (std::string& uid : model_files_changed(kept.model_files)) changed.push_back(std::move(uid));
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());

  std::vector<bool> touched(lines.size(), false);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const appmodel::UniverseLine& was = kept.groups[at].line;
    const appmodel::UniverseLine& now = lines[at];
    // A line found otherwise is laid out whole.
    if (now.universe != was.universe || now.error != was.error || now.twins != was.twins) return false;
    touched[at] = !(now == was);
  }
  // Each changed unit's group, found by its UID among the groups' rows (the
  // units stay in their groups here: a list otherwise was laid out whole above).
  std::vector<std::pair<std::size_t, const std::string*>> units;
  for (const std::string& uid : changed)
    for (std::size_t at = 0; at < kept.groups.size(); ++at)
      if (kept.groups[at].place.contains(uid)) {
        units.emplace_back(at, &uid);
        touched[at] = true;
      }

  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (!touched[at]) continue;
    RigGroup& group = kept.groups[at];
    const appmodel::UniverseLine& line = lines[at];
    // The line's units and problems asked once, as a whole layout asks them.
    const std::vector<appmodel::Fixture>& all = sources_.watch.fixtures_in(line);
    // Compared with the rows only when the watch lists other units or
    // another order: a read mostly leaves its unit where it was.
    const std::uint64_t revision = sources_.watch.fixtures_in_revision(line);
    if (group.units_revision != revision) {
      if (!sync_rig_units(group, all)) return false;
      group.units_revision = revision;
    }
    const QString look =
        rig_header_look_text(sources_.readings, sources_.watch, sources_.monitor, line, sources_.watch.problems_in(line));
    if (group.header->data(LookRole).toString() != look) group.header->setData(look, LookRole);
    group.line = line;
  }
  for (const auto& [at, uid] : units) {
    const RigGroup& group = kept.groups[at];
    const auto place = group.place.find(*uid);
    if (place == group.place.end()) continue;
    // The rows list the watch's units in its order now: the unit is the one at its place.
    const std::vector<appmodel::Fixture>& all = sources_.watch.fixtures_in(lines[at]);
    if (place->second >= all.size() || all[place->second].uid != *uid) return false;
    QStandardItem* row = group.header->child((lines[at].error ? 1 : 0) + static_cast<int>(place->second));
    if (!row || row->data(IdRole).toString() != QString::fromStdString(*uid)) return false;
    give_rig_look(row, all[place->second]);
  }
  return true;
}

bool FixtureListModel::sync_rig_units(RigGroup& group, const std::vector<appmodel::Fixture>& wanted) {
  std::vector<std::string>& shown = group.units;
  // The rows shown list each UID once: so does a list alike.
  if (shown.size() == wanted.size() &&
      std::equal(shown.begin(), shown.end(), wanted.begin(),
                 [](const std::string& uid, const appmodel::Fixture& unit) { return uid == unit.uid; }))
    return true;
  QStandardItem* header = group.header;
  const int first = group.line.error ? 1 : 0;
  // A read moves one unit: the rows before and after the span between its
  // old and its new place stand, and in the span its row goes from one end
  // to the other (the rest one place along). That row alone is moved.
  if (shown.size() == wanted.size()) {
    std::size_t low = 0, high = shown.size();
    while (low < high && shown[low] == wanted[low].uid) ++low;
    while (high > low && shown[high - 1] == wanted[high - 1].uid) --high;
    const auto alike = [&](std::size_t from, std::size_t to, std::size_t many) {
      for (std::size_t k = 0; k < many; ++k)
        if (shown[from + k] != wanted[to + k].uid) return false;
      return true;
    };
    const auto moved = [&](std::size_t from, std::size_t to) {
      header->insertRow(first + static_cast<int>(to), header->takeRow(first + static_cast<int>(from)).front());
      if (from > to)
        std::rotate(shown.begin() + static_cast<std::ptrdiff_t>(to), shown.begin() + static_cast<std::ptrdiff_t>(from),
                    shown.begin() + static_cast<std::ptrdiff_t>(from) + 1);
      else
        std::rotate(shown.begin() + static_cast<std::ptrdiff_t>(from), shown.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    shown.begin() + static_cast<std::ptrdiff_t>(to) + 1);
      for (std::size_t at = std::min(from, to); at <= std::max(from, to); ++at) group.place.insert_or_assign(shown[at], at);
      return true;
    };
    if (high - low >= 2) {
      const std::size_t span = high - low;
      if (shown[high - 1] == wanted[low].uid && alike(low, low + 1, span - 1)) return moved(high - 1, low);
      if (shown[low] == wanted[high - 1].uid && alike(low + 1, low, span - 1)) return moved(low, high - 1);
    }
  }
  std::unordered_map<std::string_view, std::size_t> place;
  place.reserve(wanted.size());
  for (std::size_t at = 0; at < wanted.size(); ++at)
    if (!place.emplace(wanted[at].uid, at).second) return false;
  // Rows no longer wanted go, from the last.
  for (std::size_t at = shown.size(); at-- > 0;)
    if (!place.contains(shown[at])) {
      looks_.remove(QString::fromStdString(shown[at]));
      header->removeRow(first + static_cast<int>(at));
      shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(at));
    }
  // Of those that stay, the longest run already in order stays put; the others are taken out.
  std::vector<std::size_t> order;
  order.reserve(shown.size());
  for (const std::string& uid : shown) order.push_back(place.at(uid));
  const std::vector<bool> stays = longest_in_order(order);
  std::unordered_map<std::string, QStandardItem*> taken;
  for (std::size_t at = shown.size(); at-- > 0;)
    if (!stays[at]) {
      taken.emplace(shown[at], header->takeRow(first + static_cast<int>(at)).front());
      shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(at));
    }
  // Then every wanted row put where it belongs, the taken ones back, the new ones made.
  for (std::size_t at = 0; at < wanted.size(); ++at) {
    if (at < shown.size() && shown[at] == wanted[at].uid) continue;
    QStandardItem* row = nullptr;
    if (const auto found = taken.find(wanted[at].uid); found != taken.end()) {
      row = found->second;
      taken.erase(found);
    } else {
      row = rig_unit_row(wanted[at]);
      give_rig_look(row, wanted[at]);
    }
    header->insertRow(first + static_cast<int>(at), row);
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), wanted[at].uid);
  }
  group.place.clear();
  for (std::size_t at = 0; at < shown.size(); ++at) group.place.emplace(shown[at], at);
  return true;
}

void FixtureListModel::give_rig_look(QStandardItem* row, const appmodel::Fixture& unit) {
  const QString uid = QString::fromStdString(unit.uid);
  FixtureRowFacts facts = fixture_row_facts(sources_, unit);
  ++facts_gathered_;
  auto look = looks_.find(uid);
  if (look == looks_.end() || !(look->facts == facts)) {
    if (look == looks_.end()) look = looks_.insert(uid, UnitLook{});
    look->facts = std::move(facts);
    look->look = fixture_row_look(look->facts);
    look->text = fixture_look_text(look->facts, look->look);
    ++looks_worked_out_;
  }
  if (row->data(LookRole).toString() != look->text) row->setData(look->text, LookRole);
}

}  // namespace veltrix::ui
