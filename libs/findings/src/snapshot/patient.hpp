#pragma once
// The patient GET of the parameters a snapshot cannot do without (DEVICE_INFO,
// the sensors): sent with a one-second patience and asked once more when the
// first request got no reply at all; an answer that came late or only at the
// second asking is noted.

#include <string_view>
#include <tuple>
#include <utility>

#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {

// `read(device)` patiently, twice when unanswered; its result as it ends.
template <class F>
auto asked_patiently(const rdm::SubDevice& device, F&& read, std::string_view what,
                     Problems& problems) {
  auto ask = [&] { return device.patiently(read); };
  auto [result, late] = ask();
  bool twice = false;
  if (!result && result.error().kind() == rdm::RdmError::Kind::NoResponse) {
    std::tie(result, late) = ask();
    twice = true;
  }
  if (result) {
    if (late) problems.push(text::Message("problem-answered-late").arg("what", what));
    if (twice) problems.push(text::Message("problem-asked-twice").arg("what", what));
  }
  return std::move(result);
}

}  // namespace veltrix::findings::snapshot
