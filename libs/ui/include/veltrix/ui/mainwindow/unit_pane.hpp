#pragma once
// UnitPane: the selected unit's pane in the detail column: the Report /
// Monitor switch (with the report's help link in report mode), the banners
// that concern the whole bench, and the body: the monitor, the "Left alone"
// state of a unit never read, the report (under the left-alone banner when
// the unit is left alone), "No report", or the read in progress with its
// Stop. Holds nothing of its own: reads the model and calls its operations.
// The report shows the unit's records from the model, its callbacks bound to
// the model's operations for this unit. The monitor and the bench banners
// are hosted here as their views land. The pane follows the model's changes
// once per turn of the event loop, after all of that turn's have landed,
// and a read's report once the records that follow its snapshot are all in
// (the model's `settling`); `set_uid` shows another unit at once. A report
// that takes the place of another body (the read in progress, the monitor)
// is drawn out of sight, laid out and painted unseen in the event loop's
// next turns, each keeping to its share, and comes into sight after them, so
// neither the turn that builds it nor the one that shows it also lays it out
// and paints it first; until then the pane shows what it showed. GUI thread.

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <functional>
#include <string>

#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/ui/mainwindow/detail_rules.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui {

class DmxHoldBanner;
class EmptyState;
class MonitorView;
class PageStack;
class PidCaptureBanner;
class PidLibraryBanners;
class RefreshLater;
class RefreshPace;
class ReportView;

class UnitPane final : public QWidget {
  Q_OBJECT

 public:
  // What the pane shows and acts on: the selection and the pane's mode
  // through the core, the unit's reading, and the features its report, its
  // banners and its monitor offer.
  struct Models {
    const appmodel::CoreFacts& facts;
    appmodel::CoreActions& actions;
    appmodel::Readings& readings;
    appmodel::ReadingModel& reading;
    appmodel::LibraryModel& library;
    appmodel::KnowledgeModel& knowledge;
    appmodel::ChangeModel& change;
    appmodel::OutputModel& output;
    appmodel::OutputFacts& output_facts;
    appmodel::MonitorModel& monitor;
    appmodel::AgentModel& agent;

    // The same, handed out by the core (any type with the core's accessors).
    template <class Core>
    static Models of(Core& core) {
      return {core.facts(),         core.actions(),       core.readings(),
              core.reading_model(), core.library_model(), core.knowledge_model(),
              core.change_model(),  core.output_model(),  core.output_facts(),
              core.monitor_model(), core.agent_model()};
    }
  };

  // `open_help` shows a help topic address in the help window.
  UnitPane(Models models, std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  // The unit shown; the pane follows the model for it.
  void set_uid(const std::string& uid);
  // Follows a run of the model's changes at `pace` (at most once per its
  // spacing, the last one spacing after it at the latest); none (as made):
  // each change in the turn after it. Another unit is shown at once still.
  void set_pace(RefreshPace* pace);
  // Runs a refresh still waiting now, and brings a report drawn into sight.
  void flush();
  // Whether the report is the body in sight (it may be drawn and on its way).
  bool report_in_sight() const;
  const std::string& uid() const { return uid_; }
  UnitBody body() const { return body_; }
  MonitorView* monitor() const { return monitor_; }
  ReportView* report_view() const { return report_view_; }
  DmxHoldBanner* hold_banner() const { return hold_banner_; }

 private:
  void refresh();
  // The report's inputs for the unit shown.
  ReportInputs report_inputs(const appmodel::Snapshot& snapshot);

  Models models_;
  RefreshLater* refresh_later_;
  bool shown_once_ = false;
  std::string uid_;
  UnitBody body_ = UnitBody::Reading;
  QToolButton* report_mode_;
  QToolButton* monitor_mode_;
  QToolButton* report_help_;
  PidLibraryBanners* library_banners_;
  PidCaptureBanner* capture_banner_;
  DmxHoldBanner* hold_banner_;
  PageStack* bodies_;
  MonitorView* monitor_;
  EmptyState* left_alone_;
  QPushButton* read_once_;
  QWidget* report_;
  QWidget* left_alone_banner_;
  QLabel* left_alone_text_;
  QWidget* not_filed_banner_;
  QLabel* not_filed_text_;
  QPushButton* read_again_;
  ReportView* report_view_;
  EmptyState* no_report_;
  QPushButton* take_snapshot_;
  QLabel* reading_text_;
  // The steps that bring a report drawn out of sight into sight, each in a
  // turn of its own: laid out, painted once unseen, shown.
  enum class Readying { LayOut, Paint, Show };
  // A step due in a spent turn waits this many turns at most.
  static constexpr int kMostPutOff = 3;
  // The page is painted unseen in this many bands, a turn holding as many
  // as its share does.
  static constexpr int kPaintBands = 4;
  // The page is laid out unseen round after round until one resizes
  // nothing, this many at most.
  static constexpr int kMostLayoutRounds = 6;
  void bring_report();
  QTimer* bring_report_;
  Readying readying_ = Readying::LayOut;
  int layout_rounds_ = 0;  // the rounds of the unseen layout so far
  int painted_to_ = 0;     // the height painted unseen so far
  // How many turns in a row the step due waited for, their share spent.
  int put_off_ = 0;
};

}  // namespace veltrix::ui
