#pragma once
// FixtureListModel: the rows of the fixture list of a single line, as a
// two-level item model: the section headers ("Could not be listed", "Line",
// "Fixtures"), each with its rows (unresolved UIDs, findings, the line row,
// one row per unit). Headers and finding rows cannot be selected; the line
// row and unit rows carry their selection id ("line", the UID). A unit row
// answers its tooltip and accessible texts from the model as it stands.
// rebuild() lays the rows out again in place: a row that stays is kept, one
// whose content changed says so for itself alone, and rows come and go by
// insertion and removal, so a list showing the same rows hears nothing.
// Each unit row keeps its worked-out look, and a rebuild works a unit's look
// out again only when what the bench knows of that unit changed: a line of
// many units changes one unit at a time. The unit rows draw through
// FixtureRowDelegate, which takes their looks from here and keeps each
// row's measured height with the row. update() brings the rows up to what
// changed alone: on a single line, a change of readings works out again only
// the rows of the units whose reading changed, and moves a row whose patch
// moved it, keeping its item; a unit's identity read into the list of units
// works out its row alone; a unit that came into the list (a discovery
// lists each as it finds it) or went from it has its row put in where its
// patch sorts it, or taken out, alone; the units that could not be listed
// and the roster redo the sections above the units' alone, the units' rows
// left as they stand; the line's findings redo their section alone,
// by the splices the watch told (line_findings_spliced) where it told them
// all since the section was last brought up to its list.
// On a rig (unfiltered), the same changes and a change of its universe
// lines bring up to date only the universes they touch: each one's header
// row and the rows of its units that came, went or moved, and the rows of
// the units whose own facts changed; the other universes' rows are not
// looked at.
// Anything else is laid out whole as rebuild() does, which stays the
// reference the in-place update is checked against.
// A line of more findings than kGroupedOver lists them in its section under
// one row per unit (the first unit each names), in UID order below the
// roster's findings: a group row tells its unit, how many findings name it
// first and the worst of them, and holds no rows of its own until it is
// opened (fetchMore, as the list opens it); close_group() lets them go
// again. A view then lays out a few rows per unit however many findings the
// line has, and a change of the findings changes the counts of the groups
// it touches and the rows of the open ones alone. GUI thread.

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtGui/QStandardItemModel>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/mainwindow/units_told.hpp"
#include "veltrix/ui/toolbox/rows_let_go.hpp"

namespace veltrix::appmodel {
class ReadingModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

enum class ListRowKind { Section, Unresolved, Finding, LineRow, Fixture, FindingGroup };

class FixtureListModel final : public QStandardItemModel {
  Q_OBJECT

 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  // ListRowKind as int
    IdRole,                       // the selection id: a UID or "line"; empty for the rest
    SeverityRole,                 // a finding's severity as int
    DetailRole,                   // an unresolved row's finding text
    HelpRole,                     // a finding's help topic address; none without one
    LookRole,                     // a unit row's or universe header's drawn look in one text: it changes when the row must redraw
    LinesRole,                    // the most lines a finding's text stands in beside a 13-pixel body; none: the list's own
  };
  // The most findings the Line section lists one row each; more are grouped
  // by unit. A rig of 1,024 units with a few findings each (about 5,400)
  // still lists them one row each within a frame per change; a line of
  // tens of thousands cannot be laid out, nor read, one row each.
  static constexpr std::size_t kGroupedOver = 10000;
  // Another limit than kGroupedOver, for a test of the grouping that need
  // not build a line of tens of thousands of findings.
  void set_grouped_over(std::size_t findings) { grouped_over_ = findings; }
  // Whether the line's findings stand in groups, one row per unit, as laid out now.
  bool line_grouped() const { return line_grouped_; }
  // The most rows of line findings one update makes, one row each (a
  // test's own number for its small lists); the splices past them wait in
  // turn for the next updates.
  static constexpr std::size_t kLineRowsMadeATurn = 400;
  void set_line_rows_made_a_turn(std::size_t rows) { line_rows_made_a_turn_ = rows; }
  // Whether line findings told are not shown yet, as an update leaves them
  // past kLineRowsMadeATurn: another update shows the next of them.
  bool line_rows_behind() const { return line_rows_left_; }
  // The most unit rows one update makes for units the list did not show
  // (a test's own number for its small lists, two at the least: the line
  // row stands from two units): a line's first listing of a thousand units
  // fills the list over a few turns, each row made once and put in where
  // its patch sorts it among those made before.
  static constexpr std::size_t kUnitRowsMadeATurn = 256;
  void set_unit_rows_made_a_turn(std::size_t rows) {
    unit_rows_made_a_turn_ = std::max<std::size_t>(rows, 2);
  }
  // Whether units listed have no row yet, as an update leaves them past
  // kUnitRowsMadeATurn: another update (as for FixturesChanged) makes the next of them.
  bool unit_rows_behind() const { return unit_rows_left_; }
  // The most rows one each the Line section turns into groups in one
  // update. From more (a crowded line's read passing kGroupedOver), one
  // update counts the findings into their groups, the rows standing as they
  // were, and the next one turns the rows (another update counts again when
  // the findings changed between): each is about half the turn both took
  // (a test's own number for its small lists).
  static constexpr std::size_t kTurnedAtOnceUpTo = 2000;
  void set_turned_at_once_up_to(std::size_t rows) { turned_at_once_up_to_ = rows; }

  // A unit row's look as it was worked out, with the facts it was worked out from.
  struct UnitLook {
    FixtureRowFacts facts;
    FixtureRowLook look;
    QString text;  // the look in one text, as LookRole holds it
  };

  // The unit rows and the line's findings (the watch's) are worked out from
  // `sources`; the roster and the units the discovery could not resolve come
  // from `reading`.
  FixtureListModel(FixtureRowSources sources, const appmodel::ReadingModel& reading,
                   QObject* parent = nullptr);

  // What its unit rows are worked out from.
  const FixtureRowSources& row_sources() const { return sources_; }

  // Lays the sections and rows out from the model; a rig's as RigSidebar does.
  void rebuild();
  // What changed in the model since the rows were last laid out.
  enum Change : unsigned {
    ReadingsChanged = 1u << 0,      // some units' readings (Readings::snapshots)
    LineFindingsChanged = 1u << 1,  // the watch's line findings
    QuirksChanged = 1u << 2,        // some units' quirks (KnowledgeModel::quirks)
    FixturesChanged = 1u << 3,      // the units listed (CoreFacts::fixtures)
    UniversesChanged = 1u << 4,     // a rig's universe lines (CoreFacts::universes)
    SectionsChanged = 1u << 5,      // the units the discovery could not resolve, the roster (ReadingModel)
    EverythingChanged = ~0u,
  };
  // Brings the rows up to the model after `changes` (Change values or'ed
  // together): in place, for what changed alone where it can; otherwise as
  // rebuild() does. The rows stand as a rebuild would lay them out.
  void update(unsigned changes);
  // The filter a rig's rows are laid out under.
  void set_rig_filter(const RigFilter& filter) { rig_filter_ = filter; }
  const RigFilter& rig_filter() const { return rig_filter_; }
  // The row whose selection id is `id`; invalid when none.
  QModelIndex find(const QString& id) const;
  // The units of the single line, in patch order then by UID.
  std::vector<appmodel::Fixture> line_units() const;

  // The look of the unit row `index` as the last rebuild laid it out; none
  // for a row that is not a unit's.
  const UnitLook* unit_look(const QModelIndex& index) const;
  // How many unit looks the rebuilds have worked out so far.
  std::size_t looks_worked_out() const { return looks_worked_out_; }
  // How many times a unit row's facts were gathered from the model so far.
  std::size_t facts_gathered() const { return facts_gathered_; }
  // How many finding rows (the line's section) have been laid out so far.
  std::size_t finding_rows_made() const { return finding_rows_made_; }

  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A finding group has rows, laid out once it is opened.
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Lets the rows of the finding group `index` go (it was closed); any other row is left.
  void close_group(const QModelIndex& index);
  // Whether the finding group `index` shows its rows.
  bool group_open(const QModelIndex& index) const;

  // A row's height as its delegate last measured it, and at what width,
  // text scale and fonts (the delegate's count of the desktop fonts it drew
  // in); a change to the row's data forgets it.
  struct KeptHeight {
    int width = 0;
    double scale = 0;
    int fonts = 0;
    int height = -1;  // none kept
  };
  // The height kept for the row `index` at `width`, `scale` and `fonts`; none
  // when the row was not measured there or changed since.
  std::optional<int> kept_height(const QModelIndex& index, int width, double scale, int fonts) const;
  // Keeps `height` for the row `index`, measured at `width`, `scale` and `fonts`.
  void keep_height(const QModelIndex& index, int width, double scale, int fonts, int height) const;

 private:
  // What a row of the line's section shows of its finding.
  struct LineRowShown {
    std::string text;
    findings::assess::Severity severity = findings::assess::Severity::Ok;
    std::string id;  // the finding's, for its help topic
    std::optional<rdm::Uid> unit = std::nullopt;  // the first unit it names, its group's; none for the roster's
  };
  // What a grouped section keeps of each of the watch's findings: what its group counts.
  struct GroupedRow {
    findings::assess::Severity severity = findings::assess::Severity::Ok;
    std::optional<rdm::Uid> unit;
  };
  // A group of the Line section's findings, as its row shows it.
  struct FindingGroup {
    std::size_t by_severity[3] = {0, 0, 0};  // how many findings of each severity
    std::size_t total = 0;
    bool shown = false;  // its row is in the list
    bool open = false;   // its rows are, under it
    bool touched = false;  // its findings changed since its rows were brought up to them
    std::vector<LineRowShown> rows;  // while open, what its rows show
    QString name;  // its unit's UID as its row names it, once worded
  };
  // The words of a group's row, looked up once for all the rows brought up to date together.
  struct GroupWords {
    QString row, one, other, whole_line;
  };
  GroupWords group_words() const;
  // A unit row of the single line: where its patch sorts it, and its UID.
  struct PlacedUnit {
    int start = 0;
    std::string uid;
    friend bool operator<(const PlacedUnit& a, const PlacedUnit& b) {
      return a.start != b.start ? a.start < b.start : a.uid < b.uid;
    }
  };
  // What the single line's rows were last laid out from, for update().
  struct LineLaidOut {
    SidebarSections sections;
    std::vector<PlacedUnit> units;                           // the unit rows, in row order
    std::map<std::string, appmodel::Snapshot> readings;      // every reading the rows saw, by UID
    std::map<std::string, std::optional<std::string>> model_files;  // each unit's model file as its quirks say
    // A listed unit with a row: its place in the facts' fixtures.
    std::unordered_map<std::string, std::size_t> fixture_at;
    // The facts' fixtures as the rows saw them, in the facts' order: those with a row.
    std::vector<appmodel::Fixture> fixtures;
  };
  // Lays the rows of a single line out into `rows`; what they were laid out from.
  LineLaidOut fill_line_rows(QStandardItemModel& rows);
  // The sections above the units' of a single line laid out into `rows`:
  // the units that could not be listed, the Line section's header.
  void fill_upper_sections(QStandardItemModel& rows, const SidebarSections& sections);
  // The sections above the units' laid out anew in place (their rows as
  // rebuild() lays them out), the units' section and its rows left as they
  // stand. False (nothing done) when the units' section would change too.
  bool update_sections();
  // Brings the rows under the line's section header `header` up to the
  // roster's and the watch's findings in place: rows whose finding stays
  // keep their items, the others come and go, and only the rows between the
  // first and the last that differ are looked at.
  void show_line_findings(QStandardItem* header);
  // Brings the rows under `header` up to the watch's findings by the splices
  // it told since the rows were last brought up to it, each row a splice
  // leaves keeping its item, and a row a splice takes out and puts back with
  // the same text too. False (nothing done) when the splices told are not
  // all those since, or the roster's rows changed.
  bool splice_line_findings(QStandardItem* header);
  // The splices the watch told of its findings' change from revision `from`.
  void take_line_splices(std::uint64_t from, const std::vector<findings::line::LineFindingRows::Splice>& splices);
  // Whether the line's findings are many enough to be grouped.
  bool line_grouped_now() const;
  // The Line section's rows grouped, brought up to the roster's and the
  // watch's findings: by the splices told since where `splices` holds and
  // they follow on, otherwise from the whole list. False (nothing done)
  // when `splices` holds and they do not follow on.
  bool show_grouped(QStandardItem* header, bool splices);
  // The group rows under `header` brought up to groups_, each touched group's
  // row told of and its rows (while open) brought up to its findings.
  void sync_groups(QStandardItem* header);
  // The finding rows under `parent`, which show `shown`, brought up to
  // `wanted` in place: a row whose text stays keeps its item (given its new
  // severity or help), the others come and go. The rows before the first
  // and after the last that differ are not looked at again. `Wanted` is a
  // finding (the section's own rows) or a row of an open group.
  template <typename Wanted>
  void sync_finding_rows(QStandardItem* parent, std::vector<LineRowShown>& shown,
                         const std::vector<const Wanted*>& wanted);
  // The watch's findings in the group of `unit`, in order, as their rows show them.
  std::vector<LineRowShown> group_findings(const std::optional<rdm::Uid>& unit) const;
  // A finding group's row text for `uid` and what it holds.
  QString group_text(const std::optional<rdm::Uid>& uid, FindingGroup& group, const GroupWords& words) const;
  // The group whose row is `index`; none for any other row.
  std::map<std::optional<rdm::Uid>, FindingGroup>::iterator group_at(const QModelIndex& index);
  std::map<std::optional<rdm::Uid>, FindingGroup>::const_iterator group_at(const QModelIndex& index) const;
  // The Line section's rows and what they showed forgotten (it went, or is laid out anew).
  void forget_line_rows();
  // Every row under `parent` out of the list, freed over the turns after
  // (let_go_) unless an index is kept on one of them.
  void let_go_rows(QStandardItem* parent);
  // A finding's row, laid out anew.
  QStandardItem* make_finding_row(const findings::assess::Finding& finding);
  // The units whose readings differ from those the rows saw, each with the
  // reading the rows saw (none for a new one); the rows' copy is brought up
  // to date. Only the units the readings named since the last call are
  // compared (every one after a change that named none).
  std::vector<std::pair<std::string, appmodel::Snapshot>> readings_changed(
      std::map<std::string, appmodel::Snapshot>& seen);
  // The units whose model file (from their quirks) differs from the one the
  // rows saw; the rows' copy is brought up to date. As above, only the units
  // the quirks named since the last call.
  std::vector<std::string> model_files_changed(std::map<std::string, std::optional<std::string>>& seen);
  // The units listed whose entry (their identity, as a read gives it)
  // differs from the one the rows saw, the rows' copy brought up to date;
  // none, and `seen` left as it was, when units came, went or moved in the
  // list (units_came_and_went then).
  std::optional<std::vector<std::string>> fixtures_changed(std::vector<appmodel::Fixture>& seen);
  // The same where units came into the list or went from it (or it lists
  // them in another order): their rows are put in where their patch sorts
  // them or taken out, in place, and the units listed before whose entry
  // differs are returned, the rows' copy brought up to date. None (nothing
  // done) when the units' section would change (its line row comes or goes),
  // a unit is listed twice or on a universe: the rows are laid out whole then.
  std::optional<std::vector<std::string>> units_came_and_went();
  // Works the unit row of `uid` out again from its new reading, and moves it
  // where its patch now sorts it; `was` is the reading it was laid out
  // from. False when the rows are not as kept.
  bool update_unit_row(const std::string& uid, const appmodel::Snapshot& was);
  // Lays the line section's finding rows out again in place. False when the
  // sections differ from those laid out.
  bool update_line_findings();
  // A rig universe's group as its rows were laid out: its header row, its
  // line as it stood then, the UIDs of its unit rows in row order, each
  // one's place among them, and the revision of the watch's list of the
  // line's units the rows were last brought in line with (none: not yet).
  struct RigGroup {
    QStandardItem* header = nullptr;
    appmodel::UniverseLine line;
    std::vector<std::string> units;
    std::unordered_map<std::string, std::size_t> place;
    std::optional<std::uint64_t> units_revision;
  };
  // What a rig's rows were laid out from, for update().
  struct RigLaidOut {
    std::vector<RigGroup> groups;  // one per universe line, in turn
    std::map<std::string, appmodel::Snapshot> readings;
    std::map<std::string, std::optional<std::string>> model_files;
    std::vector<appmodel::Fixture> fixtures;
  };
  // What a rig's rows as they stand were laid out from, read back from the
  // rows; none when they cannot be brought up to date in place (filtered,
  // or not one group per universe line).
  std::optional<RigLaidOut> rig_rows_laid_out() const;
  // Brings a rig's rows up to the model after `changes` in place; false
  // when it cannot (then they are laid out whole).
  bool update_rig_rows(unsigned changes);
  // The unit rows of `group` brought up to `wanted` (their UIDs in row
  // order) in place: rows that stay keep their items, those that moved are
  // taken out and put back (as few as can be), new ones made; false, and
  // nothing changed, when `wanted` lists a UID twice.
  bool sync_rig_units(RigGroup& group, const std::vector<appmodel::Fixture>& wanted);
  // The unit row `row` of `unit` given its look, worked out again only
  // when its facts changed (always when `fresh`).
  void give_rig_look(QStandardItem* row, const appmodel::Fixture& unit);

  // The section header titled `title` at the top level; none when not there.
  QStandardItem* section(const QString& title) const;
  // Gives each unit row under `parent` its look (the units listed by UID in
  // `units`), kept from `kept` where the unit's facts are the same, into `looks`.
  void give_looks(QStandardItem* parent, const QHash<QString, const appmodel::Fixture*>& units,
                  QHash<QString, UnitLook>& kept, QHash<QString, UnitLook>& looks);

  FixtureRowSources sources_;
  const appmodel::ReadingModel& reading_;
  RigFilter rig_filter_;
  // What the rows of the line's section show, in row order, while one row each; none while there is no such section.
  std::vector<LineRowShown> line_rows_;
  // The roster's findings at the top of the rows, and the revision of the
  // watch's findings below them, as line_rows_ shows them; none while unknown.
  std::size_t line_rows_roster_ = 0;
  std::optional<std::uint64_t> line_rows_revision_;
  // The splices the watch told since, in turn: the revision each went from
  // (the rows they put in shared with the watch's list).
  struct ToldSplices {
    std::uint64_t from = 0;
    std::vector<findings::line::LineFindingRows::Splice> splices;
  };
  std::vector<ToldSplices> line_splices_;
  // The Line section's header while its children are all finding rows and it
  // stays in the list (until the next rebuild()); none otherwise.
  QStandardItem* line_header_ = nullptr;
  std::size_t line_splices_rows_ = 0;  // the rows they put in, all told
  // The Line section's rows that moved since the item model last found
  // them: from this row on, by this many places in all.
  std::optional<int> unlearnt_from_;
  std::size_t unlearnt_places_ = 0;
  // Whether the Line section's rows are grouped, and its groups by UID, in row order.
  std::size_t grouped_over_ = kGroupedOver;
  std::size_t line_rows_made_a_turn_ = kLineRowsMadeATurn;
  bool line_rows_left_ = false;  // the last update left told splices to the next
  std::size_t unit_rows_made_a_turn_ = kUnitRowsMadeATurn;
  bool unit_rows_left_ = false;  // the last update left units listed without a row
  bool line_grouped_ = false;
  std::map<std::optional<rdm::Uid>, FindingGroup> groups_;
  std::vector<std::map<std::optional<rdm::Uid>, FindingGroup>::iterator> group_rows_;  // each group's row, in turn
  std::vector<GroupedRow> grouped_rows_;  // while grouped, each of the watch's findings, in turn
  // The watch's findings at `revision` counted into their groups, the turn
  // before the rows one each turn into them (kTurnedAtOnceUpTo).
  struct Grouping {
    std::uint64_t revision = 0;
    std::map<std::optional<rdm::Uid>, FindingGroup> groups;
    std::vector<GroupedRow> rows;
  };
  std::optional<Grouping> grouping_;
  std::size_t turned_at_once_up_to_ = kTurnedAtOnceUpTo;
  std::size_t finding_rows_made_ = 0;
  // Each listed unit's look, by UID, and the locale they were written in.
  QHash<QString, UnitLook> looks_;
  QLocale looks_locale_;
  std::size_t looks_worked_out_ = 0;
  std::size_t facts_gathered_ = 0;
  std::optional<LineLaidOut> line_laid_out_;
  std::optional<RigLaidOut> rig_laid_out_;
  // The units whose readings and quirks changed since the rows' copies were last compared.
  UnitsTold readings_told_;
  UnitsTold quirks_told_;
  // The line section's rows laid out anew whole, freed over the turns after.
  RowsLetGo let_go_;
};

}  // namespace veltrix::ui
