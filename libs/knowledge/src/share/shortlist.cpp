/*
 * Ranks the entries of a share catalogue for one unit and says which to start with. shortlist()
 * keeps the entries whose manufacturer matches one of the unit's brands, scores them, narrows them
 * by model name or DMX width, then sorts and cuts the list. The steps depend on their order: the
 * brand count is taken before narrowing, and the recommendation and findings read the list after
 * the cut. name_match() supplies the brand and model grades that feed both the score and the
 * narrowing. The json_codec() overloads describe the results for JSON.
 */
#include "veltrix/knowledge/share/shortlist.hpp"

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::share {
namespace {

using findings::assess::Finding;
using findings::assess::Severity;
using findings::manufacturer_pids::hex_id_text;
using text::Message;

// Splits on single spaces and drops empty pieces, so "a  b" gives "a" and "b", and an empty string
// gives nothing. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at <= s.size();) {
    // Without a further space, find() returns npos and min() turns that into the end of the text.
    // The last word is then taken and at becomes size + 1, which ends the loop.
    const std::size_t space = std::min(s.find(' ', at), s.size());
    if (space > at) out.push_back(s.substr(at, space - at));
    at = space + 1;
  }
  return out;
}

// The enumerator's numeric value is its weight in the score, so renumbering or reordering
// NameMatch changes the ranking.
std::uint32_t steps(NameMatch m) { return static_cast<std::uint32_t>(m); }

// Sort order for candidates: higher score first, then dated entries before undated ones, then the
// later date. Fixture name and rid, both ascending, settle what is left, so equal scores still
// come out in a repeatable order.
bool later_first(const Candidate& a, const Candidate& b) {
  if (a.score != b.score) return a.score > b.score;
  const auto& la = a.entry.last_modified;
  const auto& lb = b.entry.last_modified;
  if (la.has_value() != lb.has_value()) return la.has_value();
  if (la && *la != *lb) return *la > *lb;
  if (a.entry.fixture != b.entry.fixture) return a.entry.fixture < b.entry.fixture;
  return a.entry.rid < b.entry.rid;
}

// Key for comparing uuids whatever their case or surrounding white space: " AB-1" and "ab-1" give
// the same key. Only ASCII letters are lowered, and a blank uuid gives an empty key.
std::string same_uuid_key(std::string_view uuid) {
  std::string out(core::utf8::trim_white_space(uuid));
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// Compares normalised names. Partial needs each word of the shorter name, by byte length, to occur
// somewhere in the longer one, whatever the order: "spot 700" is partial against "spot 700 pro",
// and so is "700 spot" against "spot 700". A name that normalises to nothing matches nothing, not
// even another empty one.
NameMatch name_match(std::string_view a, std::string_view b) {
  const std::string na = normalise(a), nb = normalise(b);
  if (na.empty() || nb.empty()) return NameMatch::None;
  if (na == nb) return NameMatch::Exact;
  const bool first_shorter = na.size() <= nb.size();
  // The views from words() refer to na and nb, which live until the function returns.
  const auto shorter = words(first_shorter ? na : nb);
  const auto longer = words(first_shorter ? nb : na);
  for (std::string_view w : shorter) {
    if (std::find(longer.begin(), longer.end(), w) == longer.end()) return NameMatch::None;
  }
  return NameMatch::Partial;
}

Shortlist shortlist(const Catalogue& catalogue, const Target& target, const gdtf::GdtfLibrary& library,
                    std::size_t limit, const text::Locale& locale) {
  Shortlist out;
  out.target = target;

  // 1. Every entry of the brand.
  std::vector<Candidate> all;
  for (const ShareEntry& e : catalogue.entries) {
    NameMatch brand = NameMatch::None;
    // The best grade over the unit's brand names counts, which relies on None comparing lowest and
    // Exact highest. With no brand names the grade stays None and the entry is passed over.
    for (const std::string& b : target.brands) brand = std::max(brand, name_match(b, e.manufacturer));
    if (brand == NameMatch::None) continue;
    Candidate c;
    c.brand = brand;
    c.model = target.model ? name_match(*target.model, e.fixture) : NameMatch::None;
    // A footprint of 0 never agrees; without that test, a mode of width 0 would earn the points.
    c.footprint_agrees =
        target.footprint != 0 && std::any_of(e.modes.begin(), e.modes.end(), [&](const ShareMode& m) {
          return m.dmxfootprint == target.footprint;
        });
    // Should None, Partial and Exact be 0, 1 and 2, an exact brand (6), a partial model (2), a
    // fitting width (3) and a manufacturer's upload (1) make 12. The upload point is the smallest
    // step, so it mainly separates near equals.
    c.score = 3 * steps(brand) + 2 * steps(c.model) + (c.footprint_agrees ? 3 : 0) +
              (e.uploader.kind == Uploader::Kind::Manufacturer ? 1 : 0);
    c.held = held_in_folder(e, library);
    c.entry = e;
    all.push_back(std::move(c));
  }
  // Counted here because all may be moved from below and the list may be cut; the findings quote
  // this full number.
  out.of_brand = all.size();

  // 2. Narrowed to names and widths, or broadened to the whole brand.
  for (Candidate& c : all) {
    // Either sign is enough: a matching name with another width stays, and so does a matching
    // width under another name.
    if (c.model != NameMatch::None || c.footprint_agrees) out.candidates.push_back(c);
  }
  // When neither name nor width fits, the whole brand is shown instead of nothing. broadened stays
  // false when the brand itself had no entries, which keeps the two findings below apart.
  if (out.candidates.empty() && !all.empty()) {
    out.candidates = std::move(all);
    out.broadened = true;
  }

  // 3-4. Ordered and cut.
  std::stable_sort(out.candidates.begin(), out.candidates.end(), later_first);
  // Cutting after the sort drops the lowest ranked entries.
  if (out.candidates.size() > limit) out.candidates.resize(limit);

  // 5-6. Where to start.
  const bool named = std::any_of(out.candidates.begin(), out.candidates.end(),
                                 [](const Candidate& c) { return c.model != NameMatch::None; });
  // Width alone does not earn a recommendation: some candidate left after the cut must match the
  // model name. The recommendation then goes to the top of the list.
  if (!out.broadened && named) {
    // A reference into the vector, so the flag lands in the returned list. The vector must not be
    // resized while it is in use.
    Candidate& first = out.candidates.front();
    first.recommended = true;
    std::uint64_t siblings = 0;
    const std::string key = same_uuid_key(first.entry.uuid);
    // Blank uuids share the empty key, so without this test unrelated entries would count as
    // siblings.
    if (!key.empty()) {
      // Starts at 1 to leave out the recommended entry itself; entries removed by the cut are not
      // counted.
      for (std::size_t i = 1; i < out.candidates.size(); ++i) {
        if (same_uuid_key(out.candidates[i].entry.uuid) == key) ++siblings;
      }
    }
    out.recommendation = text::Sentence(
        Message("share-shortlist-recommended")
            .arg("fixture", first.entry.fixture)
            .arg("revision", first.entry.revision)
            .arg("date", date_of(first.entry.last_modified))
            .arg("from_manufacturer", first.entry.uploader.kind == Uploader::Kind::Manufacturer)
            .arg("width", first.footprint_agrees)
            .arg("footprint", target.footprint)
            .arg("siblings", siblings),
        locale);
  }

  // 7. What the list does and does not show.
  const std::string brand =
      target.brands.empty() ? hex_id_text(target.manufacturer_id, 16) : target.brands.front();
  // Without a model name the text falls back to the numeric id, as the brand does above.
  const std::string model = target.model ? *target.model : "model " + hex_id_text(target.model_id, 16);
  // At most one of these three findings is given, and a list with a name match gets none of them.
  // The empty case quotes the size of the whole catalogue, the others the number of brand entries.
  if (out.candidates.empty()) {
    out.findings.emplace_back(Severity::Ok,
                              Message("share-shortlist-empty")
                                  .arg("brand", brand)
                                  .arg("model", model)
                                  .arg("footprint", target.footprint)
                                  .arg("revisions", catalogue.entries.size()),
                              locale);
  } else if (out.broadened) {
    out.findings.emplace_back(Severity::Ok,
                              Message("share-shortlist-broadened")
                                  .arg("brand", brand)
                                  .arg("model", model)
                                  .arg("footprint", target.footprint)
                                  .arg("count", out.of_brand),
                              locale);
  } else if (!named) {
    out.findings.emplace_back(Severity::Ok,
                              Message("share-shortlist-name-unmatched")
                                  .arg("brand", brand)
                                  .arg("model", model)
                                  .arg("footprint", target.footprint)
                                  .arg("count", out.candidates.size())
                                  .arg("of_brand", out.of_brand),
                              locale);
  }
  if (!out.candidates.empty()) {
    const Candidate& first = out.candidates.front();
    // Looks at the top candidate alone. Any state of held other than these two adds no finding.
    if (const auto* t = std::get_if<ThisRevision>(&first.held)) {
      out.findings.emplace_back(Severity::Ok,
                                Message("share-shortlist-held")
                                    .arg("file", t->file)
                                    .arg("fixture", first.entry.fixture)
                                    .arg("revision", first.entry.revision),
                                locale);
    } else if (const auto* o = std::get_if<OtherRevision>(&first.held)) {
      out.findings.emplace_back(Severity::Ok,
                                Message("share-shortlist-held-other")
                                    .arg("file", o->file)
                                    .arg("fixture", first.entry.fixture)
                                    .arg("held_revision", o->revision)
                                    .arg("revision", first.entry.revision),
                                locale);
    }
  }
  return out;
}

// The pointer parameter is unnamed and unread; its type picks the overload. The codec is built on
// the first call and lives on as a static, so returning a reference is valid.
const json::Codec& json_codec(const NameMatch*) {
  static const json::Enumeration<NameMatch> e(
      "NameMatch", "How well a catalogue name matches one of the unit's names.",
      {{NameMatch::None, "none", "No match."},
       {NameMatch::Partial, "partial", "Every word of the shorter name is in the longer."},
       {NameMatch::Exact, "exact", "The same name once normalised."}});
  return e;
}

const json::Codec& json_codec(const Candidate*) {
  static const auto record =
      json::Record<Candidate>("Candidate", "One ranked catalogue entry.")
          .field("entry", &Candidate::entry, "A copy of the catalogue entry.")
          .field("brand", &Candidate::brand, "Best match of its manufacturer against the unit's brands.")
          .field("model", &Candidate::model, "Match of its fixture name against the unit's model.")
          .field("footprint_agrees", &Candidate::footprint_agrees,
                 "One of its modes is as wide as the unit's footprint.")
          .field("score", &Candidate::score, "The ranking score.")
          .field("held", &Candidate::held, "Whether the GDTF folder already holds it.")
          .field("recommended", &Candidate::recommended, "This is the candidate to start with.");
  return record;
}

const json::Codec& json_codec(const Shortlist*) {
  // omit_when_none() follows the field it applies to, recommendation, which shortlist() fills only
  // when a name matched.
  static const auto record =
      json::Record<Shortlist>("Shortlist", "The GDTF Share catalogue ranked for one unit.")
          .field("target", &Shortlist::target, "The unit.")
          .field("candidates", &Shortlist::candidates, "The ranked list.")
          .field("of_brand", &Shortlist::of_brand, "How many catalogue entries matched the brand.")
          .field("broadened", &Shortlist::broadened,
                 "No entry matched by model name or width, so the list holds the whole brand.")
          .field("recommendation", &Shortlist::recommendation, "Why and where to start.")
          .omit_when_none()
          .field("findings", &Shortlist::findings, "What the list does and does not show.");
  return record;
}

}  // namespace veltrix::knowledge::share
