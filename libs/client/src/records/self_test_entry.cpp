/*
 * Collects the remarks on a self-test in a fixed order, leaving out what is not set.
 */
#include "veltrix/client/records/self_test_entry.hpp"

#include "records/plain_numbers.hpp"

namespace veltrix::client {

std::vector<std::string> notes(const findings::snapshot::SelfTestEntry& entry) {
  std::vector<std::string> out;
  if (entry.status) out.push_back(entry.status->text());
  if (entry.result_label) out.push_back(*entry.result_label);
  else if (entry.result_code) out.push_back("result code " + decimal(*entry.result_code));
  if (entry.restricts_dmx.value_or(false)) out.emplace_back("restricts DMX while running");
  // An unset auto_terminates adds no note; only a known false says that the test must be stopped.
  if (entry.auto_terminates.has_value() && !*entry.auto_terminates) out.emplace_back("must be stopped");
  return out;
}

}  // namespace veltrix::client
