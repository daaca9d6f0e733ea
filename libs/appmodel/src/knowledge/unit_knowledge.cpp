// What the bench knows of each unit read: its model's quirks, the slot layout
// of its personality, its GDTF match, and how its complaint reads. Each
// refresh replaces the unit's entry, or removes it when the engine cannot
// say, so no stale entry outlives a failed refresh; none is reported.

#include <qcoro/qcorofuture.h>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/knowledge/complaint.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/knowledge_line.hpp"

namespace veltrix::appmodel {

namespace {

// Stores what `asked` gives as the unit's entry of a map by `set`, or
// removes the entry when it fails; drops the answer once the line changed.
// The entry alone is written: the map holds every unit of the line.
template <class T>
QCoro::Task<> refresh_entry(KnowledgeModel* model, ModelGuard held, const std::string uid,
                            QFuture<T> asked,
                            void (KnowledgeModel::*set)(const std::string&, std::optional<T>)) {
  auto answer = heard_while(held, asked);
  std::optional<Heard<T>> found = co_await answer;
  if (!found) co_return;
  (model->*set)(uid, std::move(found->answer));
}

QCoro::Task<> load_options(KnowledgeModel* model, ModelGuard held,
                           LineOf<client::KnowledgeLine> line,
                           void (KnowledgeModel::*set)(const std::vector<session::SymptomName>&)) {
  auto options_asked = heard_while(held, line->symptoms());
  std::optional<Heard<std::vector<session::SymptomName>>> options = co_await options_asked;
  // No options rather than stale ones when they do not read.
  if (options)
    (model->*set)(options->answer.value_or(std::vector<session::SymptomName>{}));
}

// `asked` is the model's map of complaints asked and not yet answered; it is
// read only while `held` holds, that is while the model is there.
QCoro::Task<> record_complaint(KnowledgeModel* model, const CoreActions* core,
                               LineOf<client::KnowledgeLine> line, std::string uid,
                               Symptoms ordered, std::optional<std::int64_t> about,
                               std::map<std::string, Symptoms>* asked,
                               void (KnowledgeModel::*set)(const ComplaintsByUid&)) {
  ModelGuard held = core->guard();
  auto recording = heard_while(held, line->set_complaint(uid, about, ordered));
  auto recorded = co_await recording;
  if (!recorded) co_return;
  const std::exception_ptr refused = recorded->failure;
  // The last ask answered: the next change starts from what the engine holds.
  if (auto last = asked->find(uid); last != asked->end() && last->second == ordered)
    asked->erase(last);
  if (refused) {
    core->fail(refused);  // the complaint shown stays the one recorded before
    co_return;
  }
  auto complaints = model->complaints();
  complaints.insert_or_assign(uid, ordered);  // an empty complaint is kept, not removed
  (model->*set)(complaints);
  auto reading = model->refresh_complaint(uid);
  co_await reading;
}

}  // namespace

QCoro::Task<> KnowledgeModel::refresh_quirks(std::string uid) {
  // On a rig the first line serves every unit: the lines share their snapshots.
  LineOf<client::KnowledgeLine> line = actions_.client();
  if (!line) co_return;
  auto quirks_asked = refresh_entry(this, actions_.guard(), uid, line->quirks(uid),
                                    &KnowledgeModel::set_quirk_report);
  co_await quirks_asked;
}

QCoro::Task<> KnowledgeModel::refresh_profile_slots(std::string uid) {
  LineOf<client::KnowledgeLine> line = actions_.client();
  if (!line) co_return;
  auto slots_asked =
      refresh_entry(this, actions_.guard(), uid, line->profile_slots(uid), &KnowledgeModel::set_profile_slot_layout);
  co_await slots_asked;
}

QCoro::Task<> KnowledgeModel::refresh_gdtf(std::string uid) {
  LineOf<client::KnowledgeLine> line = actions_.client();
  if (!line) co_return;
  auto gdtf_asked = refresh_entry(this, actions_.guard(), uid, line->gdtf_match(uid),
                                  &KnowledgeModel::set_gdtf_match);
  co_await gdtf_asked;
}

QCoro::Task<> KnowledgeModel::refresh_complaint(std::string unit) {
  const std::string uid = unit;  // the caller's text may go while this waits
  LineOf<client::KnowledgeLine> line = actions_.client();
  if (!line) co_return;
  auto entry = complaints().find(uid);
  const Symptoms complaint = entry == complaints().end() ? Symptoms{} : entry->second;
  if (complaint.empty() || !readings_.snapshots().contains(uid)) {
    set_complaint_reading(uid, std::nullopt);
    co_return;
  }
  auto readings_asked = refresh_entry(
      this, actions_.guard(), uid, line->read_complaint(uid, actions_.line_uids(uid), complaint),
      &KnowledgeModel::set_complaint_reading);
  co_await readings_asked;
}

std::vector<std::string> KnowledgeModel::complaints_to_read_again() const {
  std::vector<std::string> units;
  if (complaints_with_symptoms_ == 0) {
    // None reports a symptom: a complaint with a reading of one, in the same order.
    for (const auto& [unit, readings] : complaint_readings_)
      if (complaints_.contains(unit)) units.push_back(unit);
    return units;
  }
  for (const auto& [unit, symptoms] : complaints_)
    if (!symptoms.empty() || complaint_readings_.contains(unit)) units.push_back(unit);
  return units;
}

void KnowledgeModel::load_symptom_options() {
  if (LineOf<client::KnowledgeLine> line = actions_.client())
    load_options(this, actions_.guard(), line, &KnowledgeModel::set_symptom_options);
}

void KnowledgeModel::toggle_symptom(findings::symptom::Symptom symptom, const std::string& uid) {
  // From what the technician last asked, when the engine has not answered
  // it yet: two quick ticks both count.
  if (auto asked = complaints_asked_.find(uid); asked != complaints_asked_.end()) {
    set_complaint(toggled(asked->second, symptom), uid);
    return;
  }
  auto entry = complaints().find(uid);
  set_complaint(toggled(entry == complaints().end() ? Symptoms{} : entry->second, symptom), uid);
}

void KnowledgeModel::set_complaint(const std::vector<findings::symptom::Symptom>& symptoms,
                                   const std::string& uid) {
  LineOf<client::KnowledgeLine> line = actions_.client_for(uid);
  if (!line) return;
  Symptoms ordered = in_symptom_order(symptoms);
  // What it is about is fixed now, when the technician gives it.
  std::optional<std::int64_t> about;
  auto read = readings_.snapshots().find(uid);
  if (read != readings_.snapshots().end() && read->second)
    about = static_cast<std::int64_t>(read->second->taken_at_unix_ms);
  complaints_asked_.insert_or_assign(uid, ordered);
  record_complaint(this, &actions_, line, uid, std::move(ordered), about, &complaints_asked_,
                   &KnowledgeModel::set_complaints);
}

}  // namespace veltrix::appmodel
