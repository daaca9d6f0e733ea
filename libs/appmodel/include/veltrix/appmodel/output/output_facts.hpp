#pragma once
// OutputFacts: what the output feature holds that other features and their
// views follow: the units whose identify is lit (and those lit by
// identifying the unlabelled ones), whether the line can send DMX, and
// whether DMX output is held, an identify walk steps, or a channel walk, a
// mode sweep or the DMX sheet is open. Owned by the application model and
// reached through it (`model.output_facts()`); the output model keeps the
// walks, sweeps and sheets themselves and writes what they mean here, and a
// view or model that only asks whether the line is held or a unit is lit
// includes this, not the output model. Each fact has its change signal, and
// an equal write stays silent. GUI thread only.
//
//   row.identifying = model.output_facts().identifying().contains(uid);
//   connect(&model.output_facts(), &OutputFacts::dmx_held_changed, view, &View::refresh);

#include <QtCore/QObject>
#include <set>
#include <string>

#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class OutputFacts final : public QObject {
  Q_OBJECT

 public:
  OutputFacts() = default;

  // units whose identify is lit
  const std::set<std::string>& identifying() const { return identifying_; }
  // units lit by identifying the unlabelled ones
  const std::set<std::string>& unlabelled_lit() const { return unlabelled_lit_; }
  // the connected line can send DMX
  bool can_send_dmx() const { return can_send_dmx_; }
  // DMX output is held now (the output model's hold report is there)
  bool dmx_held() const { return dmx_held_; }
  // an identify walk is there and still steps
  bool walk_running() const { return walk_running_; }
  // the channel walk sheet is open
  bool channel_walk_open() const { return channel_walk_open_; }
  // the mode sweep sheet is open
  bool sweep_open() const { return sweep_open_; }
  // the DMX output sheet is open
  bool dmx_sheet_open() const { return dmx_sheet_open_; }

 Q_SIGNALS:
  void identifying_changed();
  void unlabelled_lit_changed();
  void can_send_dmx_changed();
  void dmx_held_changed();
  void walk_running_changed();
  void channel_walk_open_changed();
  void sweep_open_changed();
  void dmx_sheet_open_changed();

 private:
  // The writers: the output model alone writes these facts (tests through
  // their own TestAccess).
  friend class OutputModel;
  friend struct TestAccess;
  void set_identifying(const std::set<std::string>& value) {
    if (store_changed(identifying_, value)) Q_EMIT identifying_changed();
  }
  void set_unlabelled_lit(const std::set<std::string>& value) {
    if (store_changed(unlabelled_lit_, value)) Q_EMIT unlabelled_lit_changed();
  }
  void set_can_send_dmx(bool value) {
    if (store_changed(can_send_dmx_, value)) Q_EMIT can_send_dmx_changed();
  }
  void set_dmx_held(bool value) {
    if (store_changed(dmx_held_, value)) Q_EMIT dmx_held_changed();
  }
  void set_walk_running(bool value) {
    if (store_changed(walk_running_, value)) Q_EMIT walk_running_changed();
  }
  void set_channel_walk_open(bool value) {
    if (store_changed(channel_walk_open_, value)) Q_EMIT channel_walk_open_changed();
  }
  void set_sweep_open(bool value) {
    if (store_changed(sweep_open_, value)) Q_EMIT sweep_open_changed();
  }
  void set_dmx_sheet_open(bool value) {
    if (store_changed(dmx_sheet_open_, value)) Q_EMIT dmx_sheet_open_changed();
  }

  std::set<std::string> identifying_;
  std::set<std::string> unlabelled_lit_;
  bool can_send_dmx_{false};
  bool dmx_held_{false};
  bool walk_running_{false};
  bool channel_walk_open_{false};
  bool sweep_open_{false};
  bool dmx_sheet_open_{false};
};

}  // namespace veltrix::appmodel
