#include "veltrix/appmodel/settings.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::appmodel {

Settings::Settings(std::filesystem::path path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  auto read = json::parse(text.str());
  if (read && read->is_object()) {
    values_ = std::move(read).value();
    return;
  }
  std::filesystem::path aside = path_;
  aside += ".unreadable";
  std::error_code ignored;
  std::filesystem::rename(path_, aside, ignored);
  if (!ignored) set_aside_ = aside;
}

std::filesystem::path Settings::default_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config != nullptr && *config != '\0') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".config";
  }
  return base / "Veltrix" / "settings.json";
}

std::optional<nlohmann::json> Settings::value(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return *found;
}

std::optional<bool> Settings::flag(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<double> Settings::number(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string> Settings::text(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<std::vector<std::string>> Settings::texts(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : *v) {
    if (!item.is_string()) return std::nullopt;
    out.push_back(item.get<std::string>());
  }
  return out;
}

bool Settings::set(std::string_view key, nlohmann::json value) {
  if (value.is_null()) {
    values_.erase(std::string(key));
  } else {
    values_[std::string(key)] = std::move(value);
  }
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  return static_cast<bool>(state::atomic::replace(path_, json::write_pretty(values_)));
}

}  // namespace veltrix::appmodel
