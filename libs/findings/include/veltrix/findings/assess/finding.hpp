#pragma once
// Finding: one conclusion about a fixture: a message id with its arguments,
// the sentence they rendered to in the session's locale, and a severity.
// Readers compare findings on `id` (and `args`), never on `text`, which is for
// a person and can be rendered again in another locale.
//
//   Finding f(Severity::Warning, Message("comms-errors").arg("total", 3)..., locale);

#include <iosfwd>
#include <string>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::findings::assess {

struct Finding {
  Severity severity = Severity::Ok;
  std::string id;    // message id of the translation resource ("config-address-fits")
  text::Args args;   // in ascending byte order of the names
  std::string text;  // rendered once, when the finding was made

  // Severity ok, empty id and text; what a reader starts from.
  Finding() = default;
  // Renders `message` once in `locale`; its id and arguments are taken over.
  Finding(Severity severity, text::Message message, const text::Locale& locale);
  // A finding as stored: the text is taken as given, never rendered again.
  Finding(Severity severity, std::string id, text::Args args, std::string text)
      : severity(severity), id(std::move(id)), args(std::move(args)), text(std::move(text)) {}

  text::Message message() const { return text::Message(id, args); }
  text::Sentence sentence() const { return text::Sentence(id, args, text); }

  friend bool operator==(const Finding&, const Finding&) = default;
};

// JSON form: {"severity", "id", "args", "text"} in that order, "args" always
// written ({} when empty). Read from that object ("severity" and "text"
// required; "id" defaults to "", "args" to {}; other keys skipped) or from the
// array [severity, id, args, text]; "id", "text" and text arguments are
// cleaned as stored prose (layout controls out, at most 7623 bytes). A list
// of findings is a JSON array (null is refused). Schema "Finding".
const json::Codec& json_codec(const Finding*);

std::ostream& operator<<(std::ostream& os, const Finding& f);

}  // namespace veltrix::findings::assess
