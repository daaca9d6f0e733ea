// KeptPatch: a line's spans, reports and claims table, each changed unit taken out and put back.

#include "veltrix/ui/rig/kept_patch.hpp"

#include <algorithm>
#include <bitset>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "veltrix/appmodel/watch/patch.hpp"

namespace veltrix::ui {
namespace {

// The slots the spans claim, ascending, each once; a slot outside 1 to 512 is skipped.
std::vector<int> slots_of(const UnitSpans& spans) {
  std::bitset<512> claimed;
  for (const auto& range : spans)
    for (int slot = std::max<int>(range.first, 1); slot <= std::min<int>(range.last, 512); ++slot)
      claimed.set(static_cast<std::size_t>(slot - 1));
  std::vector<int> slots;
  for (std::size_t at = 0; at < claimed.size(); ++at)
    if (claimed.test(at)) slots.push_back(static_cast<int>(at) + 1);
  return slots;
}

}  // namespace

void KeptPatch::unit_changed(const std::string& uid) {
  if (whole_) return;
  changed_.insert(uid);
  if (changed_.size() > kOneByOneAtMost) all_changed();
}

KeptPatch::Whole KeptPatch::whole(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of) {
  Whole out;
  out.spans.reserve(units.size());
  for (const auto& unit : units) {
    UnitFacts facts = facts_of(unit);
    if (facts.reported) ++out.reported;
    out.spans.push_back(std::move(facts.spans));
  }
  out.claims = AddressStrip::claims(out.spans);
  return out;
}

void KeptPatch::take_in(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of) {
  if (!whole_ && !changed_.empty() && !take_in_changed(units, facts_of)) whole_ = true;
  if (whole_) take_in_whole(units, facts_of);
}

void KeptPatch::take_in_whole(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of) {
  uids_.clear();
  keys_.clear();
  spans_.clear();
  reported_at_.clear();
  key_of_.clear();
  reported_ = 0;
  claims_ = Claims{};
  for (const auto& unit : units) {
    UnitFacts facts = facts_of(unit);
    const int key = appmodel::line_order_key(facts.spans);
    uids_.push_back(unit.uid);
    keys_.push_back(key);
    reported_at_.push_back(facts.reported);
    if (facts.reported) ++reported_;
    key_of_.insert_or_assign(unit.uid, key);
    spans_.push_back(std::move(facts.spans));
  }
  claims_ = AddressStrip::claims(spans_);
  // A UID listed twice (a single line's twice-heard unit) is kept whole: its key names one of the two.
  whole_ = key_of_.size() != uids_.size();
  changed_.clear();
}

std::size_t KeptPatch::place_of(int key, const std::string& uid) const {
  std::size_t low = 0, high = uids_.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (std::tie(keys_[mid], uids_[mid]) < std::tie(key, uid))
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

void KeptPatch::take_out(std::size_t at) {
  const int position = static_cast<int>(at);
  for (int slot : slots_of(spans_[at])) {
    auto& claimants = claims_[static_cast<std::size_t>(slot - 1)];
    const auto found = std::lower_bound(claimants.begin(), claimants.end(), position);
    if (found != claimants.end() && *found == position) claimants.erase(found);
  }
  // The units after it come one place nearer.
  for (auto& claimants : claims_)
    for (auto after = std::upper_bound(claimants.begin(), claimants.end(), position); after != claimants.end(); ++after)
      --*after;
  if (reported_at_[at]) --reported_;
  const auto offset = static_cast<std::ptrdiff_t>(at);
  uids_.erase(uids_.begin() + offset);
  keys_.erase(keys_.begin() + offset);
  spans_.erase(spans_.begin() + offset);
  reported_at_.erase(reported_at_.begin() + offset);
}

void KeptPatch::put_in(std::size_t at, std::string uid, int key, UnitFacts facts) {
  const int position = static_cast<int>(at);
  // The units from its place on go one further.
  for (auto& claimants : claims_)
    for (auto from = std::lower_bound(claimants.begin(), claimants.end(), position); from != claimants.end(); ++from)
      ++*from;
  for (int slot : slots_of(facts.spans)) {
    auto& claimants = claims_[static_cast<std::size_t>(slot - 1)];
    claimants.insert(std::lower_bound(claimants.begin(), claimants.end(), position), position);
  }
  if (facts.reported) ++reported_;
  const auto offset = static_cast<std::ptrdiff_t>(at);
  key_of_.insert_or_assign(uid, key);
  uids_.insert(uids_.begin() + offset, std::move(uid));
  keys_.insert(keys_.begin() + offset, key);
  spans_.insert(spans_.begin() + offset, std::move(facts.spans));
  reported_at_.insert(reported_at_.begin() + offset, facts.reported);
}

// Each changed unit this line holds taken out, then each put back where the
// list now holds it; false where the list does not add up to the kept units
// and those changed, for the whole to be worked out anew.
bool KeptPatch::take_in_changed(const std::vector<appmodel::Fixture>& units, const FactsOf& facts_of) {
  // Where the list holds the changed units: one walk over its UIDs, nothing worked out.
  const std::unordered_set<std::string_view> changed(changed_.begin(), changed_.end());
  std::vector<std::size_t> now;
  for (std::size_t at = 0; at < units.size(); ++at)
    if (changed.contains(units[at].uid)) now.push_back(at);
  std::set<std::string_view> once;
  for (std::size_t at : now)
    if (!once.insert(units[at].uid).second) return false;
  for (const std::string& uid : changed_) {
    const auto key = key_of_.find(uid);
    if (key == key_of_.end()) continue;
    const std::size_t at = place_of(key->second, uid);
    if (at >= uids_.size() || uids_[at] != uid) return false;
    take_out(at);
    key_of_.erase(key);
  }
  if (uids_.size() + now.size() != units.size()) return false;
  // Ascending: each goes to its own place, those before it already in theirs.
  for (std::size_t at : now) {
    UnitFacts facts = facts_of(units[at]);
    const int key = appmodel::line_order_key(facts.spans);
    put_in(at, units[at].uid, key, std::move(facts));
  }
  changed_.clear();
  return true;
}

}  // namespace veltrix::ui
