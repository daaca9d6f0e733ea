// The façade's mode sweep entry points.

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "written.hpp"

namespace veltrix::session::json {

namespace vjson = ::veltrix::json;
namespace sweep = tasks::sweep;

namespace {

// Gives text access to two forms of sweep: one that runs from a request in a single call, and a
// mode sweep split into start, enter and finish. Enter and finish take only the Session, so
// whatever they continue from has to be held there. An empty optional means there was no progress,
// step or record to report.
sweep::SweepRequest request_from_text(std::string_view text) {
  return value_or_throw(vjson::read<sweep::SweepRequest>(text));
}

}  // namespace

std::string sweep_json(Session& session, std::string_view request_json) {
  return guarded([&] { return written(session.sweep(request_from_text(request_json))); });
}

std::optional<std::string> sweep_progress_json(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    const auto progress = session.sweep_progress();
    if (!progress) return std::nullopt;
    return vjson::write(*progress);
  });
}

std::string mode_sweep_start_json(Session& session, std::string_view request_json) {
  return guarded([&] {
    const auto started = session.mode_sweep_start(request_from_text(request_json));
    nlohmann::json answer = nlohmann::json::object();
    // to_value nests the record as JSON inside the answer; storing the output of write would put
    // it there as a quoted string.
    answer["original"] = vjson::to_value(started.original);
    answer["pending"] = started.pending;
    // dump throws on strings that are not valid UTF-8, so it has to stay inside guarded.
    return answer.dump();
  });
}

std::optional<std::string> mode_sweep_enter_json(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    const auto step = session.mode_sweep_enter();
    if (!step) return std::nullopt;
    nlohmann::json answer = nlohmann::json::object();
    answer["column"] = vjson::to_value(step->column);
    // The plan key is present in every step: a step without a plan carries null, as in
    // {"column":...,"plan":null}. The explicit json(nullptr) gives both branches of the
    // conditional a common type.
    answer["plan"] = step->plan ? vjson::to_value(*step->plan) : nlohmann::json(nullptr);
    return answer.dump();
  });
}

std::optional<std::string> mode_sweep_finish_json(Session& session) {
  return guarded([&]() -> std::optional<std::string> {
    const auto record = session.mode_sweep_finish();
    // Tested before the dereference below, so finishing with no record answers with an empty
    // optional.
    if (!record) return std::nullopt;
    return written(*record);
  });
}

bool mode_sweep_active(Session& session) {
  return guarded([&] { return session.mode_sweep_active(); });
}

std::string recover_sweep_json(Session& session, const std::string& running_path, std::uint64_t task_id) {
  return guarded([&] { return written(session.recover_sweep(running_path, task_id)); });
}

}  // namespace veltrix::session::json
