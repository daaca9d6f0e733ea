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

class ChangeModel final : public QObject {
  Q_OBJECT

 public:
  explicit ChangeModel(AppModel& model) : model_(model) {}

  // The core it belongs to.
  AppModel& model() const { return model_; }

  // the label sheet
  const std::optional<LabelEdit>& label_edit() const { return label_edit_; }
  void set_label_edit(const std::optional<LabelEdit>& value) {
    if (store_changed(label_edit_, value)) Q_EMIT label_edit_changed();
  }
  // the address and mode sheet
  const std::optional<ConfigEdit>& config_edit() const { return config_edit_; }
  void set_config_edit(const std::optional<ConfigEdit>& value) {
    if (store_changed(config_edit_, value)) Q_EMIT config_edit_changed();
  }

  // --- device label, address and mode (no UID: the selected unit)
  void edit_label(const std::optional<std::string>& uid = std::nullopt);
  void save_label();
  void edit_config(const std::optional<std::string>& uid = std::nullopt);
  bool can_edit_config(const std::optional<std::string>& uid = std::nullopt) const;
  void apply_config_edit();

 Q_SIGNALS:
  void label_edit_changed();
  void config_edit_changed();

 private:
  AppModel& model_;
  std::optional<LabelEdit> label_edit_;
  std::optional<ConfigEdit> config_edit_;
};

}  // namespace veltrix::appmodel
