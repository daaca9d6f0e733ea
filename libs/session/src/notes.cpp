// Session: complaints and notes.
#include "veltrix/json/record.hpp"
#include "veltrix/findings/symptom/read.hpp"
#include "veltrix/knowledge/quirks/as_known.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace symptom = findings::symptom;

// The unnamed pointer serves to pick this overload by type and its value is never read. The codec
// is built on the first call and lives until the program ends, so the returned reference stays
// valid.
const ::veltrix::json::Codec& json_codec(const SymptomName*) {
  static const auto record =
      ::veltrix::json::Record<SymptomName>("SymptomName", "A symptom a technician can start a complaint from.")
          .field("name", &SymptomName::name, "Its name in the session's locale.")
          .field("symptom", &SymptomName::symptom, "Its stored name.");
  return record;
}

std::vector<SymptomName> Session::symptoms() const {
  const auto locale = core_->settings->locale.get();
  std::vector<SymptomName> out;
  for (auto& [which, name] : symptom::names(*locale)) out.push_back({std::move(name), which});
  return out;
}

std::vector<symptom::Symptom> Session::complaint(const rdm::Uid& uid) const {
  const auto store = core_->settings->captures.get();
  // Reading with saving off gives an empty answer, while the writing calls below throw, because a
  // complaint or note that cannot be kept must not seem kept.
  if (!*store) return {};
  const auto notes = (*store)->notes(uid);
  // Searches from the back, so the last note in the store's order that carries symptoms wins. A
  // note whose list is present but empty ends the search as well, and so hides any earlier
  // complaint.
  for (auto note = notes.rbegin(); note != notes.rend(); ++note)
    if (note->note.symptoms) return *note->note.symptoms;
  return {};
}

std::string Session::set_complaint(const rdm::Uid& uid, std::optional<std::uint64_t> about_unix_ms,
                                   const std::vector<symptom::Symptom>& symptoms) {
  const auto store = core_->settings->captures.get();
  if (!*store) throw Error::failed("saving is off: nowhere to keep a complaint");
  // A complaint is a note with empty text and a symptom list. It is added beside the earlier ones,
  // not over them; complaint() finds the latest by reading backwards.
  auto path = (*store)->add_note_with(uid, about_unix_ms, "", symptoms);
  if (!path) throw Error::failed("noting " + uid.to_string() + ": " + path.error().message());
  return path->string();
}

std::vector<symptom::SymptomReading> Session::read_complaint(
    const findings::snapshot::DiagnosticSnapshot& snapshot,
    const std::vector<findings::line::LineFinding>& line_findings,
    const std::vector<symptom::Symptom>& symptoms) const {
  const auto locale = core_->settings->locale.get();
  // Read as the report pane reads it: a model that inverts identify is
  // identifying when it reports it is not.
  const auto quirks = knowledge::quirks::known_quirks(snapshot, profile_library(), *locale);
  // The quirks are applied to the snapshot alone; the line findings are passed on as they came.
  return symptom::read(knowledge::quirks::as_known(snapshot, quirks, *locale), line_findings, symptoms,
                       *locale);
}

std::string Session::add_note(const rdm::Uid& uid, std::optional<std::uint64_t> about_unix_ms,
                              std::string_view text) {
  const auto store = core_->settings->captures.get();
  if (!*store) throw Error::failed("saving is off: nowhere to keep a note");
  auto path = (*store)->add_note(uid, about_unix_ms, text);
  if (!path) throw Error::failed("noting " + uid.to_string() + ": " + path.error().message());
  return path->string();
}

void Session::delete_note(const std::string& path) {
  const auto store = core_->settings->captures.get();
  if (!*store) throw Error::failed("saving is off: no notes to delete");
  // A successful removal returns nothing. On failure the path is put before the store's message,
  // so the user can tell which note remains.
  if (auto removed = (*store)->delete_note(path); !removed) throw Error::failed(path + ": " + removed.error().message());
}

std::vector<stores::captures::SavedNote> Session::notes(const rdm::Uid& uid) const {
  const auto store = core_->settings->captures.get();
  if (!*store) return {};
  return (*store)->notes(uid);
}

std::optional<std::string> Session::label_note(std::uint16_t manufacturer_id, std::uint16_t model_id) const {
  const auto locale = core_->settings->locale.get();
  // The label note comes from the profile library, not from the captures, so it is available even
  // when saving is off.
  auto note = profile_library().label_note(manufacturer_id, model_id, *locale);
  if (!note) return std::nullopt;
  return note->text();
}

}  // namespace veltrix::session
