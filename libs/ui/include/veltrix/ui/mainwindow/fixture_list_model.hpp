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
// row's measured height with the row. GUI thread.

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtGui/QStandardItemModel>
#include <cstddef>
#include <optional>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"

namespace veltrix::appmodel {
class ReadingModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

enum class ListRowKind { Section, Unresolved, Finding, LineRow, Fixture };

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
  };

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

  QVariant data(const QModelIndex& index, int role) const override;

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
  // The findings the rows of the line's section show.
  struct LineFindingsShown {
    std::vector<findings::assess::Finding> roster;
    std::vector<findings::line::LineFinding> line;
  };
  // Lays the rows of a single line out into `rows`.
  void fill_line_rows(QStandardItemModel& rows);
  // Whether the list's line section holds the rows of `shown`.
  bool shows_line_findings(const LineFindingsShown& shown) const;
  // Gives each unit row under `parent` its look (the units listed by UID in
  // `units`), kept from `kept` where the unit's facts are the same, into `looks`.
  void give_looks(QStandardItem* parent, const QHash<QString, const appmodel::Fixture*>& units,
                  QHash<QString, UnitLook>& kept, QHash<QString, UnitLook>& looks);

  FixtureRowSources sources_;
  const appmodel::ReadingModel& reading_;
  RigFilter rig_filter_;
  std::optional<LineFindingsShown> line_findings_shown_;
  // Each listed unit's look, by UID, and the locale they were written in.
  QHash<QString, UnitLook> looks_;
  QLocale looks_locale_;
  std::size_t looks_worked_out_ = 0;
};

}  // namespace veltrix::ui
