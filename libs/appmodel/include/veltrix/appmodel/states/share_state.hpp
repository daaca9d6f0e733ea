#pragma once
// ShareState: the GDTF Share sheet: this opening's identity, the unit it is
// for, the bench's account, catalogue, the unit's shortlist, the search and
// its hits, the running step's progress text, the last download and the last
// failure, and the sign-in form. The typed password lives only here until a
// sign-in succeeds; it is never logged or stored. `placed` remembers that
// some download of this opening put a file in the GDTF folder.

#include <QtCore/QUuid>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/knowledge/share/fetch.hpp"
#include "veltrix/knowledge/share/shortlist.hpp"
#include "veltrix/session/share_records.hpp"

namespace veltrix::appmodel {

struct ShareState {
  QUuid id;
  std::optional<std::string> uid;    // none: a sheet for no unit
  std::optional<std::string> title;  // the unit's list title
  std::optional<knowledge::share::ShareAccount> account;
  std::optional<session::ShareCatalogueSummary> catalogue;
  std::optional<knowledge::share::Shortlist> shortlist;
  std::string search;
  std::optional<std::vector<session::ShareSearchHit>> hits;
  std::optional<std::string> busy;   // the running step's progress text
  std::optional<knowledge::share::Fetched> fetched;
  std::optional<std::string> error;  // the last step's failure
  std::string user;
  std::string password;
  bool keep_unconfirmed = false;
  bool placed = false;  // a download of this opening placed a file
  friend bool operator==(const ShareState&, const ShareState&) = default;
};

}  // namespace veltrix::appmodel
