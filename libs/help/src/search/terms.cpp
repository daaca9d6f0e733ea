/*
 * Turns a query into search terms, each a stemmed word with its synonyms and a flag for prefix
 * matching. The synonym groups are stemmed once, on first use, into a map from stem to group and a
 * list of stems for each group. terms splits the query, drops stop words, then looks each
 * remaining stem up in those tables.
 */
#include "veltrix/help/search/terms.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "veltrix/core/utf8.hpp"
#include "veltrix/help/search/words.hpp"

namespace veltrix::help::search {
namespace {

// Groups of words that mean the same on a bench, numbered by their place.
const std::vector<std::vector<std::string_view>>& groups() {
  static const std::vector<std::vector<std::string_view>> table = {
      {"personality", "mode"},
      {"address", "patch"},
      {"level", "value", "intensity"},
      {"channel", "slot"},
      {"sensor", "temperature", "fan", "voltage"},
      {"fault", "error", "warning", "problem"},
      {"hold", "send", "output"},
      {"color", "colour"},
      {"release", "stop"},
      {"fixture", "unit", "responder"},
      {"widget", "interface", "enttec", "dongle"},
      {"discover", "discovery", "rediscover"},
      {"monitor", "monitoring", "watch", "poll"},
      {"trend", "trends", "chart", "graph", "sparkline"},
      {"intermittent", "dropout", "drop"},
      {"behavior", "behaviour", "conformance", "compliance"},
      {"load", "stress", "burn"},
      {"current", "amp", "amperage"},
      {"packet", "exchange", "traffic", "bytes"},
      {"replay", "playback"},
      {"gdtf", "console", "desk"},
      {"pid", "pids", "parameter", "parameters"},
      {"assistant", "ai", "claude", "agent", "chatgpt", "llm", "mcp"},
  };
  return table;
}

constexpr std::array<std::string_view, 25> kStopWords = {
    "a",   "i",   "an",  "do",  "in",  "is",  "it",   "my",   "of",   "on",   "or",   "to",   "and",
    "are", "can", "for", "how", "the", "why", "does", "this", "what", "when", "with", "where"};

struct Synonyms {
  // The transparent comparator lets synonym_group look up a string_view without building a string.
  std::map<std::string, int, std::less<>> group_of;  // stem -> group
  std::vector<std::vector<std::string>> stems;       // group -> its stems, once each
};

const Synonyms& synonyms() {
  static const Synonyms table = [] {
    Synonyms s;
    const auto& gs = groups();
    for (std::size_t g = 0; g < gs.size(); ++g) {
      // Words with the same stem collapse into one key, as trend and trends do. A stem listed in
      // two groups would belong to the later one.
      for (const std::string_view w : gs[g]) s.group_of[stem(w)] = static_cast<int>(g);
    }
    s.stems.resize(gs.size());
    // Filled from the map rather than from the groups, which is what makes each stem appear once.
    for (const auto& [st, g] : s.group_of) s.stems[static_cast<std::size_t>(g)].push_back(st);
    return s;
  }();
  return table;
}

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < s.size(); ++n) at += core::utf8::decode(s, at).size;
  return n;
}

}  // namespace

bool is_stop_word(std::string_view word) {
  return std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
}

// Expects a stem, not a raw word: pid is found, while pids is not a key because it was stemmed on
// the way in.
std::optional<int> synonym_group(std::string_view st) {
  const auto& map = synonyms().group_of;
  const auto it = map.find(st);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::vector<Term> terms(std::string_view query) {
  bool last_may_be_prefix = false;
  // Steps back over UTF-8 continuation bytes to the start of the last character. If that is white
  // space the last word is finished; otherwise it may still be being typed and can match as a
  // prefix.
  if (!query.empty()) {
    // The character the query ends with.
    std::size_t at = query.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(query[at]) & 0xC0) == 0x80) --at;
    const auto d = core::utf8::decode(query, at);
    last_may_be_prefix = !(d.well_formed() && core::utf8::is_white_space(d.code));
  }

  struct Word {
    std::string lowered;
    std::string stemmed;
    bool stop;
  };
  std::vector<Word> ws;
  for (const WordSpan& span : word_spans(query)) {
    std::string lowered = lower(query.substr(span.start, span.end - span.start));
    std::string stemmed = stem(lowered);
    // Both forms are tested because stemming can hide a stop word (does becomes doe) or reveal one
    // (whys becomes why).
    const bool stop = is_stop_word(lowered) || is_stop_word(stemmed);
    ws.push_back({std::move(lowered), std::move(stemmed), stop});
  }
  // A query made only of stop words, such as "how to", keeps them all; dropping them would leave
  // nothing to search for.
  const bool all_stop = std::all_of(ws.begin(), ws.end(), [](const Word& w) { return w.stop; });

  std::vector<Term> out;
  for (std::size_t i = 0; i < ws.size(); ++i) {
    if (ws[i].stop && !all_stop) continue;
    Term t;
    t.word = ws[i].stemmed;
    if (const auto g = synonym_group(t.word)) {
      for (const auto& other : synonyms().stems[static_cast<std::size_t>(*g)]) {
        // The term's own stem is left out, since weight already gives it the full 1.0.
        if (other != t.word) t.synonyms.push_back(other);
      }
    }
    // Only the last word of the query qualifies, and only with two or more characters: "mon" can
    // match monitor, but a single letter would match too much. Characters are counted, not bytes,
    // so one accented letter is still one.
    t.prefix = last_may_be_prefix && i + 1 == ws.size() && char_count(ws[i].lowered) > 1;
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace veltrix::help::search
