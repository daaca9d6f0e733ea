#pragma once
// UniverseReportView: the report of one DMX line as a whole, in the detail
// column: for a rig universe given its line, for a line without a rig given
// none (then everything comes from the model's own line state). A scrolling
// column (at most 760 wide, items 18 apart, 20 of padding): the header (dot,
// title, where it comes from, the line's error, the counts), what is wrong
// between units or the two-reports hint, the UIDs that could not be listed,
// the units also listed on another universe, the Patch section (strip,
// legend, plan buttons) and, on a rig, the engine's note that the interface
// listed the line itself. Brought up to date from the model whenever what
// it shows changes, once after a turn's changes (paced, set_pace: at most
// once a frame while a read's changes keep coming); while its window shows
// something else in its place, once it shows again. It changes in place: a
// part is made again only when what it shows changed (the header, the
// sections of units not listed and of twins), the line's findings by the
// rows that changed, the strip and legend by their units (the legend's rows
// that changed), the counts and buttons as they are. Of a crowded line's
// findings, and of its legend, only the first rows are made, and more a slice a turn as they
// come into sight (the room of the others kept below them). Given the whole core: it follows
// the line's reading, watch, plan, monitor and output models, and a row of
// its legend selects a unit, the core's own action. GUI thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QtWidgets/QScrollArea>

#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"
#include "veltrix/ui/rig/kept_patch.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace veltrix::ui {

class AddressLegend;
class AddressStrip;
class FindingsRoom;
class RefreshLater;
class RefreshPace;
class UniverseSection;

// "Universe 3" for a rig universe, "Line" without one.
QString report_title(const std::optional<appmodel::UniverseLine>& line);
// The window's subtitle: the node, else the Port-Address; without a line the connection's label.
QString report_window_subtitle(const appmodel::CoreFacts& facts, const std::optional<appmodel::UniverseLine>& line);
// The unit positions' UIDs shared on purpose, as the line's findings say.
bool shared_on_purpose(const std::vector<appmodel::Fixture>& units, const std::vector<int>& positions,
                       const findings::line::LineFindingRows& findings);

class UniverseReportView final : public QScrollArea {
  Q_OBJECT

 public:
  // What the report is laid out from and acts on: the line and its units
  // through the core, their readings, the line's watch, the line plan, and
  // what monitor and output hold of the line.
  struct Models {
    const appmodel::CoreFacts& facts;
    appmodel::CoreActions& actions;
    appmodel::Readings& readings;
    appmodel::ReadingModel& reading;
    appmodel::WatchModel& watch;
    appmodel::PlanModel& plan;
    appmodel::MonitorModel& monitor;
    appmodel::OutputFacts& output_facts;

    // The same, handed out by the core (any type with the core's accessors).
    template <class Core>
    static Models of(Core& core) {
      return {core.facts(),       core.actions(),    core.readings(),      core.reading_model(),
              core.watch_model(), core.plan_model(), core.monitor_model(), core.output_facts()};
    }
  };

  UniverseReportView(Models models, std::function<void(const QString&)> open_help,
                     QWidget* parent = nullptr);

  // The line reported; none for the line of a connection without a rig.
  void set_line(std::optional<std::uint16_t> universe);
  std::optional<std::uint16_t> universe() const { return universe_; }
  // Brings the report up to date from the model, changing only what differs.
  void rebuild();
  // Paces the report's refreshes after the model's changes (RefreshLater);
  // none (as made): each in the turn after its change.
  void set_pace(RefreshPace* pace);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<appmodel::UniverseLine> line() const;
  // Brought up to date once after the turn's changes.
  void rebuild_soon();
  // More of the line's rows made when the room of those not made yet shows.
  void more_rows_if_seen();
  // The page and its parts, made once.
  void make_page();
  // What the header shows: made again only when it changes.
  struct HeaderLook {
    std::optional<findings::assess::Severity> rollup;
    QString title, subtitle;
    std::optional<std::string> error;
    friend bool operator==(const HeaderLook&, const HeaderLook&) = default;
  };
  QWidget* make_header(const HeaderLook& look, QWidget* parent);
  void show_findings(const std::vector<const findings::assess::Finding*>& shown);

  Models models_;
  std::function<void(const QString&)> open_help_;
  std::optional<std::uint16_t> universe_;
  RefreshLater* later_ = nullptr;
  // Changed while out of sight: brought up to date when it shows.
  bool stale_ = false;

  // The parts, in the page's column, and what each was made from.
  QVBoxLayout* column_ = nullptr;
  QWidget* header_ = nullptr;
  std::optional<HeaderLook> header_look_;
  QLabel* counts_ = nullptr;
  UniverseSection* line_section_ = nullptr;
  std::vector<findings::assess::Finding> findings_shown_;
  std::vector<QWidget*> finding_rows_;
  // The line's rows made: the first ones, more as they come into sight.
  static constexpr std::size_t kFirstRows = 60, kMoreRows = 60;
  std::size_t rows_wanted_ = kFirstRows;
  // Where the view scrolls to keep what shows in place once the page has
  // grown to take it (the findings' room grew before the page did).
  std::optional<int> scroll_kept_;
  // The rows not made yet, drawn where and as they will stand.
  FindingsRoom* rest_ = nullptr;
  QLabel* hint_ = nullptr;
  QWidget* unresolved_ = nullptr;
  std::optional<std::vector<findings::assess::UnresolvedUid>> unresolved_shown_;
  QWidget* twins_ = nullptr;
  std::optional<std::vector<std::string>> twins_shown_;
  // The line's units' spans, reports and claims, as last brought up to date, and whose line they are.
  KeptPatch patch_;
  std::optional<std::optional<std::uint16_t>> patch_universe_;
  AddressStrip* strip_ = nullptr;
  AddressLegend* legend_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* put_back_ = nullptr;
  QLabel* listed_ = nullptr;
  // The line the buttons act on, as last brought up to date.
  std::optional<std::uint16_t> shown_universe_;
};

}  // namespace veltrix::ui
