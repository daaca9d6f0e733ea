#pragma once
// The help pages and the engine's sentences for the application: each call
// builds a help context (locale as given, this machine's system and
// processor, show-all, the features JSON), uses it and drops it.
//
// The features JSON is an object of feature name to {"available": bool,
// "reason": text or null}; a blank text means no features.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/help/help.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/topic_info.hpp"

namespace veltrix::session {

// The context; a features text that does not read is the JSON error's Failed.
help::Help help_context(std::string_view locale, bool show_all, std::string_view features_json);

std::optional<std::string> help_page(std::string_view id, std::string_view locale, bool show_all,
                                     std::string_view features_json);
std::vector<help::search::Hit> help_search(std::string_view query, std::string_view locale,
                                           bool show_all, std::string_view features_json);
std::vector<help::TopicInfo> help_topics(std::string_view locale, bool show_all,
                                         std::string_view features_json);
// Every page and "index.html" into `dir`, made with its parents; Failed
// "writing the help to {dir}: {error}".
void help_write_pages(const std::string& dir, std::string_view locale);

// Message `id` with the arguments of `args_json` (blank: none) in `locale`.
// The arguments are read first; a tag that does not parse is Failed
// "invalid locale \"{tag}\": {reason}".
std::string render(std::string_view id, std::string_view args_json, std::string_view locale);

}  // namespace veltrix::session
