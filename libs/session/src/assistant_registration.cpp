/*
 * Reports how the assistants stand with the given server, and connects or disconnects one of them.
 * Each call detects the environment afresh and keeps nothing between calls. The helpers turn a
 * missing value or a failed result into a thrown Error, so a caller gets either the finished step
 * or an exception.
 */
#include "veltrix/session/assistant_registration.hpp"

#include <filesystem>

#include "veltrix/assistants/connect.hpp"
#include "veltrix/assistants/env.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace {

assistants::env::Env environment() {
  auto env = assistants::env::Env::detect();
  if (!env) throw Error::failed("no home directory");
  return std::move(*env);
}

// Without a bundle the field keeps its default, so the status and connect calls describe the
// server in the same way.
assistants::Server registered(const std::string& server, const std::optional<std::string>& bundle) {
  assistants::Server out;
  out.executable = server;
  if (bundle) out.bundle = std::filesystem::path(*bundle);
  return out;
}

// Runs before the connect or disconnect call it is an argument of, so an unknown id throws before
// anything is changed.
assistants::Assistant assistant_of(std::string_view id) {
  auto found = assistants::from_id(id);
  if (!found) throw Error::failed("unknown assistant " + ::veltrix::json::debug_quoted(id));
  return *found;
}

assistants::Step step_of(Result<assistants::Step, assistants::Error> step) {
  if (!step) throw Error::failed(step.error().message());
  return std::move(*step);
}

}  // namespace

std::vector<assistants::Status> assistant_statuses(const std::string& server,
                                                   const std::optional<std::string>& bundle) {
  const auto env = environment();
  return assistants::status(env, registered(server, bundle));
}

assistants::Step assistant_connect(std::string_view id, const std::string& server,
                                   const std::optional<std::string>& bundle) {
  const auto env = environment();
  const auto target = registered(server, bundle);
  return step_of(assistants::connect(env, target, assistant_of(id)));
}

assistants::Step assistant_disconnect(std::string_view id) {
  const auto env = environment();
  return step_of(assistants::disconnect(env, assistant_of(id)));
}

}  // namespace veltrix::session
