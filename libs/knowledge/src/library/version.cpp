/*
 * Reads and writes library versions, a date and a serial joined by a point. Version::parse holds
 * the rules, and the JSON codec reads through it and writes through to_string(), so JSON accepts
 * just what parse accepts. The schema's pattern is looser: it lets a month of 13 through, which
 * parse refuses.
 */
#include "veltrix/knowledge/library/version.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::knowledge::library {

namespace {

std::optional<std::uint32_t> decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Digits alone don't make it fit: 4294967296 passes the loop and is caught here by `ec`.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string ParseVersionError::message() const {
  return json::debug_quoted(text) + " is not a library version (YYYYMMDD.N)";
}

Result<Version, ParseVersionError> Version::parse(std::string_view text) {
  const ParseVersionError refused{std::string(text)};
  const std::size_t dot = text.find('.');
  // Without a point `dot` is npos, which isn't 8 either. Refusing a leading 0 rules out the serial
  // 0 and leaves one spelling per version, so to_string() gives back the text that was parsed.
  if (dot != 8 || dot + 1 >= text.size() || text[dot + 1] == '0') return refused;
  const auto date = decimal(text.substr(0, 8));
  const auto n = decimal(text.substr(9));
  if (!date || !n || *date < 20000000) return refused;
  // For 20240315, dividing by 100 gives 202403 and the remainder 3 is the month; the day is 15.
  // The day is held to 31 whatever the month.
  const unsigned month = *date / 100 % 100, day = *date % 100;
  if (month < 1 || month > 12 || day < 1 || day > 31) return refused;
  return Version{*date, *n};
}

std::string Version::to_string() const { return std::to_string(date) + "." + std::to_string(n); }

static nlohmann::json version_schema(json::SchemaBuilder&) {
  return {{"type", "string"},
          {"pattern", "^[0-9]{8}\\.[1-9][0-9]*$"},
          {"description", "A library version: the date YYYYMMDD, a point and a serial."}};
}

const json::Codec& json_codec(const Version*) {
  static const json::Converted<Version, std::string> codec(
      "Version", &version_schema, [](const Version& v) { return v.to_string(); },
      [](std::string&& s, Version& out) -> std::optional<std::string> {
        auto r = Version::parse(s);
        if (!r) return r.error().message();
        // `out` is set only once the text has parsed; a returned string is the error.
        out = *r;
        return std::nullopt;
      });
  return codec;
}

}  // namespace veltrix::knowledge::library
