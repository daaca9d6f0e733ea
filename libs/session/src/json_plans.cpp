// session::json: readdressing a line by plan.
#include "veltrix/tasks/edit/plan/check.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "written.hpp"

namespace veltrix::session::json {

namespace {

namespace plan = tasks::edit::plan;
namespace vjson = ::veltrix::json;

// Turns line and plan texts into typed values, calls the session's plan methods and writes what
// they return. line_of and plan_of throw on text they cannot read, so check, reflow and apply end
// before the session is asked for anything. The progress and put back calls take no text and go
// through quietly_written instead of guarded.
std::vector<plan::LineUnit> line_of(std::string_view text) {
  return value_or_throw(vjson::read<std::vector<plan::LineUnit>>(text));
}

plan::Plan plan_of(std::string_view text) { return value_or_throw(vjson::read<plan::Plan>(text)); }

// A writer that cannot write answers nothing: these two never fail.
template <class T>
std::optional<std::string> quietly_written(const std::optional<T>& record) {
  // The emptiness test must come first, because dereferencing an empty optional is undefined. The
  // checked conversion is a trial run whose value is dropped; write then converts the record
  // again.
  if (!record || !vjson::to_value_checked(*record)) return std::nullopt;
  return vjson::write(*record);
}

}  // namespace

std::string plan_line_json(Session& session, const std::vector<std::string>& uids) {
  return guarded([&] { return written(session.plan_line(uids)); });
}

std::string plan_check_json(const Session& session, std::string_view line_json, std::string_view plan_json) {
  return guarded([&] {
    const auto line = line_of(line_json);
    return written(session.plan_check(line, plan_of(plan_json)));
  });
}

std::string plan_reflow_json(const Session& session, std::string_view line_json, std::string_view plan_json,
                             std::string_view uid, std::uint8_t personality) {
  return guarded([&] {
    // Line, plan and uid are read in that order. With both the line and the plan unreadable, the
    // line's failure is the one reported.
    const auto line = line_of(line_json);
    const auto wanted = plan_of(plan_json);
    return written(session.plan_reflow(line, wanted, parse_uid(uid), personality));
  });
}

std::string plan_apply_json(Session& session, std::string_view line_json, std::string_view plan_json) {
  return guarded([&] {
    // A separate statement fixes the order, which C++ leaves open between arguments of one call.
    const auto line = line_of(line_json);
    return written(session.plan_apply(line, plan_of(plan_json)));
  });
}

std::optional<std::string> plan_progress_json(const Session& session) {
  return quietly_written(session.plan_progress());
}

std::optional<std::string> plan_put_back_json(const Session& session) {
  return quietly_written(session.plan_put_back());
}

}  // namespace veltrix::session::json
