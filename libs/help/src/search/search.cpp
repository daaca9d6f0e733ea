/*
 * Ranks help pages against a query and builds a hit for each match. Help::search hands its
 * localized pages to rank, which turns the query into terms, scores the reachable sections, keeps
 * the best one of each page and sorts the pages by that score. A section counts only if every term
 * weighs something in it. The snippet is cut around the first word that a term matches.
 */
#include "veltrix/help/search/search.hpp"

#include <algorithm>
#include <deque>

#include "veltrix/core/utf8.hpp"
#include "veltrix/help/help.hpp"
#include "veltrix/help/search/words.hpp"

namespace veltrix::help::search {
namespace {

constexpr std::size_t kBefore = 53;   // bytes a snippet may start before the match
constexpr std::size_t kLength = 160;  // bytes a snippet may run after its start
constexpr std::string_view kEllipsis = "\u2026";

float best(const Term& term, std::span<const std::string> ws) {
  float top = 0.0F;
  for (const auto& w : ws) top = std::max(top, weight(term, w));
  return top;
}

bool weighs(std::span<const Term> terms, std::string_view word) {
  return std::any_of(terms.begin(), terms.end(),
                     [&](const Term& t) { return weight(t, word) > 0.0F; });
}

}  // namespace

// Tests run from strongest to weakest, so a word that is both a synonym and a prefix match gets
// 0.8. Comparison is exact, so both sides must be lowered and stemmed the same way.
float weight(const Term& term, std::string_view word) {
  if (word == term.word) return 1.0F;
  if (std::find(term.synonyms.begin(), term.synonyms.end(), word) != term.synonyms.end()) {
    return 0.8F;
  }
  if (term.prefix && word.starts_with(term.word)) return 0.6F;
  return 0.0F;
}

// Only the three best text words count, so repetition in a long section adds nothing more. A term
// exact in the title, a prefix match in the heading, and weighing 1.0, 0.8, 0.6 and 0.6 in the
// text scores 6.0 + 1.8 + 2.4 = 10.2.
std::optional<float> search(std::span<const Term> terms, const Indexed& section) {
  float score = 0.0F;
  for (const Term& term : terms) {
    const float title = 6.0F * best(term, section.title);
    const float heading = 3.0F * best(term, section.heading);
    std::array<float, 3> top{};  // the three highest text weights, highest first
    for (const auto& w : section.text) {
      float x = weight(term, w);
      for (float& slot : top) {
        // The displaced weight moves on to the next slot: 1.0 put into 0.8, 0.6, 0 gives 1.0, 0.8,
        // 0.6.
        if (x > slot) std::swap(x, slot);
      }
    }
    const float term_score = title + heading + (top[0] + top[1] + top[2]);
    // One term without a match rejects the whole section, however well the others score.
    if (term_score == 0.0F) return std::nullopt;
    score += term_score;
  }
  return score;
}

std::string snippet(std::string_view text, std::span<const Term> terms) {
  const auto spans = word_spans(text);
  std::size_t match = 0;
  for (const WordSpan& w : spans) {
    if (weighs(terms, stem(lower(text.substr(w.start, w.end - w.start))))) {
      match = w.start;
      break;
    }
  }
  std::size_t start = match;
  for (const WordSpan& w : spans) {
    // With the match at byte 100, this takes the first word starting at byte 47 or later, so the
    // cut falls on a word start.
    if (w.start + kBefore >= match && w.start <= match) {
      start = w.start;
      break;
    }
  }
  std::size_t end = text.size();
  bool found_end = false;
  for (const WordSpan& w : spans) {
    if (w.end > start && w.end <= start + kLength) {
      end = w.end;
      found_end = true;
    }
  }
  // Reached when no word ends inside the window, as with a first word longer than 160 bytes; the
  // rest of the text is then kept whole.
  if (!found_end) end = text.size();

  std::string out;
  if (start > 0) out += kEllipsis;
  out += core::utf8::trim_white_space(text.substr(start, end - start));
  if (end < text.size()) out += text[end] == '.' ? std::string_view(".") : kEllipsis;
  return out;
}

std::vector<Hit> rank(const Help& help, std::span<const RawTopic* const> pages,
                      std::string_view query) {
  const std::vector<Term> ts = terms(query);
  if (ts.empty()) return {};

  struct Ranked {
    Hit hit;
    float score;
    std::uint32_t weight;
  };
  std::vector<Ranked> ranked;
  std::deque<Indexed> local;  // words of sections not compiled in, for this search only

  for (const RawTopic* page : pages) {
    auto shown = help.shown(*page);
    if (!shown) continue;
    const auto reached = [&](const RawSection& s) {
      return help.show_all() || help.reaches(s.os, s.arch);
    };

    const RawSection* best_section = nullptr;
    float best_score = 0.0F;
    const Indexed* title_words = nullptr;
    for (const RawSection& s : page->sections) {
      const Indexed* ix = index(s);
      if (ix == nullptr) ix = &local.emplace_back(make_indexed(page->title, s));
      // Set before the reach test, as any section will do: each one's index carries the same page
      // title.
      title_words = ix;
      if (!reached(s)) continue;
      const auto score = search(ts, *ix);
      // On equal scores the later section wins.
      if (score && (best_section == nullptr || *score >= best_score)) {
        best_section = &s;
        best_score = *score;
      }
    }
    if (best_section == nullptr) continue;

    Hit hit;
    hit.id = page->id;
    hit.title = page->title;
    hit.available = shown->available;
    hit.reason = std::move(shown->reason);

    // When the title alone answers the query, the hit stands for the page and takes its snippet
    // from the first reachable section. The score is still that of the best section.
    const bool in_title = std::all_of(
        ts.begin(), ts.end(), [&](const Term& t) { return best(t, title_words->title) > 0.0F; });
    const RawSection* first = nullptr;
    if (in_title) {
      for (const RawSection& s : page->sections) {
        if (reached(s)) {
          first = &s;
          break;
        }
      }
    }
    if (first != nullptr) {
      hit.snippet = snippet(first->text, ts);
    } else {
      if (best_section->heading) hit.heading = std::string(*best_section->heading);
      if (best_section->anchor) hit.anchor = std::string(*best_section->anchor);
      hit.snippet = snippet(best_section->text, ts);
    }
    ranked.push_back({std::move(hit), best_score, page->weight});
  }

  // Equal scores put the lower page weight first; the stable sort keeps the incoming page order
  // for what is still tied.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.weight < b.weight;
  });
  std::vector<Hit> out;
  out.reserve(ranked.size());
  for (auto& r : ranked) out.push_back(std::move(r.hit));
  return out;
}

}  // namespace veltrix::help::search

namespace veltrix::help {

std::vector<search::Hit> Help::search(std::string_view query) const {
  const auto pages = localized();
  return search::rank(*this, pages, query);
}

}  // namespace veltrix::help
