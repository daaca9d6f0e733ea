/*
 * Puts the session behind functions that take and return plain text, numbers and JSON. A typical
 * one parses its texts into typed values, makes one call and writes the result back as text. The
 * parsing sits inside the function given to guarded, so a bad uid or document leaves by the same
 * way as a failure of the call itself. No state is kept here: it lives in the Session or WireLog
 * passed in.
 */
#include "veltrix/session/json.hpp"

#include "veltrix/session/assistant_registration.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/session/backups.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/help.hpp"
#include "veltrix/session/problem.hpp"
#include "written.hpp"

namespace veltrix::session::json {

namespace vjson = ::veltrix::json;
namespace backup = stores::backup;

// Records the failure before throwing, so it is noted even when a caller swallows the exception.
// The outcome of recording is dropped, so that a failed write does not hide the failure itself.
// Control does not come back from here.
void internal_failure(const char* what) {
  (void)state::applog::record_failure(what);
  throw InternalFailure(what);
}

namespace {

// An optional settings object.
std::optional<nlohmann::json> settings_object(const std::optional<std::string>& text) {
  // No text means no settings, which stays apart from an empty object. Anything but an object is
  // refused: the text [1] parses well, then fails with a message naming the type found.
  if (!text) return std::nullopt;
  auto value = value_or_throw(vjson::parse(*text));
  if (!value.is_object())
    throw Error::failed("invalid type: " + vjson::found_of(value) + ", expected a map");
  return value;
}

}  // namespace

std::string controller_uid(Session& session) {
  return guarded([&] { return session.controller_uid().to_string(); });
}

std::optional<std::uint16_t> universe(const Session& session) {
  // The return type is spelled out because one path returns a number and the other nullopt, from
  // which a lambda cannot deduce a common type.
  return guarded([&]() -> std::optional<std::uint16_t> {
    if (auto u = session.universe()) return u->value();
    return std::nullopt;
  });
}

void set_locale(Session& session, std::string_view tag) {
  guarded([&] { session.set_locale(tag); });
}

std::string share_account_json(Session& session) {
  return guarded([&] { return written(session.share_account()); });
}

namespace {
// Keeps order and duplicates. The first bad text throws, so the caller gets the whole list or
// nothing.
std::vector<rdm::Uid> parsed(const std::vector<std::string>& texts) {
  std::vector<rdm::Uid> out;
  for (const auto& text : texts) out.push_back(parse_uid(text));
  return out;
}
std::vector<std::string> texts(const std::vector<rdm::Uid>& uids) {
  std::vector<std::string> out;
  for (const auto& uid : uids) out.push_back(uid.to_string());
  return out;
}
}  // namespace

std::vector<std::string> discover(Session& session) {
  return guarded([&] { return texts(session.discover()); });
}

std::vector<std::string> rediscover(Session& session) {
  return guarded([&] { return texts(session.rediscover()); });
}

// The session only sets a flag and takes no lock, so this can be called from another thread while
// discover is still waiting for its result.
void stop_discovery(Session& session) { session.stop_discovery(); }

std::optional<std::string> discovery_progress_json(const Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    auto progress = session.discovery_progress();
    // No discovery is running, which is not the same as one that has found nothing yet: that gives
    // an object with an empty list.
    if (!progress) return std::nullopt;
    nlohmann::json value = nlohmann::json::object();  // keys come out sorted
    value["branches"] = progress->branches;
    value["elapsed_s"] = progress->elapsed_s;
    value["found"] = progress->found;
    return vjson::write(value);
  });
}

std::string discovery_roster_json(const Session& session) {
  return guarded([&]() -> std::string {
    auto roster = session.discovery_roster();
    // Without a roster the answer is the JSON text null, so the caller can parse what it gets in
    // either case.
    if (!roster) return "null";
    return written(*roster);
  });
}

std::string discovery_unresolved_json(Session& session) {
  return guarded([&] { return written(session.discovery_unresolved()); });
}

std::string presence_json(Session& session, const std::vector<std::string>& uids,
                          const std::vector<std::string>& silent) {
  return guarded([&] {
    // Both lists are parsed before the session is asked, so a bad uid in either one means that no
    // unit is probed.
    auto asked = parsed(uids);
    auto quiet = parsed(silent);
    return written(session.presence(asked, quiet));
  });
}

std::string identity_json(Session& session, std::string_view uid) {
  return guarded([&] { return written(session.identity(parse_uid(uid))); });
}

bool identify_lit(Session& session, std::string_view uid) {
  return guarded([&] { return session.identify_lit(parse_uid(uid)); });
}

void set_chosen(Session& session, const std::vector<std::string>& uids, bool chosen) {
  guarded([&] { session.set_chosen(parsed(uids), chosen); });
}

bool is_chosen(Session& session, std::string_view uid) {
  return guarded([&] { return session.is_chosen(parse_uid(uid)); });
}

std::vector<std::string> chosen_of(Session& session, const std::vector<std::string>& uids) {
  return guarded([&] {
    std::vector<std::string> out;
    for (const auto& text : uids)
      if (session.is_chosen(parse_uid(text))) out.push_back(text);
    return out;
  });
}

bool starts_chosen(Session& session) { return session.starts_chosen(); }

void identify_walk_start(Session& session, const std::vector<std::string>& uids) {
  // The texts go on unparsed, as the session checks them all itself before it changes anything.
  guarded([&] { session.identify_walk_start(uids); });
}

std::string identify_walk_step(Session& session) {
  return guarded([&] { return written(session.identify_walk_step()); });
}

std::string identify_walk_stop(Session& session) {
  return guarded([&] { return written(session.identify_walk_stop()); });
}

std::optional<std::string> identify_walk_current(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    // Gives nothing when the walk has no current unit.
    if (auto lit = session.identify_walk_current()) return lit->to_string();
    return std::nullopt;
  });
}

std::string identify_unlabelled_json(Session& session, const std::vector<std::string>& uids) {
  return guarded([&] {
    const auto units = parsed(uids);
    return written(session.identify_unlabelled(units));
  });
}

void set_identify_lit(Session& session, std::string_view uid, bool lit) {
  // The uid is parsed before the session is entered, so a bad text switches no unit on or off.
  guarded([&] { session.set_identify_lit(parse_uid(uid), lit); });
}

std::string snapshot_json(Session& session, std::string_view uid) {
  // The session hands back a handle to the snapshot, hence the star. The handle is a temporary
  // that lives until the JSON has been written.
  return guarded([&] { return written(*session.snapshot(parse_uid(uid))); });
}
// As it is noexcept, an exception raised inside would end the program instead of reaching the
// caller.
void cancel_snapshot(Session& session) noexcept { session.cancel_snapshot(); }
std::string saved_snapshots_json(const Session& session, std::string_view uid) {
  return guarded([&] { return written(session.saved_snapshots(parse_uid(uid))); });
}
// Reads by the path alone; the session is not used.
std::string read_saved_snapshot_json(const Session&, const std::string& path) {
  return guarded([&] { return written(read_saved_snapshot(path)); });
}
std::string compare_json(const Session& session, std::string_view a_json, std::string_view b_json) {
  return guarded([&] {
    // Parsed in this order, so when both texts are bad the error is about the first.
    const auto a = snapshot_from_text(a_json);
    const auto b = snapshot_from_text(b_json);
    return written(session.compare(a, b));
  });
}
// Works from the text of a snapshot and not from a uid, so a saved snapshot will do as well as a
// fresh one.
std::string quirks_json(const Session& session, std::string_view snapshot_json) {
  return guarded([&] { return written(session.quirks(snapshot_from_text(snapshot_json))); });
}
std::string profile_slots_json(const Session& session, std::string_view snapshot_json) {
  return guarded([&] { return written(session.profile_slots(snapshot_from_text(snapshot_json))); });
}

std::optional<std::string> profiles_dir(const Session& session) { return session.profiles_dir(); }
// Passing none takes the chosen folder away, after which the default folder counts again.
void set_profiles_dir(Session& session, const std::optional<std::string>& dir) { session.set_profiles_dir(dir); }
std::string profile_file(std::string_view export_json) {
  // The session:: is needed: the bare name would find this function itself, which would then call
  // itself without end.
  return guarded([&] { return session::profile_file(export_json); });
}

std::string hold_dmx_json(Session& session, std::string_view plan_json) {
  return guarded([&] {
    // Read in full before the session is asked, so a plan that cannot be read throws and leaves
    // the output as it is.
    const auto plan = value_or_throw(vjson::read<tasks::output::HoldPlan>(plan_json));
    return written(session.hold_dmx(plan));
  });
}
std::optional<std::string> held_dmx_json(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    auto report = session.held_dmx();
    // Nothing means that no frame is held. A held frame with all levels at zero still gives a
    // report, only with an empty channel list.
    if (!report) return std::nullopt;
    return written(*report);
  });
}

namespace {
std::vector<findings::symptom::Symptom> symptom_list(std::string_view text) {
  return value_or_throw(vjson::read<std::vector<findings::symptom::Symptom>>(text));
}
}  // namespace

std::string symptoms_json(const Session& session) {
  return guarded([&] { return written(session.symptoms()); });
}
std::string complaint_json(const Session& session, std::string_view uid) {
  return guarded([&] { return written(session.complaint(parse_uid(uid))); });
}
std::string set_complaint(Session& session, std::string_view uid, std::optional<std::uint64_t> about_unix_ms,
                          std::string_view symptoms_json) {
  return guarded([&] {
    const auto unit = parse_uid(uid);
    // The unit and the symptoms must both be readable before anything is saved; one bad symptom
    // refuses the whole list.
    return session.set_complaint(unit, about_unix_ms, symptom_list(symptoms_json));
  });
}
std::string read_complaint_json(const Session& session, std::string_view snapshot_json,
                                std::string_view line_findings_json, std::string_view symptoms_json) {
  return guarded([&] {
    // The three texts are read in turn, and the error tells of the first that fails. The session
    // is asked only when all of them are readable.
    const auto snapshot = snapshot_from_text(snapshot_json);
    const auto findings = value_or_throw(vjson::read<std::vector<findings::line::LineFinding>>(line_findings_json));
    const auto complaint = symptom_list(symptoms_json);
    return written(session.read_complaint(snapshot, findings, complaint));
  });
}
std::string add_note(Session& session, std::string_view uid, std::optional<std::uint64_t> about_unix_ms,
                     std::string_view text) {
  // The note's text is passed on as it stands, not read as JSON, so quotes and braces in it need
  // no escaping.
  return guarded([&] { return session.add_note(parse_uid(uid), about_unix_ms, text); });
}
void delete_note(Session& session, const std::string& path) {
  guarded([&] { session.delete_note(path); });
}
std::string notes_json(const Session& session, std::string_view uid) {
  return guarded([&] { return written(session.notes(parse_uid(uid))); });
}
namespace {
// Throws when the text cannot be read as a template, so saving and applying do not reach the
// session with a bad one.
tasks::template_::SettingsTemplate template_from_text(std::string_view text) {
  return value_or_throw(vjson::read<tasks::template_::SettingsTemplate>(text));
}
}  // namespace
std::string read_template_json(Session& session, std::string_view uid) {
  return guarded([&] { return written(session.read_template(parse_uid(uid))); });
}
std::string save_template_json(Session& session, std::string_view template_json) {
  return guarded([&] { return session.save_template(template_from_text(template_json)); });
}
std::string saved_templates_json(const Session& session) {
  return guarded([&] { return written(session.saved_templates()); });
}
std::string read_saved_template_json(const Session&, const std::string& path) {
  // The reader is a static method, so the session passed in plays no part.
  return guarded([&] { return written(Session::read_saved_template(path)); });
}
void delete_saved_template(Session& session, const std::string& path) {
  guarded([&] { session.delete_saved_template(path); });
}
std::string apply_template_json(Session& session, std::string_view template_json, const std::vector<std::string>& uids,
                                bool dry_run) {
  return guarded([&] {
    const auto settings_template = template_from_text(template_json);
    const auto units = parsed(uids);  // a bad text fails before anything is sent
    return written(session.apply_template(settings_template, units, dry_run));
  });
}
std::optional<std::string> label_note(const Session& session, std::uint16_t manufacturer_id, std::uint16_t model_id) {
  return guarded([&] { return session.label_note(manufacturer_id, model_id); });
}

void set_device_label(Session& session, std::string_view uid, std::string_view label) {
  guarded([&] { session.set_device_label(parse_uid(uid), label); });
}
void set_dmx_start_address(Session& session, std::string_view uid, std::uint16_t address) {
  guarded([&] { session.set_dmx_start_address(parse_uid(uid), address); });
}
void set_dmx_block_address(Session& session, std::string_view uid, std::uint16_t base) {
  guarded([&] { session.set_dmx_block_address(parse_uid(uid), base); });
}
void set_dmx_personality(Session& session, std::string_view uid, std::uint8_t number) {
  guarded([&] { session.set_dmx_personality(parse_uid(uid), number); });
}
// Unlike set_dmx_start_address, which returns nothing, this writes the session's answer to the
// change as JSON.
std::string set_address_json(Session& session, std::string_view uid, std::uint16_t address) {
  return guarded([&] { return written(session.set_address(parse_uid(uid), address)); });
}
// Differs from set_dmx_personality in the same way: the session's answer comes back as JSON.
std::string set_personality_json(Session& session, std::string_view uid, std::uint8_t number) {
  return guarded([&] { return written(session.set_personality(parse_uid(uid), number)); });
}
std::string personalities_json(Session& session, std::string_view uid) {
  return guarded([&] { return written(session.personalities(parse_uid(uid))); });
}
// The code goes on as a raw byte. Only the uid is checked here, so judging the code is left to the
// session.
void set_lamp_state(Session& session, std::string_view uid, std::uint8_t code) {
  guarded([&] { session.set_lamp_state(parse_uid(uid), code); });
}
void set_lamp_on_mode(Session& session, std::string_view uid, std::uint8_t code) {
  guarded([&] { session.set_lamp_on_mode(parse_uid(uid), code); });
}
bool reset_device(Session& session, std::string_view uid, bool cold) {
  return guarded([&] { return session.reset_device(parse_uid(uid), cold); });
}
void perform_self_test(Session& session, std::string_view uid, std::uint8_t test) {
  guarded([&] { session.perform_self_test(parse_uid(uid), test); });
}
void clear_status_id(Session& session, std::string_view uid) {
  guarded([&] { session.clear_status_id(parse_uid(uid)); });
}
void clear_comms_status(Session& session, std::string_view uid) {
  guarded([&] { session.clear_comms_status(parse_uid(uid)); });
}
// The counter is named by text and passed on unread, so an unknown name is not noticed at this
// level.
void set_counter(Session& session, std::string_view uid, std::string_view counter, std::uint32_t value) {
  guarded([&] { session.set_counter(parse_uid(uid), counter, value); });
}
void record_sensors(Session& session, std::string_view uid, std::uint16_t sub_device, std::uint8_t sensor) {
  guarded([&] { session.record_sensors(parse_uid(uid), sub_device, sensor); });
}

// --- assistant applications

std::string assistants_json(const std::string& server, const std::optional<std::string>& bundle) {
  // Needs no session: the answer depends on the server and the bundle passed in. The typed
  // statuses are only turned into JSON here.
  return guarded([&] { return written(session::assistant_statuses(server, bundle)); });
}
std::string assistant_connect(std::string_view id, const std::string& server, const std::optional<std::string>& bundle) {
  return guarded([&] { return written(session::assistant_connect(id, server, bundle)); });
}
std::string assistant_disconnect(std::string_view id) {
  return guarded([&] { return written(session::assistant_disconnect(id)); });
}

// --- monitoring

std::string monitor_start(Session& session, std::string_view uid) {
  return guarded([&] {
    const auto parsed = parse_uid(uid);
    return written(session.monitor_start(parsed));
  });
}
std::string monitor_start_line_json(Session& session, const std::vector<std::string>& uids, bool sensors) {
  return guarded([&] {
    // This local hides the helper function of the same name, which is why the texts are parsed in
    // a loop. A bad one throws before any monitoring starts.
    std::vector<rdm::Uid> parsed;
    for (const auto& uid : uids) parsed.push_back(parse_uid(uid));
    return vjson::write(line_start_document(session.monitor_start_line(parsed, sensors)));
  });
}
std::string monitor_poll_json(Session& session) {
  // Called without arguments, dump gives the document as compact text with no line breaks between
  // its parts.
  return guarded([&] { return poll_document(session.monitor_poll()).dump(); });
}
std::optional<std::string> monitor_uid(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    auto uid = session.monitor_uid();
    // No uid is given as nothing, not as an empty text, so the caller need not tell the two apart.
    if (!uid) return std::nullopt;
    return uid->to_string();
  });
}
std::vector<std::string> monitor_uids(Session& session) {
  return guarded([&] {
    std::vector<std::string> out;
    for (const auto& uid : session.monitor_uids()) out.push_back(uid.to_string());
    return out;
  });
}
// Goes one way only, from text to the typed request. As no session is needed, a request can be
// checked before one is involved.
tasks::load::LoadRequest load_request(std::string_view text) {
  return guarded([&] { return value_or_throw(vjson::read<tasks::load::LoadRequest>(text)); });
}

// The page goes to the session as a typed value; only the view that comes back is turned into
// JSON.
std::string wire_log_json(const Session& session, const WirePage& page) {
  return guarded([&] { return written(session.wire_log_view(page)); });
}

void export_wire_log(const Session& session, const std::string& path) {
  guarded([&] { session.export_wire_log(path); });
}

// The log is shared, so it lives as long as someone holds it. view_json and export_log then work
// on it without a session.
std::shared_ptr<WireLog> open_wire_log(const std::string& path) {
  return guarded([&] { return session::open_wire_log(path); });
}

std::string view_json(const WireLog& log, const WirePage& page) {
  return guarded([&] { return written(log.view(page)); });
}

void export_log(const WireLog& log, const std::string& path) {
  guarded([&] { log.export_to(path); });
}

std::optional<std::string> help_page(std::string_view id, std::string_view locale, bool show_all,
                                     std::string_view features_json) {
  // As in profile_file, the session:: keeps the call from finding this function again.
  return guarded([&] { return session::help_page(id, locale, show_all, features_json); });
}

std::string help_search_json(std::string_view query, std::string_view locale, bool show_all,
                             std::string_view features_json) {
  return guarded([&] { return written(session::help_search(query, locale, show_all, features_json)); });
}

std::string help_topics_json(std::string_view locale, bool show_all, std::string_view features_json) {
  return guarded([&] { return written(session::help_topics(locale, show_all, features_json)); });
}

void help_write_pages(const std::string& dir, std::string_view locale) {
  guarded([&] { session::help_write_pages(dir, locale); });
}

std::string render(std::string_view id, std::string_view args_json, std::string_view locale) {
  return guarded([&] { return session::render(id, args_json, locale); });
}

std::optional<std::string> start_app_log(std::string_view os) {
  return guarded([&]() -> std::optional<std::string> {
    auto panic = session::start_app_log(os);
    if (!panic) return std::nullopt;
    // What cannot be turned into JSON is answered as nothing instead of thrown, so the caller's
    // start does not fail over it. The check has to come before the write.
    if (!vjson::to_value_checked(*panic)) return std::nullopt;
    return vjson::write(*panic);
  });
}

std::optional<std::string> start_app_log_in(const std::string& dir, std::string_view os) {
  return guarded([&]() -> std::optional<std::string> {
    auto panic = session::start_app_log_in(dir, os);
    if (!panic) return std::nullopt;
    // Follows the same rule as start_app_log: a value that cannot be written counts as none.
    if (!vjson::to_value_checked(*panic)) return std::nullopt;
    return vjson::write(*panic);
  });
}

void log_line(std::uint32_t level, std::string_view message) {
  guarded([&] {
    // Checked before the cast, which would take any number and yield a level that the enum does
    // not name. Levels 1, 2 and 3 pass, while 0 and 4 throw.
    if (level < 1 || level > 3) throw Error::failed("Invalid LogLevel enum value: " + std::to_string(level));
    session::log_line(static_cast<LogLevel>(level), message);
  });
}

void dismiss_internal_error() {
  guarded([] { session::dismiss_internal_error(); });
}

// The wire log is a plain pointer passed on as it is. It is neither kept nor freed here, so it has
// to stay valid only for the length of the call.
std::string write_problem_report(const std::string& dest_dir, std::string_view os,
                                 const std::optional<std::string>& last_error, const WireLog* wire) {
  return guarded([&] { return session::write_problem_report(dest_dir, os, last_error, wire); });
}

std::string backup_write_json(const std::string& folder, const std::optional<std::string>& settings_json) {
  // The settings are parsed before the backup is started, so a bad text throws with no archive
  // begun.
  return guarded([&] { return written(backup_write(folder, settings_object(settings_json))); });
}

std::string backup_inspect_json(const std::string& archive) {
  return guarded([&] { return written(backup_inspect(archive)); });
}

std::string backup_restore_json(const std::string& archive, bool include_unsigned) {
  // The choice to include unsigned content is the caller's and goes on unchanged; nothing is asked
  // or decided about it here.
  return guarded([&] { return written(backup_restore(archive, include_unsigned)); });
}

std::string backup_scheduled_json(std::string_view schedule_json, std::optional<std::uint64_t> last_success_unix_ms,
                                  const std::optional<std::string>& settings_json, std::string_view zone_json) {
  return guarded([&] {
    // Looked at first, so a missing data folder is told before any error in the JSON texts.
    if (!backup_data_dir()) throw Error::failed("no home directory to find the bench's data folder in");
    auto schedule = value_or_throw(vjson::read<backup::Schedule>(schedule_json));
    auto zone = value_or_throw(vjson::read<backup::Zone>(zone_json));
    // The last text to be read; the backup is started only when the schedule, the zone and the
    // settings are all readable.
    auto settings = settings_object(settings_json);
    return written(backup_scheduled(schedule, last_success_unix_ms, settings, zone));
  });
}

// Reads the schedule and the zone as backup_scheduled_json does, but takes no settings and does
// not look for the data folder. Both texts must be readable even if the answer turns out to be
// nothing.
std::optional<std::uint64_t> backup_due_at(std::string_view schedule_json,
                                           std::optional<std::uint64_t> last_success_unix_ms,
                                           std::string_view zone_json) {
  return guarded([&] {
    auto schedule = value_or_throw(vjson::read<backup::Schedule>(schedule_json));
    auto zone = value_or_throw(vjson::read<backup::Zone>(zone_json));
    return session::backup_due_at(schedule, last_success_unix_ms, zone);
  });
}

}  // namespace veltrix::session::json
