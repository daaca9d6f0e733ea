/*
 * Turns failures from the libraries into the session's own Error, which holds either a plain
 * sentence or a message id with JSON arguments. The overloads of to_error hand nested causes on to
 * one another: a walk error may hold an output error, that an RDM error, and that a widget error.
 * A lost port is therefore told in the same way however deep it lay.
 */
#include "veltrix/session/error.hpp"

#include <chrono>

#include "veltrix/text/render.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::session {

namespace text = veltrix::text;
using enttec::widget::EnttecError;

Error Error::failed(std::string message) { return Error(Kind::Failed, {}, {}, std::move(message)); }

Error Error::widget(const text::Message& message) {
  // Arguments in name order (Args is ordered); a map that cannot be written
  // crosses as "{}".
  std::string args = "{}";
  if (auto value = ::veltrix::json::to_value_checked(message); value && value->contains("args"))
    args = ::veltrix::json::write((*value)["args"]);
  // The text uses the default locale; the id and the arguments go along, so it can be rendered
  // again in another language.
  return Error(Kind::Widget, message.id(), std::move(args), message.render(text::Locale()));
}

InternalFailure::InternalFailure(const std::string& what)
    : std::runtime_error("unexpected internal failure: " + what) {}

text::Message widget_message(const EnttecError& error) {
  const auto& c = error.value();
  if (auto* busy = std::get_if<EnttecError::PortBusy>(&c))
    return text::Message("widget-port-busy").arg("port", busy->port);
  if (auto* missing = std::get_if<EnttecError::PortMissing>(&c))
    return text::Message("widget-port-missing").arg("port", missing->port);
  if (auto* denied = std::get_if<EnttecError::PortDenied>(&c))
    return text::Message("widget-port-denied").arg("port", denied->port);
  if (std::holds_alternative<EnttecError::PortGone>(c)) return text::Message("widget-gone");
  if (auto* timeout = std::get_if<EnttecError::Timeout>(&c)) {
    // Whole milliseconds of the wait.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout->timeout).count();
    return text::Message("widget-silent").arg("label", timeout->label).arg("ms", static_cast<std::int64_t>(ms));
  }
  if (auto* firmware = std::get_if<EnttecError::NotRdmFirmware>(&c))
    return text::Message("widget-firmware").arg("major", firmware->major).arg("minor", firmware->minor);
  // Kinds without a message of their own end here, with their text as the detail.
  return text::Message("widget-other").arg("detail", error.message());
}

namespace {

// The widget error inside a transport failure, if that is what it is.
const EnttecError* widget_error(const rdm::RdmError& error) {
  // A transport failure sits either directly in the RDM error or inside its discovery error, so
  // both places are looked at. The pointer must not be used once the error passed in is gone.
  if (const auto& transport = error.transport_error()) return transport->as<EnttecError>();
  if (const auto& discovery = error.discovery_error())
    if (const auto& transport = discovery->transport()) return transport->as<EnttecError>();
  return nullptr;
}

}  // namespace

Error to_error(const rdm::RdmError& error) {
  // Among widget errors only a port that is gone becomes a widget message here; the others keep
  // the sentence of the RDM error.
  if (const EnttecError* widget = widget_error(error); widget && widget->is<EnttecError::PortGone>())
    return Error::widget(text::Message("widget-gone"));
  return Error::failed(error.message());
}

Error to_error(const EnttecError& error) { return Error::widget(widget_message(error)); }

Error to_error(const rdm::ParseUidError& error) { return Error::failed(error.message()); }

Error to_error(const tasks::output::OutputError& error) {
  if (const auto& rdm = error.rdm_error()) return to_error(*rdm);
  return Error::failed(error.message());
}

Error to_error(const tasks::walk::WalkError& error) {
  if (const auto& output = error.output_error()) return to_error(*output);
  return Error::failed(error.message());
}

Error to_error(const tasks::load::LoadError& error) {
  // Nested causes are asked for first. With neither an RDM nor an output error inside, the error's
  // own sentence is used.
  if (const auto* rdm = error.rdm_error()) return to_error(*rdm);
  if (const auto* output = error.output_error()) return to_error(*output);
  return Error::failed(error.message());
}

Error to_error(const tasks::watch::WatchError& error) {
  if (const auto* rdm = error.rdm_error()) return to_error(*rdm);
  return Error::failed(error.message());
}

Error to_error(const knowledge::library::LibraryError& error) {
  // A library error that has a message keeps its id and arguments this way; otherwise only its
  // sentence crosses.
  if (auto message = error.message()) return Error::widget(*message);
  return Error::failed(error.sentence());
}

Error to_error(const stores::backup::BackupError& error) { return Error::failed(error.message()); }

Error to_error(const findings::manufacturer_pids::LoadError& error) {
  return Error::failed(error.message());
}

Error to_error(const IoError& error) { return Error::failed(error.message()); }

Error to_error(const ::veltrix::json::Error& error) { return Error::failed(error.message()); }

// Throws the session's Error for a text that is not a uid, so callers need not check a result.
rdm::Uid parse_uid(std::string_view text) { return value_or_throw(rdm::Uid::parse(text)); }

}  // namespace veltrix::session
