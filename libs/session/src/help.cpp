/*
 * Answers help questions and renders single messages from plain text arguments, with no session
 * needed. Each help function builds a new Help through help_context, asks it one thing and drops
 * it, so no setting carries over to the next call. Feature states and message arguments arrive as
 * JSON, and text that cannot be read is thrown as an Error.
 */
#include "veltrix/session/help.hpp"

#include <sys/utsname.h>

#include <map>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/text/render.hpp"
#include "veltrix/help/feature_state.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace vjson = ::veltrix::json;
namespace text = veltrix::text;

namespace {

bool blank(std::string_view text) { return core::utf8::trim_white_space(text).empty(); }

std::string machine() {
  utsname names{};
  // A failed call falls back on x86_64, so Help still gets a machine name.
  if (::uname(&names) != 0) return "x86_64";
  return names.machine;
}

}  // namespace

help::Help help_context(std::string_view locale, bool show_all, std::string_view features_json) {
  std::map<std::string, help::FeatureState> features;
  // Blank text stands for no feature states. It has to be caught here, since an empty text is not
  // valid JSON and would throw.
  if (!blank(features_json))
    features = value_or_throw(vjson::read<std::map<std::string, help::FeatureState>>(features_json));
  help::Help help(std::string(locale), "linux", machine());
  help.set_show_all(show_all);
  help.features(std::move(features));
  return help;
}

std::optional<std::string> help_page(std::string_view id, std::string_view locale, bool show_all,
                                     std::string_view features_json) {
  return help_context(locale, show_all, features_json).page(id);
}

std::vector<help::search::Hit> help_search(std::string_view query, std::string_view locale,
                                           bool show_all, std::string_view features_json) {
  return help_context(locale, show_all, features_json).search(query);
}

std::vector<help::TopicInfo> help_topics(std::string_view locale, bool show_all,
                                         std::string_view features_json) {
  return help_context(locale, show_all, features_json).topics();
}

void help_write_pages(const std::string& dir, std::string_view locale) {
  // The written pages use neither the show-all switch nor any feature states.
  auto written = help_context(locale, false, "").write_pages(dir);
  if (!written)
    throw Error::failed("writing the help to " + dir + ": " +
                        IoError::from_errno(written.error().code.value()).message());
}

std::string render(std::string_view id, std::string_view args_json, std::string_view locale) {
  text::Args args;
  if (!blank(args_json)) args = value_or_throw(vjson::read<text::Args>(args_json));
  // Parsed after the arguments, so when both are bad the error is about the arguments.
  auto parsed = text::Locale::parse(locale);
  if (!parsed)
    throw Error::failed("invalid locale " + vjson::debug_quoted(locale) + ": " + parsed.error().message());
  return text::render(id, args, *parsed);
}

}  // namespace veltrix::session
