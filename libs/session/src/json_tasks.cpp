// session::json: the entry points of the session's tasks: load tests, the
// end of DMX output, the summaries of a watch, the behaviour check and the
// cancels.
#include "veltrix/session/json.hpp"
#include "written.hpp"

namespace veltrix::session::json {

namespace {

template <class T>
std::optional<std::string> written_or_none(const std::optional<T>& record) {
  if (!record) return std::nullopt;
  return written(*record);
}

}  // namespace

// --- load tests

std::string monitor_load_plan_json(Session& session, std::string_view request_json) {
  return guarded([&] {
    const auto request = load_request(request_json);
    return written(session.monitor_load_plan(request));
  });
}

std::string monitor_load_start_json(Session& session, std::string_view request_json) {
  return guarded([&] {
    auto request = load_request(request_json);
    return written(session.monitor_load_start(std::move(request)));
  });
}

std::optional<std::string> monitor_load_json(Session& session) {
  return guarded([&] { return written_or_none(session.monitor_load()); });
}

std::optional<std::string> monitor_load_stop_json(Session& session) {
  return guarded([&] { return written_or_none(session.monitor_load_stop()); });
}

// --- the end of DMX output

std::string stop_dmx(Session& session) {
  return guarded([&] { return session.stop_dmx(); });
}

std::optional<std::string> dmx_ended(Session& session) {
  return guarded([&] { return session.dmx_ended(); });
}

// --- the summaries of a watch

std::string monitor_summary_json(Session& session) {
  return guarded([&] { return written(session.monitor_summary()); });
}

std::string monitor_line_summary_json(Session& session) {
  return guarded([&] { return written(session.monitor_line_summary()); });
}

// --- the behaviour check

std::string behaviour_check_json(Session& session, std::string_view uid) {
  return guarded([&] {
    const auto parsed = parse_uid(uid);
    return written(session.behaviour_check(parsed));
  });
}

// --- cancels (cancel_snapshot sits with the snapshots)

void cancel_poll(Session& session) noexcept { session.cancel_poll(); }

void cancel_plan(Session& session) noexcept { session.cancel_plan(); }

void cancel_sweep(Session& session) noexcept { session.cancel_sweep(); }

}  // namespace veltrix::session::json
