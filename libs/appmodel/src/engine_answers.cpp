// What the views ask of the engine through the model: its help in the
// user's language, its version and where problem reports go.

#include <string_view>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/session/constants.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/help.hpp"

namespace veltrix::appmodel {
namespace {

// The features every help call states: none.
constexpr std::string_view kNoFeatures = "{}";

// The language of the user's locale ("de" of "de-DE"), "en" when it names none.
std::string help_language() {
  const auto& languages = client::system_locale().languages;
  if (languages.empty()) return "en";
  const std::string& first = languages.front();
  const std::string language = first.substr(0, first.find_first_of("-_"));
  return language.size() == 2 || language.size() == 3 ? language : std::string("en");
}

}  // namespace

std::vector<help::TopicInfo> AppModel::help_topics(bool show_all) const {
  try {
    return session::help_topics(help_language(), show_all, kNoFeatures);
  } catch (const session::Error&) {
    return {};
  }
}

std::vector<help::search::Hit> AppModel::help_search(const std::string& query, bool show_all) const {
  try {
    return session::help_search(query, help_language(), show_all, kNoFeatures);
  } catch (const session::Error&) {
    return {};
  }
}

std::optional<std::string> AppModel::help_page(const std::string& id, bool show_all) const {
  try {
    return session::help_page(id, help_language(), show_all, kNoFeatures);
  } catch (const session::Error&) {
    return std::nullopt;
  }
}

std::string AppModel::core_version() const { return session::version(); }

std::string AppModel::report_address() const { return session::report_address(); }
std::string AppModel::share_site() const { return session::share_site(); }

}  // namespace veltrix::appmodel
