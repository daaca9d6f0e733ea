// JSON forms of a unit's self-tests.

#include "veltrix/findings/snapshot/self_test_info.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

const json::Codec& json_codec(const SelfTestEntry*) {
  using T = SelfTestEntry;
  static const auto record =
      json::Record<T>("SelfTestEntry")
          .field("number", &T::number)
          .field("description", &T::description, stored::one())
          .field("status", &T::status,
                 "Table 10-4 status in words (`passed`, `failed`, `running`, …), from\n"
                 "SELFTEST_ENHANCED on a fixture that has it. A 2010-era fixture can\n"
                 "only say whether *a* test is running, so this stays `None`.")
          .defaulted()
          .field("auto_terminates", &T::auto_terminates,
                 "Whether the test stops by itself, or needs PERFORM_SELFTEST OFF.")
          .defaulted()
          .field("restricts_dmx", &T::restricts_dmx,
                 "Whether DMX512 output is restricted while it runs.")
          .defaulted()
          .field("result_code", &T::result_code,
                 "Manufacturer result code, when the fixture reported one (non-zero).")
          .defaulted()
          .field("result_label", &T::result_label, stored::opt(32),
                 "The fixture's own label for that code, looked up through\n"
                 "ENUM_LABEL on the enumeration SELFTEST_ENHANCED names.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const SelfTestInfo*) {
  using T = SelfTestInfo;
  static const auto record =
      json::Record<T>("SelfTestInfo")
          .field("supported", &T::supported)
          .field("available", &T::available)
          .field("running", &T::running)
          .field("enhanced", &T::enhanced,
                 "Whether the list above came from SELFTEST_ENHANCED (§10.11.8),\n"
                 "which also fills in each entry's status — or from walking\n"
                 "SELF_TEST_DESCRIPTION until the first NACK.")
          .defaulted()
          .field("all_supported", &T::all_supported,
                 "Whether SELF_TEST_ALL (\"run every test\") is offered, from the\n"
                 "enhanced list's 0xFF entry.")
          .defaulted()
          .field("findings", &T::findings,
                 "A failed test, a result code, or a running test that blocks DMX.")
          .defaulted();
  return record;
}

}  // namespace veltrix::findings::snapshot
