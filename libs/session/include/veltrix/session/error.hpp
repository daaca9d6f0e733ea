#pragma once
// session::Error: the one failure of the session interface. Two kinds:
//   Failed  a plain failure; message() is the English sentence of its cause.
//   Widget  a structured failure: a message id of the translation resource
//           (every USB widget problem begins "widget-"), its arguments as one
//           compact JSON object in name order, and the text rendered in "en".
// Every engine error crosses through one `to_error` overload; the interface
// never adds words of its own.
//
//   try { session->check_widget(); }
//   catch (const session::Error& e) { if (e.is_widget()) show(e.id(), e.args_json()); }

#include <stdexcept>
#include <string>

#include "veltrix/core/io_error.hpp"
#include "veltrix/stores/backup/backup_error.hpp"
#include "veltrix/knowledge/library/library_error.hpp"
#include "veltrix/tasks/load/load_error.hpp"
#include "veltrix/findings/manufacturer_pids/load_error.hpp"
#include "veltrix/tasks/output/output_error.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/tasks/walk/walk_error.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/enttec/widget/enttec_error.hpp"
#include "veltrix/json/error.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::session {

class Error : public std::exception {
 public:
  enum class Kind : std::uint8_t { Failed, Widget };

  static Error failed(std::string message);
  // The structured failure of `message`; its text is rendered in "en".
  static Error widget(const text::Message& message);

  Kind kind() const { return kind_; }
  bool is_widget() const { return kind_ == Kind::Widget; }
  // Failed: the sentence. Widget: the English text.
  const std::string& message() const { return text_; }
  // Widget only (empty for Failed).
  const std::string& id() const { return id_; }
  const std::string& args_json() const { return args_json_; }
  const std::string& text() const { return text_; }

  const char* what() const noexcept override { return text_.c_str(); }

  friend bool operator==(const Error&, const Error&) = default;

 private:
  Error(Kind kind, std::string id, std::string args_json, std::string text)
      : kind_(kind), id_(std::move(id)), args_json_(std::move(args_json)), text_(std::move(text)) {}
  Kind kind_;
  std::string id_;
  std::string args_json_;
  std::string text_;
};

// A fault inside the engine (a broken invariant, an exception nobody meant to
// cross): "unexpected internal failure: {what}". The façade turns every
// exception that is not an Error into one, and keeps it as the application
// log's failure record once the log runs.
class InternalFailure : public std::runtime_error {
 public:
  explicit InternalFailure(const std::string& what);
};

// The structured message of a widget error: "widget-port-busy" {port},
// "widget-port-missing" {port}, "widget-port-denied" {port}, "widget-gone",
// "widget-silent" {label, ms}, "widget-firmware" {major, minor},
// "widget-other" {detail: the error's own sentence}.
text::Message widget_message(const enttec::widget::EnttecError& error);

// A controller error: "widget-gone" when a transport failure carries the
// widget's PortGone, else Failed with the error's sentence ("transport: ..."
// for any other transport failure).
Error to_error(const rdm::RdmError& error);
// A widget error met while opening a line or listing ports: always structured.
Error to_error(const enttec::widget::EnttecError& error);
Error to_error(const rdm::ParseUidError& error);
// Its RDM case as the RdmError, else Failed.
Error to_error(const tasks::output::OutputError& error);
// The output hold's error of a show as the output error, else Failed with
// the walk's sentence.
Error to_error(const tasks::walk::WalkError& error);
// A load test's or a watch's error: the RDM or output error inside through
// its own conversion, any other Failed with the sentence.
Error to_error(const tasks::load::LoadError& error);
Error to_error(const tasks::watch::WatchError& error);
// The library's signature window ("pid-library-stale", "pid-library-clock")
// structured, else Failed with its sentence.
Error to_error(const knowledge::library::LibraryError& error);
Error to_error(const stores::backup::BackupError& error);
Error to_error(const findings::manufacturer_pids::LoadError& error);
Error to_error(const IoError& error);
Error to_error(const ::veltrix::json::Error& error);

// The value of `result`, or its error converted and thrown.
template <class T, class E>
T value_or_throw(Result<T, E> result) {
  if (!result) throw to_error(result.error());
  return std::move(result).value();
}

// UID arguments are read before anything is sent: the first text that does
// not parse fails the call (Failed, the parser's sentence).
rdm::Uid parse_uid(std::string_view text);

}  // namespace veltrix::session
