#pragma once
// Locale: the language, number conventions and temperature unit in which the
// engine's sentences are rendered. Read from a BCP 47 tag; degrees Fahrenheit
// travel as the Unicode extension "-u-mu-fahrenhe".
//
//   auto loc = Locale::parse("en_US-u-mu-fahrenhe");   // en-US, Fahrenheit
//   loc->tag();                                        // "en-US-u-mu-fahrenhe"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"

namespace veltrix::text {

// A BCP 47 language identifier: language, script, region and variants, each
// held in its canonical case ("zh", "Hant", "TW"; variants sorted).
struct LanguageId {
  std::optional<std::string> language;  // absent is written "und"
  std::optional<std::string> script;
  std::optional<std::string> region;
  std::vector<std::string> variants;

  std::string to_string() const;
  friend bool operator==(const LanguageId&, const LanguageId&) = default;
};

// Why a tag could not be read.
class LocaleError {
 public:
  enum class Kind {
    InvalidLanguage,  // the first subtag is no language subtag (also the empty tag)
    InvalidSubtag,    // a later subtag fits nowhere
  };
  LocaleError(Kind kind, std::string tag) : kind_(kind), tag_(std::move(tag)) {}

  Kind kind() const noexcept { return kind_; }
  const std::string& tag() const noexcept { return tag_; }  // the tag as given
  // "The given language subtag is invalid" or "Invalid subtag".
  std::string message() const;

  friend bool operator==(const LocaleError&, const LocaleError&) = default;

 private:
  Kind kind_;
  std::string tag_;
};

class Locale {
 public:
  // English, degrees Celsius.
  Locale();
  Locale(LanguageId id, bool fahrenheit) : id_(std::move(id)), fahrenheit_(fahrenheit) {}

  // Reads a tag: "_" counts as "-", case is ignored, extensions other than the
  // measurement unit are dropped.
  static Result<Locale, LocaleError> parse(std::string_view tag);
  // Tags of the locales the engine has a translation for: "en".
  static std::vector<std::string> available();

  const LanguageId& id() const noexcept { return id_; }
  bool fahrenheit() const noexcept { return fahrenheit_; }
  // The canonical tag, "-u-mu-fahrenhe" appended when Fahrenheit.
  std::string tag() const;

  friend bool operator==(const Locale&, const Locale&) = default;

 private:
  LanguageId id_;
  bool fahrenheit_ = false;
};

}  // namespace veltrix::text
