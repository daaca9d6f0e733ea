/*
 * Reads locale tags into a language id and a temperature unit, and writes them back. Parsing
 * lower-cases the tag, splits it at dashes, checks the subtags before the first single-character
 * one by shape, then looks for the unit in the rest. Case is restored part by part, so the written
 * form has one spelling: "EN_us" comes back as "en-US".
 */
#include "veltrix/text/locale.hpp"

#include <algorithm>

namespace veltrix::text {
namespace {

// True for an empty string too, so the callers also test the size.
bool all_of(std::string_view s, bool (*pred)(char)) {
  return std::all_of(s.begin(), s.end(), pred);
}
bool alpha(char c) {
  return c >= 'a' && c <= 'z';
}
bool digit(char c) {
  return c >= '0' && c <= '9';
}
bool alnum(char c) {
  return alpha(c) || digit(c);
}

bool is_language(std::string_view s) {
  return ((s.size() >= 2 && s.size() <= 3) || (s.size() >= 5 && s.size() <= 8)) && all_of(s, alpha);
}
bool is_script(std::string_view s) {
  return s.size() == 4 && all_of(s, alpha);
}
bool is_region(std::string_view s) {
  return (s.size() == 2 && all_of(s, alpha)) || (s.size() == 3 && all_of(s, digit));
}
bool is_variant(std::string_view s) {
  return ((s.size() >= 5 && s.size() <= 8) && all_of(s, alnum)) ||
         (s.size() == 4 && digit(s[0]) && all_of(s, alnum));
}

// Keeps empty pieces: "en--us" gives "en", "" and "us", and parse then refuses the empty one. The
// result has at least one element, even for an empty tag.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = s.find('-', start);
    out.push_back(s.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) return out;
    start = dash + 1;
  }
}

}  // namespace

std::string LanguageId::to_string() const {
  // The counterpart of parse, which stores "und" as no language.
  std::string out = language.value_or("und");
  if (script) out += "-" + *script;
  if (region) out += "-" + *region;
  for (const auto& v : variants) out += "-" + v;
  return out;
}

std::string LocaleError::message() const {
  switch (kind_) {
    case Kind::InvalidLanguage:
      return "The given language subtag is invalid";
    case Kind::InvalidSubtag:
      return "Invalid subtag";
  }
  return "Invalid subtag";
}

Locale::Locale() : id_{std::string("en"), {}, {}, {}} {}

Result<Locale, LocaleError> Locale::parse(std::string_view tag) {
  std::string t(tag);
  for (char& c : t) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::vector<std::string> subtags = split(t);
  std::size_t ext = 0;
  while (ext < subtags.size() && subtags[ext].size() != 1) ++ext;

  LanguageId id;
  if (ext == 0 || !is_language(subtags[0]))
    return LocaleError(LocaleError::Kind::InvalidLanguage, std::string(tag));
  if (subtags[0] != "und") id.language = subtags[0];
  // Script, then region, then variants, each optional and in that order.
  int position = 0;
  // position is 0 at the start, 1 after a script, 2 after a region and 3 after a variant.
  // "en-us-latn" fails: at 2 a script is no longer accepted, and "latn" is no variant, having four
  // characters without a leading digit.
  for (std::size_t k = 1; k < ext; ++k) {
    const std::string& s = subtags[k];
    if (position == 0 && is_script(s)) {
      std::string sc = s;
      sc[0] = static_cast<char>(sc[0] - 'a' + 'A');
      id.script = sc;
      position = 1;
    } else if (position <= 1 && is_region(s)) {
      std::string r = s;
      for (char& c : r)
        if (alpha(c)) c = static_cast<char>(c - 'a' + 'A');
      id.region = r;
      position = 2;
    } else if (is_variant(s)) {
      id.variants.push_back(s);
      position = 3;
    } else {
      return LocaleError(LocaleError::Kind::InvalidSubtag, std::string(tag));
    }
  }
  // unique drops only equal neighbours, so the sort must come first.
  std::sort(id.variants.begin(), id.variants.end());
  id.variants.erase(std::unique(id.variants.begin(), id.variants.end()), id.variants.end());

  // The first "mu" of the extensions that has a value decides the unit.
  bool fahrenheit = false;
  // A "mu" that is the last subtag has no value and is ignored.
  for (std::size_t k = ext; k + 1 < subtags.size(); ++k) {
    if (subtags[k] == "mu") {
      fahrenheit = subtags[k + 1] == "fahrenhe";
      break;
    }
  }
  return Locale(std::move(id), fahrenheit);
}

std::vector<std::string> Locale::available() {
  return {"en"};
}

// Spelled as parse reads it, so the unit survives a round trip.
std::string Locale::tag() const {
  return fahrenheit_ ? id_.to_string() + "-u-mu-fahrenhe" : id_.to_string();
}

}  // namespace veltrix::text
