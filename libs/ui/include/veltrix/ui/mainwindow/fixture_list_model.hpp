#pragma once
// FixtureListModel: the rows of the fixture list of a single line, as a
// two-level item model: the section headers ("Could not be listed", "Line",
// "Fixtures"), each with its rows (unresolved UIDs, findings, the line row,
// one row per unit). Headers and finding rows cannot be selected; the line
// row and unit rows carry their selection id ("line", the UID). A unit row
// answers its tooltip and accessible texts from the model as it stands.
// rebuild() lays the rows out again in place: a row that stays is kept, one
// whose content changed says so for itself alone, and rows come and go by
// insertion and removal, so a list showing the same rows hears nothing. The
// unit rows draw through FixtureRowDelegate. GUI thread.

#include <QtGui/QStandardItemModel>
#include <optional>
#include <vector>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/ui/rig/rig_sidebar_rules.hpp"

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

  explicit FixtureListModel(appmodel::AppModel& model, QObject* parent = nullptr);

  // Lays the sections and rows out from the model; a rig's as RigSidebar does.
  void rebuild();
  // The filter a rig's rows are laid out under.
  void set_rig_filter(const RigFilter& filter) { rig_filter_ = filter; }
  const RigFilter& rig_filter() const { return rig_filter_; }
  // The row whose selection id is `id`; invalid when none.
  QModelIndex find(const QString& id) const;
  // The units of the single line, in patch order then by UID.
  std::vector<appmodel::Fixture> line_units() const;

  QVariant data(const QModelIndex& index, int role) const override;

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

  appmodel::AppModel& model_;
  RigFilter rig_filter_;
  std::optional<LineFindingsShown> line_findings_shown_;
};

}  // namespace veltrix::ui
