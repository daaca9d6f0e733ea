// session::json: the parameter library, manufacturer tables, GDTF and GDTF
// Share entries. Arguments (offers, snapshot texts) are read before anything
// else is done.
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/pid_library.hpp"
#include "written.hpp"

namespace veltrix::session::json {

namespace vjson = ::veltrix::json;
namespace lib = knowledge::library;

// Every function here runs its whole body inside guarded, so reading arguments, calling the
// session layer and writing the answer share one path for failures. Texts such as uids, offers and
// snapshots are turned into typed values first, then handed to a free function of the session
// namespace or to a method of the given Session. Records go back through written as JSON text,
// while plain strings, counts and lists of names are returned as they are. No state is kept at
// this level: a call that needs some is given the Session by reference.
std::optional<std::string> manufacturer_name(std::string_view uid) {
  // The session:: prefix is needed. Name lookup starts in this namespace, so without it the call
  // would find the function being defined here and recurse without end.
  return guarded([&] { return session::manufacturer_name(uid); });
}

std::optional<std::string> pid_library_user_dir() {
  return guarded([&] { return session::pid_library_user_dir(); });
}

std::vector<std::string> pid_library_files(std::string_view bundled, std::string_view user) {
  return guarded([&] { return session::pid_library_files(bundled, user); });
}

std::optional<std::string> pid_library_file_for(std::string_view bundled, std::string_view user,
                                                std::uint16_t manufacturer_id) {
  return guarded([&] { return session::pid_library_file_for(bundled, user, manufacturer_id); });
}

std::optional<std::string> pid_library_installed(std::string_view bundled, std::string_view user) {
  // The return type is spelled out because the two returns have different types, a string and
  // nullopt, and a lambda cannot deduce one type from both.
  return guarded([&]() -> std::optional<std::string> {
    if (auto v = session::pid_library_installed(bundled, user)) return v->to_string();
    return std::nullopt;
  });
}

std::string pid_library_inventory(std::string_view bundled, std::string_view user, std::string_view locale,
                                  bool simulated) {
  return guarded([&] { return written(session::pid_library_inventory(bundled, user, locale, simulated)); });
}

std::string pid_library_check(std::string_view bundled, std::string_view user, std::string_view url,
                              double timeout_s) {
  return guarded([&]() -> std::string {
    const auto offer = session::pid_library_check(bundled, user, url, timeout_s);
    // A check that yields no offer answers with the four characters null, which is itself JSON, so
    // a caller can parse both outcomes alike. pid_library_installed marks absence differently,
    // with an empty optional.
    return offer ? written(*offer) : "null";
  });
}

std::string pid_library_update(std::string_view bundled, std::string_view user, std::string_view url,
                               double timeout_s, std::string_view update_json) {
  return guarded([&] {
    // The offer is parsed in a statement of its own, ahead of the update. Text that does not give
    // a lib::Update leaves the lambda through value_or_throw, and pid_library_update is then never
    // called.
    const auto offer = value_or_throw(vjson::read<lib::Update>(update_json));
    return written(session::pid_library_update(bundled, user, url, timeout_s, offer));
  });
}

void capture_preset(Session& session, std::string_view uid, std::uint16_t scene,
                    const std::optional<rdm::pid::config::PresetTiming>& timing) {
  // An empty timing is passed on as an empty optional, not replaced by a default here, so the
  // session decides what a missing timing means.
  guarded([&] { session.capture_preset(parse_uid(uid), scene, timing); });
}

void clear_preset(Session& session, std::string_view uid, std::uint16_t scene) {
  guarded([&] { session.clear_preset(parse_uid(uid), scene); });
}

std::string finish_repair_json(Session& session, std::string_view uid, bool new_lamp, bool record_sensors,
                               const std::optional<std::string>& note) {
  // An absent note and an empty note stay distinct, since the optional is forwarded untouched.
  return guarded([&] { return written(session.finish_repair(parse_uid(uid), new_lamp, record_sensors, note)); });
}

std::string repair_sheet_json(const Session& session, std::string_view uid, const std::optional<std::string>& shop) {
  return guarded([&] { return written(session.repair_sheet(parse_uid(uid), shop)); });
}

std::string capture_profile_json(Session& session, std::string_view uid, bool share) {
  return guarded([&] {
    const auto unit = parse_uid(uid);
    return written(session.capture_profile(unit, share));
  });
}

std::uint32_t load_pid_library(Session& session, std::string_view bundled, std::string_view user) {
  return guarded([&] { return session.load_pid_library(bundled, user); });
}

std::uint32_t load_manufacturer_pids(Session& session, const std::string& dir) {
  return guarded([&] { return session.load_manufacturer_pids(dir); });
}

std::string manufacturer_pids_summary(const Session& session) {
  // The session call gives finished text, so wrapping it in written would encode it a second time.
  return guarded([&] { return session.manufacturer_pids_summary(); });
}

std::string export_pids_file(const Session& session, std::string_view snapshot_json, bool share) {
  // The text is returned exactly as the session gives it. export_pids_json below takes the same
  // two inputs but calls export_pids, whose record still has to be written as JSON.
  return guarded([&] { return session.export_pids_file(snapshot_from_text(snapshot_json), share); });
}

std::string export_pids_json(const Session& session, std::string_view snapshot_json, bool share) {
  return guarded([&] { return written(session.export_pids(snapshot_from_text(snapshot_json), share)); });
}

std::optional<std::string> gdtf_dir(const Session& session) {
  return guarded([&] { return session.gdtf_dir(); });
}

void set_gdtf_dir(Session& session, const std::optional<std::string>& dir) {
  guarded([&] { session.set_gdtf_dir(dir); });
}

std::string gdtf_library_json(const Session& session) {
  return guarded([&] { return written(session.gdtf_library()); });
}

std::string gdtf_match_json(const Session& session, std::string_view snapshot_json) {
  // The snapshot is an argument of the call, so it is fully read before gdtf_match starts.
  return guarded([&] { return written(session.gdtf_match(snapshot_from_text(snapshot_json))); });
}

std::uint32_t gdtf_write_samples(Session& session) {
  return guarded([&] { return session.gdtf_write_samples(); });
}

std::string share_sign_in_json(Session& session, std::string_view user, std::string_view password) {
  return guarded([&] { return written(session.share_sign_in(user, password)); });
}

void share_sign_out(Session& session) {
  guarded([&] { session.share_sign_out(); });
}

std::string share_catalogue_json(Session& session, bool refresh) {
  return guarded([&] { return written(session.share_catalogue(refresh)); });
}

std::optional<std::string> share_cached_catalogue_json(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    // The optional is fetched once and tested and dereferenced as the same object. Without a
    // cached catalogue the caller gets an empty optional, not a JSON null.
    if (auto summary = session.share_cached_catalogue()) return written(*summary);
    return std::nullopt;
  });
}

std::string share_search_json(Session& session, std::string_view query, std::uint32_t limit) {
  return guarded([&] { return written(session.share_search(query, limit)); });
}

std::string share_shortlist_json(Session& session, std::string_view snapshot_json) {
  return guarded([&] {
    const auto unit = snapshot_from_text(snapshot_json);
    return written(session.share_shortlist(unit));
  });
}

std::string share_fetch_json(Session& session, std::uint64_t rid, const std::optional<std::string>& snapshot_json,
                             bool keep_unconfirmed) {
  return guarded([&] {
    // The unit stays empty when no snapshot text was given, and the fetch still goes ahead without
    // one. Text that is given must be readable: a failure in snapshot_from_text ends the call
    // before share_fetch, and does not fall back to fetching without a unit.
    std::optional<findings::snapshot::DiagnosticSnapshot> unit;
    if (snapshot_json) unit = snapshot_from_text(*snapshot_json);
    return written(session.share_fetch(rid, unit, keep_unconfirmed));
  });
}

}  // namespace veltrix::session::json
