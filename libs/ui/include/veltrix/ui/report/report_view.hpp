#pragma once
// ReportView: the report of one unit's snapshot: a scrolling page of the
// header and the boxed sections in their fixed order, each shown only while
// its condition holds (see report_parts). It is given its inputs as one
// value and updated in place, so the parameters disclosure keeps the state
// the technician left it in while the report redraws with a new snapshot.
// Each part is drawn again only when what it shows changed (inputs of the
// same records and the same callbacks given redraw nothing); its buttons
// call the callbacks of the latest inputs.
// It calls no model operation: every action leaves through the inputs'
// callbacks, and help through `open_help`. GUI thread.
//
// With `set_draws_in_steps(true)` another unit's report is drawn across
// turns of the event loop: the header and the first part at once, each
// later part in a turn of its own, so no turn holds the whole draw. A part
// still waiting is out of sight; new inputs before the last part replace
// the ones waiting (of the same unit, the parts in sight are drawn again at
// once and those waiting keep their turns). The report drawn in the end is the one drawn at once.
// Out of sight, the parts waiting wait; they come in from the turn after the
// one the view shows in, so that turn only lays the page out and paints it.
//
//   auto* report = new ReportView([&](const QString& topic) { help.open(topic); });
//   report->set_inputs(inputs);

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/ui/report/report_inputs.hpp"
#include "veltrix/ui/report/report_parts.hpp"

namespace veltrix::ui {

class ConfigSection;
class ParametersPart;
class ReportHeader;
class ReportSection;
class SensorTable;

class ReportView final : public QScrollArea {
  Q_OBJECT

 public:
  // `open_help` shows a help topic address in the help window.
  explicit ReportView(std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  void set_inputs(ReportInputs inputs);
  // Whether another unit's report is drawn across turns; starts false.
  void set_draws_in_steps(bool steps) { in_steps_ = steps; }
  // Whether parts of the latest inputs are still waiting to be drawn.
  bool drawing() const { return !steps_.empty(); }
  const std::optional<ReportInputs>& inputs() const { return inputs_; }

  // Whether the parameters list is expanded; starts false.
  bool show_parameters() const;

  ReportHeader* header() const { return header_; }
  // The boxed section of a part; null for the header and the parameters.
  ReportSection* section(ReportPart part) const;
  QToolButton* parameters_disclosure() const;
  ParametersPart* parameters() const { return parameters_; }
  ConfigSection* config() const { return config_; }
  SensorTable* sensor_table() const { return sensor_table_; }
  // The parts shown now, top to bottom.
  std::vector<ReportPart> shown_parts() const;
  // How many times a boxed section's body was filled, since it was made.
  int section_fills() const { return section_fills_; }
  // How many times it was given inputs, since it was made.
  int updates() const { return updates_; }
  // How many times the page was laid out to tell the header its room, since
  // it was made: once per turn however often the view resized in it.
  int header_room_layouts() const { return header_room_layouts_; }
  // The page laid out out of sight (lay_out_unseen) tells its header its
  // room there, as it does as it shows: whether the header took its facts
  // to other columns, so the page is to be laid out again.
  bool tell_header_room_unseen();


 protected:
  // Tells the header the room it has as the view's inside changes width
  // (the view resized, or its scroll bar come or gone), once in the turn.
  bool viewportEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Asks for the header's room to be told at the end of this turn: the
  // page is laid out once for all of the turn's resizes and inputs.
  void ask_header_room();
  // Lays the page out and tells the header its room now; a scroll bar that
  // comes or goes meanwhile is counted in, without laying it out again.
  void tell_header_room();
  // Draws the next `count` parts waiting, shows the parts drawn and asks
  // for a turn for the rest.
  void run_steps(std::size_t count);
  void next_step();
  // Holds the page's paints while the parts after the first come in, or
  // lets them go with one paint of the whole page.
  void hold_paints(bool hold);
  ReportSection* add_section(ReportPart part, const char* name);
  // `in` with each given callback calling the one of the latest inputs.
  ReportInputs forwarding(const ReportInputs& in);

  std::function<void(const QString&)> open_help_;
  std::optional<ReportInputs> inputs_;
  // What the parts were last drawn with besides the inputs.
  std::string locale_;
  double scale_ = 0;
  // The sections whose bodies show the latest inputs.
  std::set<ReportPart> filled_;
  // The parts the latest inputs show, and the draws of theirs still waiting.
  struct Step {
    ReportPart part;
    std::function<void()> draw;
  };
  std::set<ReportPart> shown_now_;
  std::vector<Step> steps_;
  bool in_steps_ = false;
  bool paints_held_ = false;
  QTimer* step_timer_;
  int section_fills_ = 0;
  int updates_ = 0;
  int header_room_layouts_ = 0;
  bool header_room_asked_ = false;
  bool telling_room_ = false;
  QWidget* page_;
  std::map<ReportPart, QWidget*> parts_;
  std::map<ReportPart, ReportSection*> sections_;
  ReportHeader* header_;
  QLabel* no_sensors_;
  SensorTable* sensor_table_;
  ConfigSection* config_;
  ParametersPart* parameters_;
};

}  // namespace veltrix::ui
