/*
 * Builds a finding from a message by taking its id and arguments and rendering them once, at
 * construction, into the sentence it keeps. The JSON codec and the stream operator then work on
 * those stored fields, so neither needs a locale.
 */
#include "veltrix/findings/assess/finding.hpp"

#include <ostream>

#include "veltrix/text/read_back_args.hpp"
#include "veltrix/text/render.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::findings::assess {
namespace {

constexpr const char* kFindingDescription =
    "A plain-language observation with a severity: the message id and its\n"
    "arguments, and the sentence they rendered to in the session's locale.\n"
    "Compare on `id`, never on `text` — the text is for a reader, and\n"
    "[`crate::render`] can produce it again in another language.";

}  // namespace

Finding::Finding(Severity severity, text::Message message, const text::Locale& locale)
    : severity(severity), id(std::move(message).take_id()), args(std::move(message).take_args()) {
  // Must follow the initialisers, because it renders from the stored id and args. Before :: the
  // name text can only mean the namespace, not the member assigned here.
  text = text::render(id, args, locale);
}

const json::Codec& json_codec(const Finding*) {
  static const auto record =
      json::Record<Finding>("Finding", kFindingDescription)
          .field("severity", &Finding::severity)
          .field("id", &Finding::id,
                 "Message id in the core's translation files (`config-address-fits`).")
          .defaulted()
          .clean(&text::clean_stored_prose)
          .field("args", &Finding::args)
          .defaulted()
          .clean(&text::clean_stored_prose)
          .field("text", &Finding::text)
          .clean(&text::clean_stored_prose);
  return record;
}

std::ostream& operator<<(std::ostream& os, const Finding& f) {
  return os << json_name(f.severity) << ' ' << f.id << ": " << f.text;
}

}  // namespace veltrix::findings::assess
