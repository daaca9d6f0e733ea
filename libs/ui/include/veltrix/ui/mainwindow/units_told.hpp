#pragma once
// UnitsTold: the units a source's changes named since they were last taken,
// heard from the source's signal for one unit, which it sends ahead of its
// signal for the change as a whole. A whole change that no unit's signal came
// ahead of (a list set anew) names every unit: `all`.
//
//   connect(&readings, &Readings::snapshot_changed, this, [this](const std::string& uid) { told_.named(uid); });
//   connect(&readings, &Readings::snapshots_changed, this, [this] { told_.changed(); });
//   if (told_.all()) walk_everything(); else for (const auto& uid : told_.uids()) look_at(uid);
//   told_.clear();
//
// Connect `named` before `changed`, both on the same thread as the source.

#include <set>
#include <string>

namespace veltrix::ui {

class UnitsTold {
 public:
  void named(const std::string& uid) {
    if (!all_) uids_.insert(uid);
    ahead_ = true;
  }
  void changed() {
    if (!ahead_) {
      all_ = true;
      uids_.clear();
    }
    ahead_ = false;
  }
  bool all() const { return all_; }
  // The units named, while not all.
  const std::set<std::string>& uids() const { return uids_; }
  // Taken: nothing named since.
  void clear() {
    all_ = false;
    uids_.clear();
  }

 private:
  bool all_ = false;
  bool ahead_ = false;
  std::set<std::string> uids_;
};

}  // namespace veltrix::ui
