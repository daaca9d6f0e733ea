/*
 * Turns a message id and its arguments into text for a locale. The bundles are built once on first
 * use and shared by all threads, while the number formatter is cached per thread. render converts
 * temperatures where needed, picks a bundle, prepares the formatter and then formats; the bundle
 * calls back into format_number, which reads that cache, so the preparation has to come first.
 */
#include "veltrix/text/render.hpp"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "bundles.hpp"
#include "resources.hpp"
#include "veltrix/text/fluent/parser.hpp"

namespace veltrix::text {
namespace bundles {
namespace {

// Ends the process: the resource is compiled in, so an error in it cannot be mended at run time.
[[noreturn]] void stop(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

std::vector<Entry> build() {
  std::vector<Entry> out;
  auto en = Locale::parse("en");
  if (!en) stop("valid locale tag");
  fluent::Resource resource = fluent::parse(resources::en_ftl());
  auto list = [](const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors) s += (s.empty() ? "" : "; ") + e;
    return s;
  };
  if (!resource.errors.empty()) {
    std::vector<std::string> errors;
    for (const auto& e : resource.errors) errors.push_back(e.to_string());
    stop("en.ftl: " + list(errors));
  }
  // format_number is handed over as the bundle's number callback; it gets no locale and relies on
  // prepare_numbers for that.
  Entry entry{en->id(), fluent::Bundle("en", &format_number)};
  auto errors = entry.bundle.add_resource(std::move(resource));
  if (!errors.empty()) stop("en.ftl: " + list(errors));
  out.push_back(std::move(entry));
  return out;
}

}  // namespace

// Initialised once even when several threads call at the same time. The table is never empty,
// because build either adds the English entry or aborts, so render may call front().
const std::vector<Entry>& all() {
  static const std::vector<Entry> table = build();
  return table;
}

}  // namespace bundles

namespace {

// The calling thread's decimal formatter, prepared for one language.
struct NumberCache {
  // Tells a fresh cache from one prepared for an id without a language, which would equal the
  // default value of language.
  bool prepared = false;
  LanguageId language;
  std::optional<icu::number::LocalizedNumberFormatter> formatter;
};

NumberCache& numbers() {
  thread_local NumberCache cache;
  return cache;
}

void prepare_numbers(const LanguageId& language) {
  NumberCache& cache = numbers();
  if (cache.prepared && cache.language == language) return;
  // Set before the formatter is built, so a language that ICU refuses is not tried again on each
  // call; the formatter then stays empty and format_number declines.
  cache.prepared = true;
  cache.language = language;
  cache.formatter.reset();
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale loc = icu::Locale::forLanguageTag(language.to_string(), status);
  if (U_FAILURE(status) || loc.isBogus()) return;
  cache.formatter =
      icu::number::NumberFormatter::withLocale(loc).precision(icu::number::Precision::unlimited());
}

// Celsius to Fahrenheit, rounded to one decimal with halves away from zero.
double to_fahrenheit(double c) {
  // For example, 36.6 gives 97.88, then 978.8, rounded to 979 and returned as 97.9.
  return std::round((c * 9.0 / 5.0 + 32.0) * 10.0) / 10.0;
}

// Names a message that carries temperatures and the one or two arguments that hold them; an empty
// second means there is only one.
struct Rewrite {
  std::string_view id;
  bool always;  // else only when "unit" is "°C"
  std::string_view first, second;
};

constexpr Rewrite kRewrites[] = {
    {"status-overtemp", true, "d2", {}},     {"status-undertemp", true, "d2", {}},
    {"symptom-sensor", false, "value", {}},  {"delta-sensor-severity", false, "value", {}},
    {"compare-sensor", false, "from", "to"}, {"repair-sheet-load-reading", false, "from", "to"},
};

// The arguments to render with: a copy with temperatures in the locale's unit
// for the few messages that carry one, else nothing (use the caller's).
std::optional<Args> temperatures(std::string_view id, const Args& args, const Locale& locale) {
  for (const auto& r : kRewrites) {
    if (r.id != id) continue;
    if (!r.always) {
      auto unit = args.find("unit");
      if (unit == args.end() || !unit->second.is_text() || unit->second.as_text() != "°C")
        return std::nullopt;
    }
    Args copy = args;
    // Also replaces a unit the caller passed, so the sign always matches the locale.
    copy.insert_or_assign("unit", Arg(locale.fahrenheit() ? "°F" : "°C"));
    if (locale.fahrenheit()) {
      // Missing or non-numeric arguments are passed over.
      for (std::string_view name : {r.first, r.second}) {
        if (name.empty()) continue;
        auto it = copy.find(name);
        if (it != copy.end() && it->second.is_number())
          it->second = Arg(to_fahrenheit(it->second.as_number()));
      }
    }
    return copy;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> format_number(const std::variant<double, std::string_view>& value) {
  if (!std::holds_alternative<double>(value)) return std::nullopt;
  const double v = std::get<double>(value);
  if (!std::isfinite(v)) return std::nullopt;
  NumberCache& cache = numbers();
  if (!cache.formatter) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // Whole values below 1e15 are exact in a double and fit an int64, so the cast loses nothing.
  icu::number::FormattedNumber formatted =
      (std::fabs(v) < 1e15 && std::trunc(v) == v)
          ? cache.formatter->formatInt(static_cast<std::int64_t>(v), status)
          : cache.formatter->formatDouble(v, status);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out;
  formatted.toString(status).toUTF8String(out);
  if (U_FAILURE(status)) return std::nullopt;
  return out;
}

// Forces the build early, so that a broken resource stops the program here rather than at the
// first render.
void load_resource() { (void)bundles::all(); }

std::string render(std::string_view id, const Args& args, const Locale& locale) {
  const auto& table = bundles::all();
  const std::optional<Args> rewritten = temperatures(id, args, locale);
  const Args& used = rewritten ? *rewritten : args;

  const bundles::Entry* chosen = &table.front();
  for (const auto& entry : table) {
    // Only the language is compared: "en-GB" finds the "en" entry, and a language without an entry
    // keeps the first one.
    if (entry.language.language == locale.id().language) {
      chosen = &entry;
      break;
    }
  }
  const fluent::Message* message = chosen->bundle.message(id);
  const fluent::Bundle* bundle = &chosen->bundle;
  if (!message) {
    bundle = &table.front().bundle;
    message = bundle->message(id);
  }
  // With no such message in either bundle, the id itself becomes the text.
  if (!message) return std::string(id);

  std::string out;
  if (message->value.is_plain_text()) return message->value.elements[0].text;
  // Uses the caller's locale, not the bundle's: under "de" the sentence is English but 1.5 is
  // written "1,5".
  prepare_numbers(locale.id());
  (void)bundle->format(message->value, used, out);
  return out;
}

}  // namespace veltrix::text
