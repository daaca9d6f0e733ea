#pragma once
// ChangeModel: changing a unit: its label, its DMX address and its mode.
// Owned by the application model and reached through it (`model.change_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/config_edit.hpp"
#include "veltrix/appmodel/states/label_edit.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class KnowledgeModel;
class MonitorModel;
class OutputFacts;
class OutputModel;
class PlanModel;
class ReadingModel;
class Readings;

class ChangeModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts; the readings, what output holds, the
  // output model (told of the lit unit a label written puts out) and the sibling models are the
  // core's too. All are made before this model and outlive it.
  ChangeModel(CoreActions& actions, const CoreFacts& facts, Readings& readings,
              const OutputFacts& output_facts, OutputModel& output, ReadingModel& reading,
              const KnowledgeModel& knowledge, const MonitorModel& monitor, PlanModel& plan)
      : actions_(actions),
        facts_(facts),
        readings_(readings),
        output_facts_(output_facts),
        output_(output),
        reading_(reading),
        knowledge_(knowledge),
        monitor_(monitor),
        plan_(plan) {
    follow_line_let_go();
    name_line_holds();
  }


  // the label sheet
  const std::optional<LabelEdit>& label_edit() const { return label_edit_; }
  // the address and mode sheet
  const std::optional<ConfigEdit>& config_edit() const { return config_edit_; }

  // --- device label, address and mode (no UID: the selected unit)
  void edit_label(const std::optional<std::string>& uid = std::nullopt);
  void save_label();
  void edit_config(const std::optional<std::string>& uid = std::nullopt);
  bool can_edit_config(const std::optional<std::string>& uid = std::nullopt) const;
  void apply_config_edit();

  // --- the sheets as the technician edits and closes them
  // The label as the technician types it in the open label sheet; nothing
  // while it is closed.
  void type_label(const std::string& label) {
    if (!label_edit_) return;
    std::optional<LabelEdit> edit = label_edit_;
    edit->label = label;
    set_label_edit(edit);
  }
  // The label sheet closed by the technician, nothing written.
  void close_label_edit() { set_label_edit(std::nullopt); }
  // The open address and mode sheet as edited; nothing while it is closed.
  void revise_config_edit(const ConfigEdit& edit) {
    if (config_edit_) set_config_edit(edit);
  }
  // The address and mode sheet closed by the technician.
  void close_config_edit() { set_config_edit(std::nullopt); }

 Q_SIGNALS:
  void label_edit_changed();
  void config_edit_changed();

 private:
  friend struct TestAccess;
  void set_label_edit(const std::optional<LabelEdit>& value) {
    if (store_changed(label_edit_, value)) Q_EMIT label_edit_changed();
  }
  void set_config_edit(const std::optional<ConfigEdit>& value) {
    if (store_changed(config_edit_, value)) Q_EMIT config_edit_changed();
  }
  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/change/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // Names its holds of the line with the core (src/change/line_holds.cpp).
  void name_line_holds();
  CoreActions& actions_;
  const CoreFacts& facts_;
  Readings& readings_;
  const OutputFacts& output_facts_;
  OutputModel& output_;
  ReadingModel& reading_;
  const KnowledgeModel& knowledge_;
  const MonitorModel& monitor_;
  PlanModel& plan_;
  std::optional<LabelEdit> label_edit_;
  std::optional<ConfigEdit> config_edit_;
};

}  // namespace veltrix::appmodel
