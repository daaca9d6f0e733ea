// session::json: channel walks. Texts (the snapshot, the verdict, UIDs) are
// read before the walk or the line is touched.
#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "written.hpp"

namespace veltrix::session::json {

namespace vjson = ::veltrix::json;
namespace walk = tasks::walk;

namespace {

// Takes the value out of the checked conversion or throws its error, so a caller can assign the
// result straight into a larger object without handling a failed record itself.
template <class T>
nlohmann::json value_of(const T& record) {
  auto value = vjson::to_value_checked(record);
  if (!value) throw to_error(value.error());
  return std::move(value).value();
}

}  // namespace

std::string channel_walk_start(Session& session, std::string_view snapshot_json, bool full_frame) {
  return guarded([&] { return written(session.channel_walk_start(snapshot_from_text(snapshot_json), full_frame)); });
}

std::string channel_walk_resume(Session& session, const std::string& running_path, std::uint64_t task_id) {
  return guarded([&] {
    // Both parts of the answer come from this one call, so the plan and the record describe the
    // same resumed walk.
    const WalkResumed resumed = session.channel_walk_resume(running_path, task_id);
    // Built as a value, so every object's keys come out sorted.
    nlohmann::json answer = nlohmann::json::object();
    answer["plan"] = value_of(resumed.plan);
    answer["record"] = value_of(resumed.record);
    return vjson::write(answer);
  });
}

std::optional<std::string> channel_walk_finish(Session& session) {
  // The return type is spelled out because the two returns differ, a string and nullopt, and a
  // lambda cannot deduce one type from both.
  return guarded([&]() -> std::optional<std::string> {
    if (auto record = session.channel_walk_finish()) return written(*record);
    return std::nullopt;
  });
}

std::optional<std::string> channel_walk_uid(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    if (auto uid = session.channel_walk_uid()) return uid->to_string();
    return std::nullopt;
  });
}

std::string channel_walk_show(Session& session, std::uint16_t channel, std::uint32_t step) {
  return guarded([&] { return written(session.channel_walk_show(channel, step)); });
}

void channel_walk_mark(Session& session, std::uint16_t channel, std::string_view verdict,
                       const std::optional<std::string>& note) {
  guarded([&] {
    const walk::Verdict read = value_or_throw(walk::read_verdict(verdict));
    // An absent note stays an empty optional all the way to the session, distinct from a note with
    // empty text.
    session.channel_walk_mark(channel, read, note);
  });
}

std::string walks_json(const Session& session, std::string_view uid) {
  // The UID is parsed inside the guarded call, so malformed text takes the same error path as a
  // failure in the lookup itself.
  return guarded([&] { return written(session.walks(parse_uid(uid))); });
}

}  // namespace veltrix::session::json
