#pragma once
// KeptPatch: what the universe report draws its strip and counts from, of
// one line's units in line order: each unit's slot spans, whether it has a
// report, and the claims table of the spans, kept as units change rather
// than worked out anew at every refresh: a read changes one unit of a
// crowded line, and working out every unit's patch and the table of a
// thousand units took a good part of each refresh.
//
//   KeptPatch kept;
//   kept.unit_changed(uid);                           // its snapshot or identity changed
//   kept.take_in(units, facts_of);                    // the line's units, in line order
//   strip->set_claims(kept.claims(), on_purpose);
//
// The owner says what changed: everything (`all_changed`: another line, the
// list set anew) or one unit (`unit_changed`, whether on this line or not).
// `take_in` takes each changed unit out and puts it back where its new spans
// sort it (the line's order: first slot, then UID), the claims of the units
// between moved by one; where the list given does not hold them so (a UID
// listed twice, a unit not told of) or many changed at once, it works out
// the whole (`whole`, which is also the reference the kept one stands as).

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/ui/rig/address_strip.hpp"

namespace veltrix::ui {

class KeptPatch {
 public:
  // What the report takes of one unit: its spans, and whether it has a report.
  struct UnitFacts {
    UnitSpans spans;
    bool reported = false;
  };
  using FactsOf = std::function<UnitFacts(const appmodel::Fixture&)>;

  // Everything is worked out anew at the next take_in.
  void all_changed() {
    whole_ = true;
    changed_.clear();
  }
  // One unit's snapshot or identity changed, or it came or went from the readings.
  void unit_changed(const std::string& uid);

  // Brought up to what `units` (the line's units in line order) and their facts are now.
  void take_in(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of);

  // As of the last take_in: each unit's spans, in the units' order, and their claims table.
  const std::vector<UnitSpans>& spans() const { return spans_; }
  const Claims& claims() const { return claims_; }
  // How many of the units have a report.
  std::size_t reported() const { return reported_; }

  // The same worked out from nothing.
  struct Whole {
    std::vector<UnitSpans> spans;
    Claims claims;
    std::size_t reported = 0;
  };
  static Whole whole(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of);

 private:
  // Past this many units changed at once, working out the whole is the cheaper.
  static constexpr std::size_t kOneByOneAtMost = 32;
  void take_in_whole(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of);
  bool take_in_changed(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of);
  // Where a unit of this key and UID stands, or would stand, among the kept ones.
  std::size_t place_of(int key, const std::string& uid) const;
  void take_out(std::size_t at);
  void put_in(std::size_t at, std::string uid, int key, UnitFacts facts);

  std::vector<std::string> uids_;
  std::vector<int> keys_;
  std::vector<UnitSpans> spans_;
  std::vector<bool> reported_at_;
  std::unordered_map<std::string, int> key_of_;
  std::size_t reported_ = 0;
  Claims claims_;
  bool whole_ = true;
  std::set<std::string> changed_;
};

}  // namespace veltrix::ui
