#pragma once
// KnowledgeModel: what the bench knows of each unit: quirks, slot layouts, GDTF matches, complaints
// and their symptoms. Owned by the application model and reached through it
// (`model.knowledge_model()`); each field has its change signal, and an equal write stays silent.
// GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <algorithm>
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

#include "veltrix/appmodel/knowledge/symptom_name.hpp"
#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class ReadingModel;
class Readings;

using GdtfMatchesByUid = std::map<std::string, knowledge::gdtf::GdtfMatch>;
using QuirksByUid = std::map<std::string, knowledge::quirks::QuirkReport>;
using ProfileSlotsByUid = std::map<std::string, knowledge::quirks::ProfileSlots>;
using ComplaintsByUid = std::map<std::string, std::vector<findings::symptom::Symptom>>;
using ComplaintReadingsByUid =
    std::map<std::string, std::vector<findings::symptom::SymptomReading>>;

class KnowledgeModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts and the readings, all made before it and
  // kept for the core's life; after each read of the reading model it
  // refreshes what it knows of the unit.
  KnowledgeModel(CoreActions& actions, const CoreFacts& facts,
                 const Readings& readings, ReadingModel& reading)
      : actions_(actions), facts_(facts), readings_(readings) {
    follow_line_let_go();
    follow_reading(reading);
  }


  // each unit's GDTF file and mode
  const GdtfMatchesByUid& gdtf_matches() const { return gdtf_matches_; }
  // each unit's known quirks
  const QuirksByUid& quirks() const { return quirks_; }
  // each unit's slot layout from its model file
  const ProfileSlotsByUid& profile_slots() const { return profile_slots_; }
  // symptoms offered for complaints
  const std::vector<session::SymptomName>& symptom_options() const { return symptom_options_; }
  // each unit's complaint
  const ComplaintsByUid& complaints() const { return complaints_; }
  // how each reported symptom reads
  const ComplaintReadingsByUid& complaint_readings() const { return complaint_readings_; }
  // The units whose complaint is read again once the line's findings
  // change, in UID order: those with a symptom reported or a reading of one.
  // On a line where no unit reports a symptom (every unit read has an empty
  // complaint), only the readings are looked at.
  std::vector<std::string> complaints_to_read_again() const;

  // --- line state, rollups, knowledge and complaints
  QCoro::Task<> refresh_quirks(std::string uid);
  QCoro::Task<> refresh_profile_slots(std::string uid);
  QCoro::Task<> refresh_gdtf(std::string uid);
  QCoro::Task<> refresh_complaint(std::string uid);
  void load_symptom_options();
  void toggle_symptom(findings::symptom::Symptom symptom, const std::string& uid);
  void set_complaint(const std::vector<findings::symptom::Symptom>& symptoms,
                     const std::string& uid);
  std::optional<std::string> label_note(const std::string& uid) const;

  // What was asked of the units of a line let go.
  void forget_complaints_asked() { complaints_asked_.clear(); }
  // The unit's quirks and its slot layout read again, asked together
  // (what the line answers while it holds is kept); after each read and
  // after a restore.
  QCoro::Task<> refresh_records(std::string uid);
  // The unit's complaint fetched from `line` and kept (one that cannot be
  // fetched counts as none): once per unit after its new snapshots, or
  // `again` whatever is kept (after a restore). Nothing without a line.
  QCoro::Task<> fetch_complaint(std::string uid, LineClientPtr line, bool again = false);

 Q_SIGNALS:
  void gdtf_matches_changed();
  void quirks_changed();
  // One unit's quirk report came, changed or went (before the quirks_changed it belongs to).
  void quirk_report_changed(const std::string& uid);
  void profile_slots_changed();
  void symptom_options_changed();
  void complaints_changed();
  void complaint_readings_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  void set_symptom_options(const std::vector<session::SymptomName>& value) {
    if (store_changed(symptom_options_, value)) Q_EMIT symptom_options_changed();
  }
  void set_complaints(const ComplaintsByUid& value) {
    if (!store_changed(complaints_, value)) return;
    complaints_with_symptoms_ = static_cast<std::size_t>(
        std::count_if(complaints_.begin(), complaints_.end(), [](const auto& entry) { return !entry.second.empty(); }));
    Q_EMIT complaints_changed();
  }
  void set_gdtf_matches(const GdtfMatchesByUid& value) {
    if (store_changed(gdtf_matches_, value)) Q_EMIT gdtf_matches_changed();
  }
  void set_quirks(const QuirksByUid& value) {
    if (store_changed(quirks_, value)) Q_EMIT quirks_changed();
  }
  void set_profile_slots(const ProfileSlotsByUid& value) {
    if (store_changed(profile_slots_, value)) Q_EMIT profile_slots_changed();
  }
  void set_complaint_readings(const ComplaintReadingsByUid& value) {
    if (store_changed(complaint_readings_, value)) Q_EMIT complaint_readings_changed();
  }
  // One unit's entry of the fields above, written alone (none removes it).
  void set_gdtf_match(const std::string& uid, std::optional<knowledge::gdtf::GdtfMatch> value) {
    if (store_entry_changed(gdtf_matches_, uid, std::move(value))) Q_EMIT gdtf_matches_changed();
  }
  void set_quirk_report(const std::string& uid, std::optional<knowledge::quirks::QuirkReport> value) {
    if (!store_entry_changed(quirks_, uid, std::move(value))) return;
    Q_EMIT quirk_report_changed(uid);
    Q_EMIT quirks_changed();
  }
  void set_profile_slot_layout(const std::string& uid, std::optional<knowledge::quirks::ProfileSlots> value) {
    if (store_entry_changed(profile_slots_, uid, std::move(value))) Q_EMIT profile_slots_changed();
  }
  void set_complaint_reading(const std::string& uid,
                             std::optional<std::vector<findings::symptom::SymptomReading>> value) {
    if (store_entry_changed(complaint_readings_, uid, std::move(value))) Q_EMIT complaint_readings_changed();
  }
  void store_complaint(const std::string& uid, std::vector<findings::symptom::Symptom> value) {
    const auto was = complaints_.find(uid);
    const bool had = was != complaints_.end() && !was->second.empty();
    const bool has = !value.empty();
    if (!store_entry_changed(complaints_, uid, std::optional(std::move(value)))) return;
    complaints_with_symptoms_ = complaints_with_symptoms_ + (has ? 1 : 0) - (had ? 1 : 0);
    Q_EMIT complaints_changed();
  }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/knowledge/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // After a unit's new snapshot: its quirks and slot layout, its GDTF match
  // and, once per unit, its complaint, each at its step of the snapshot's
  // route (src/knowledge/follow_reading.cpp).
  void follow_reading(ReadingModel& reading);
  CoreActions& actions_;
  const CoreFacts& facts_;
  const Readings& readings_;
  // What the technician last asked of each unit, ahead of the engine's
  // answer: the next change is made from it (src/knowledge/, src/output/).
  std::map<std::string, std::vector<findings::symptom::Symptom>> complaints_asked_;
  GdtfMatchesByUid gdtf_matches_;
  QuirksByUid quirks_;
  ProfileSlotsByUid profile_slots_;
  std::vector<session::SymptomName> symptom_options_;
  ComplaintsByUid complaints_;
  // How many of them report a symptom, kept by their two writers.
  std::size_t complaints_with_symptoms_ = 0;
  ComplaintReadingsByUid complaint_readings_;
};

}  // namespace veltrix::appmodel
