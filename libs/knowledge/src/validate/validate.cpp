/*
 * Checks a manufacturer's PID table and compares a fixture's brand label with the registered name
 * of its manufacturer id. Both checks return localised sentences and leave it to the caller what
 * to do with them. validate_file() gathers all its findings, while brand_check() gives at most
 * one, built on the word sets from brand_tokens().
 */
#include "veltrix/knowledge/validate/validate.hpp"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <set>

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::knowledge::validate {
namespace {

using text::Message;
using text::Sentence;

// Company forms, trade words and filler: never a brand's own word.
constexpr std::array<std::string_view, 50> kNotBrandWords = {
    "ltd",          "ltda",        "limited",       "inc",        "incorporated", "llc",
    "llp",          "plc",         "gmbh",          "mbh",        "ag",           "bv",
    "nv",           "sa",          "sas",           "sarl",       "srl",          "spa",
    "as",           "ab",          "oy",            "aps",        "kg",           "co",
    "corp",         "corporation", "company",       "group",      "holdings",     "international",
    "intl",         "technology",  "technologies",  "tech",       "electronics",  "electronic",
    "lighting",     "lights",      "light",         "systems",    "system",       "products",
    "industries",   "industry",    "manufacturing", "equipment",  "professional", "the",
    "and",          "of",
};

std::string hex16(std::uint16_t v) { return findings::manufacturer_pids::hex_id_text(v, 16); }

// Takes letters and numbers of any script; U_GC_N_MASK covers decimal digits, letter numbers and
// other numbers.
bool letter_or_number(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

}  // namespace

std::vector<Sentence> validate_file(const findings::manufacturer_pids::ManufacturerPidFile& table,
                                    std::string_view file, const text::Locale& locale) {
  std::vector<Sentence> out;
  // Adds the file argument to each message, so the checks below supply only their own arguments.
  auto say = [&](Message m) { out.emplace_back(std::move(m).arg("file", file), locale); };
  if (!table.source || core::utf8::trim_white_space(*table.source).empty()) {
    say(Message("validate-no-source"));
  }
  if (findings::manufacturer_pids::in_prototype_block(table.manufacturer_id)) {
    say(Message("validate-prototyping-block").arg("id", hex16(table.manufacturer_id)));
  }
  if (!table.pids.empty()) {
    std::set<std::uint16_t> seen;
    for (const auto& e : table.pids) {
      // insert() fails from the second occurrence on, so a PID listed three times is reported
      // twice.
      if (!seen.insert(e.pid).second) say(Message("validate-duplicate-pid").arg("pid", hex16(e.pid)));
    }
    // seen now holds all the named PIDs, so a wanted PID found in it is both named and asked for.
    for (std::uint16_t pid : table.wanted) {
      if (seen.contains(pid)) say(Message("validate-wanted-and-named").arg("pid", hex16(pid)));
    }
  } else if (table.wanted.empty()) {
    // A table with wanted PIDs but no named ones is accepted; only one with neither is called
    // empty.
    say(Message("validate-empty"));
  }
  return out;
}

// Gives a sentence only when both names have words to compare and share none. A missing or blank
// label, an unregistered id, or a name made up of filler words gives nullopt, meaning no verdict.
std::optional<Sentence> brand_check(std::uint16_t manufacturer_id,
                                    const std::optional<std::string>& label,
                                    const text::Locale& locale) {
  if (!label) return std::nullopt;
  const std::string_view fixture = core::utf8::trim_white_space(*label);
  if (fixture.empty()) return std::nullopt;
  const auto registered = rdm::Uid{manufacturer_id, 0}.manufacturer_name();
  if (!registered) return std::nullopt;
  const auto ours = brand_tokens(fixture);
  const auto theirs = brand_tokens(*registered);
  if (ours.empty() || theirs.empty()) return std::nullopt;
  for (const std::string& word : ours) {
    // One shared word settles it: "Acme Lighting" and "Acme Ltd" both reduce to "acme" and agree.
    if (theirs.contains(word)) return std::nullopt;
  }
  return Sentence(Message("validate-brand-mismatch")
                      .arg("fixture", fixture)
                      .arg("id", hex16(manufacturer_id))
                      .arg("registered", *registered),
                  locale);
}

// Splits at anything but letters and numbers, lowers the case and drops filler: "Foo-Bar Ltd. 3"
// gives "3", "bar" and "foo".
std::set<std::string> brand_tokens(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  // The root locale keeps lowering independent of the user's language; Turkish rules, for one,
  // would turn "I" into a dotless i.
  u.toLower(icu::Locale::getRoot());
  std::set<std::string> out;
  icu::UnicodeString word;
  auto finish = [&] {
    if (word.isEmpty()) return;
    std::string utf8;
    word.toUTF8String(utf8);
    // Cleared before the filler test, whose early return would otherwise leave the old word in
    // front of the next.
    word.remove();
    for (std::string_view skip : kNotBrandWords) {
      if (utf8 == skip) return;
    }
    out.insert(std::move(utf8));
  };
  for (std::int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    if (letter_or_number(c)) {
      word.append(c);
    } else {
      finish();
    }
    // A code point above U+FFFF takes two UTF-16 units; stepping by one would land in its middle.
    i += U16_LENGTH(c);
  }
  // The last word has no separator after it to finish it.
  finish();
  return out;
}

}  // namespace veltrix::knowledge::validate
