/*
 * Maps 16-bit RDM parameter IDs to their standard names and to the standard that defines each one.
 * A single switch in named() holds all the data; name() is a shortcut over it that drops the
 * standard, and standard_name() turns the standard into printable text. Nothing is built at
 * start-up and no state is kept, so the lookups can run in any order and from any thread. Unknown
 * IDs are an ordinary result, reported as an empty optional and not as an error.
 */
#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::rdm::pid {

// Looks the ID up by exact value; there is no matching by range. The cases run in ascending order,
// which makes gaps easy to see: 0x0011 is followed by 0x0015, so 0x0012 yields nullopt. A
// duplicate ID would not compile, because case labels must be unique. The names are string
// literals and so live as long as the program, which matters to callers that keep a view of one.
std::optional<Named> named(std::uint16_t pid) {
  switch (pid) {
    case 0x0001:
      return Named{"DISC_UNIQUE_BRANCH", Standard::E1_20};
    case 0x0002:
      return Named{"DISC_MUTE", Standard::E1_20};
    case 0x0003:
      return Named{"DISC_UN_MUTE", Standard::E1_20};
    case 0x0010:
      return Named{"PROXIED_DEVICES", Standard::E1_20};
    case 0x0011:
      return Named{"PROXIED_DEVICE_COUNT", Standard::E1_20};
    // CommsStatus decodes the payload of this parameter, three 16-bit counters.
    case 0x0015:
      return Named{"COMMS_STATUS", Standard::E1_20};
    // The standard has to be given entry by entry, since it can't be worked out from the numeric
    // block: 0x0015 belongs to E1.20, while its neighbours 0x0016 and 0x0017 belong to E1.37-5.
    case 0x0016:
      return Named{"TEST_DATA", Standard::E1_37_5};
    case 0x0017:
      return Named{"COMMS_STATUS_NSC", Standard::E1_37_5};
    case 0x0020:
      return Named{"QUEUED_MESSAGE", Standard::E1_20};
    case 0x0030:
      return Named{"STATUS_MESSAGES", Standard::E1_20};
    case 0x0031:
      return Named{"STATUS_ID_DESCRIPTION", Standard::E1_20};
    case 0x0032:
      return Named{"CLEAR_STATUS_ID", Standard::E1_20};
    case 0x0033:
      return Named{"SUB_DEVICE_STATUS_REPORT_THRESHOLD", Standard::E1_20};
    case 0x0034:
      return Named{"QUEUED_MESSAGE_SENSOR_SUBSCRIBE", Standard::E1_20};
    // The payload is a list of IDs, read by decode_supported_parameters(); each ID in that list
    // can be passed back to named(), which answers nullopt for those it doesn't list.
    case 0x0050:
      return Named{"SUPPORTED_PARAMETERS", Standard::E1_20};
    case 0x0051:
      return Named{"PARAMETER_DESCRIPTION", Standard::E1_20};
    case 0x0052:
      return Named{"METADATA_PARAMETER_VERSION", Standard::E1_37_5};
    case 0x0053:
      return Named{"METADATA_JSON", Standard::E1_37_5};
    case 0x0054:
      return Named{"METADATA_JSON_URL", Standard::E1_37_5};
    case 0x0055:
      return Named{"SUPPORTED_PARAMETERS_ENHANCED", Standard::E1_20};
    case 0x0056:
      return Named{"CONTROLLER_FLAG_SUPPORT", Standard::E1_20};
    case 0x0057:
      return Named{"NACK_DESCRIPTION", Standard::E1_20};
    case 0x0058:
      return Named{"PACKED_PID_SUB", Standard::E1_20};
    case 0x0059:
      return Named{"PACKED_PID_INDEX", Standard::E1_20};
    case 0x005A:
      return Named{"ENUM_LABEL", Standard::E1_20};
    // DeviceInfo decodes the response to this one, a fixed 19-byte record.
    case 0x0060:
      return Named{"DEVICE_INFO", Standard::E1_20};
    case 0x0070:
      return Named{"PRODUCT_DETAIL_ID_LIST", Standard::E1_20};
    case 0x0080:
      return Named{"DEVICE_MODEL_DESCRIPTION", Standard::E1_20};
    case 0x0081:
      return Named{"MANUFACTURER_LABEL", Standard::E1_20};
    case 0x0082:
      return Named{"DEVICE_LABEL", Standard::E1_20};
    case 0x0090:
      return Named{"FACTORY_DEFAULTS", Standard::E1_20};
    case 0x00A0:
      return Named{"LANGUAGE_CAPABILITIES", Standard::E1_20};
    case 0x00B0:
      return Named{"LANGUAGE", Standard::E1_20};
    case 0x00C0:
      return Named{"SOFTWARE_VERSION_LABEL", Standard::E1_20};
    case 0x00C1:
      return Named{"BOOT_SOFTWARE_VERSION_ID", Standard::E1_20};
    case 0x00C2:
      return Named{"BOOT_SOFTWARE_VERSION_LABEL", Standard::E1_20};
    // A run of E1.37-5 entries set between E1.20 blocks; 0x00E2 below is another such entry, right
    // after two from E1.20.
    case 0x00D0:
      return Named{"MANUFACTURER_URL", Standard::E1_37_5};
    case 0x00D1:
      return Named{"PRODUCT_URL", Standard::E1_37_5};
    case 0x00D2:
      return Named{"FIRMWARE_URL", Standard::E1_37_5};
    case 0x00D3:
      return Named{"SERIAL_NUMBER", Standard::E1_37_5};
    case 0x00D4:
      return Named{"DEVICE_INFO_OFFSTAGE", Standard::E1_37_5};
    case 0x00E0:
      return Named{"DMX_PERSONALITY", Standard::E1_20};
    case 0x00E1:
      return Named{"DMX_PERSONALITY_DESCRIPTION", Standard::E1_20};
    case 0x00E2:
      return Named{"DMX_PERSONALITY_ID", Standard::E1_37_5};
    case 0x00F0:
      return Named{"DMX_START_ADDRESS", Standard::E1_20};
    case 0x0120:
      return Named{"SLOT_INFO", Standard::E1_20};
    case 0x0121:
      return Named{"SLOT_DESCRIPTION", Standard::E1_20};
    case 0x0122:
      return Named{"DEFAULT_SLOT_VALUE", Standard::E1_20};
    case 0x0140:
      return Named{"DMX_BLOCK_ADDRESS", Standard::E1_37_1};
    case 0x0141:
      return Named{"DMX_FAIL_MODE", Standard::E1_37_1};
    case 0x0142:
      return Named{"DMX_STARTUP_MODE", Standard::E1_37_1};
    case 0x0200:
      return Named{"SENSOR_DEFINITION", Standard::E1_20};
    case 0x0201:
      return Named{"SENSOR_VALUE", Standard::E1_20};
    case 0x0202:
      return Named{"RECORD_SENSORS", Standard::E1_20};
    case 0x0210:
      return Named{"SENSOR_TYPE_CUSTOM", Standard::E1_37_5};
    case 0x0211:
      return Named{"SENSOR_UNIT_CUSTOM", Standard::E1_37_5};
    case 0x0340:
      return Named{"DIMMER_INFO", Standard::E1_37_1};
    case 0x0341:
      return Named{"MINIMUM_LEVEL", Standard::E1_37_1};
    case 0x0342:
      return Named{"MAXIMUM_LEVEL", Standard::E1_37_1};
    // From here to 0x0348 a setting is followed directly by its description parameter, so 0x0343
    // CURVE pairs with 0x0344 CURVE_DESCRIPTION. The code does not depend on this pairing.
    case 0x0343:
      return Named{"CURVE", Standard::E1_37_1};
    case 0x0344:
      return Named{"CURVE_DESCRIPTION", Standard::E1_37_1};
    case 0x0345:
      return Named{"OUTPUT_RESPONSE_TIME", Standard::E1_37_1};
    case 0x0346:
      return Named{"OUTPUT_RESPONSE_TIME_DESCRIPTION", Standard::E1_37_1};
    case 0x0347:
      return Named{"MODULATION_FREQUENCY", Standard::E1_37_1};
    case 0x0348:
      return Named{"MODULATION_FREQUENCY_DESCRIPTION", Standard::E1_37_1};
    // The running counters. 0x0400, 0x0401, 0x0402 and 0x0405 are also written out in pid_of() for
    // the Counter enumeration, so the two places must agree. 0x0403 and 0x0404 sit between them
    // but are lamp settings, not counters, so the counter IDs can't be treated as one contiguous
    // range.
    case 0x0400:
      return Named{"DEVICE_HOURS", Standard::E1_20};
    case 0x0401:
      return Named{"LAMP_HOURS", Standard::E1_20};
    case 0x0402:
      return Named{"LAMP_STRIKES", Standard::E1_20};
    case 0x0403:
      return Named{"LAMP_STATE", Standard::E1_20};
    case 0x0404:
      return Named{"LAMP_ON_MODE", Standard::E1_20};
    case 0x0405:
      return Named{"DEVICE_POWER_CYCLES", Standard::E1_20};
    case 0x0440:
      return Named{"BURN_IN", Standard::E1_37_1};
    case 0x0500:
      return Named{"DISPLAY_INVERT", Standard::E1_20};
    case 0x0501:
      return Named{"DISPLAY_LEVEL", Standard::E1_20};
    case 0x0600:
      return Named{"PAN_INVERT", Standard::E1_20};
    case 0x0601:
      return Named{"TILT_INVERT", Standard::E1_20};
    case 0x0602:
      return Named{"PAN_TILT_SWAP", Standard::E1_20};
    case 0x0603:
      return Named{"REAL_TIME_CLOCK", Standard::E1_20};
    case 0x0640:
      return Named{"LOCK_PIN", Standard::E1_37_1};
    case 0x0641:
      return Named{"LOCK_STATE", Standard::E1_37_1};
    case 0x0642:
      return Named{"LOCK_STATE_DESCRIPTION", Standard::E1_37_1};
    case 0x0650:
      return Named{"SHIPPING_LOCK", Standard::E1_37_5};
    case 0x0651:
      return Named{"LIST_TAGS", Standard::E1_37_5};
    case 0x0652:
      return Named{"ADD_TAG", Standard::E1_37_5};
    case 0x0653:
      return Named{"REMOVE_TAG", Standard::E1_37_5};
    case 0x0654:
      return Named{"CHECK_TAG", Standard::E1_37_5};
    case 0x0655:
      return Named{"CLEAR_TAGS", Standard::E1_37_5};
    case 0x0656:
      return Named{"DEVICE_UNIT_NUMBER", Standard::E1_37_5};
    // E1.37-7 fills the whole block from 0x0900 to 0x090F without a gap, and none of its entries
    // lie outside that block.
    case 0x0900:
      return Named{"ENDPOINT_LIST", Standard::E1_37_7};
    case 0x0901:
      return Named{"ENDPOINT_LIST_CHANGE", Standard::E1_37_7};
    case 0x0902:
      return Named{"IDENTIFY_ENDPOINT", Standard::E1_37_7};
    case 0x0903:
      return Named{"ENDPOINT_TO_UNIVERSE", Standard::E1_37_7};
    case 0x0904:
      return Named{"ENDPOINT_MODE", Standard::E1_37_7};
    case 0x0905:
      return Named{"ENDPOINT_LABEL", Standard::E1_37_7};
    case 0x0906:
      return Named{"RDM_TRAFFIC_ENABLE", Standard::E1_37_7};
    case 0x0907:
      return Named{"DISCOVERY_STATE", Standard::E1_37_7};
    case 0x0908:
      return Named{"BACKGROUND_DISCOVERY", Standard::E1_37_7};
    case 0x0909:
      return Named{"ENDPOINT_TIMING", Standard::E1_37_7};
    case 0x090A:
      return Named{"ENDPOINT_TIMING_DESCRIPTION", Standard::E1_37_7};
    case 0x090B:
      return Named{"ENDPOINT_RESPONDERS", Standard::E1_37_7};
    case 0x090C:
      return Named{"ENDPOINT_RESPONDER_LIST_CHANGE", Standard::E1_37_7};
    case 0x090D:
      return Named{"BINDING_CONTROL_FIELDS", Standard::E1_37_7};
    case 0x090E:
      return Named{"BACKGROUND_QUEUED_STATUS_POLICY", Standard::E1_37_7};
    case 0x090F:
      return Named{"BACKGROUND_QUEUED_STATUS_POLICY_DESCRIPTION", Standard::E1_37_7};
    case 0x1000:
      return Named{"IDENTIFY_DEVICE", Standard::E1_20};
    case 0x1001:
      return Named{"RESET_DEVICE", Standard::E1_20};
    case 0x1010:
      return Named{"POWER_STATE", Standard::E1_20};
    // The spelling differs between neighbours, SELFTEST here and SELF_TEST in the next entry. Code
    // that compares names must use the exact strings and not derive one from another.
    case 0x1020:
      return Named{"PERFORM_SELFTEST", Standard::E1_20};
    case 0x1021:
      return Named{"SELF_TEST_DESCRIPTION", Standard::E1_20};
    case 0x1022:
      return Named{"SELFTEST_ENHANCED", Standard::E1_20};
    case 0x1030:
      return Named{"CAPTURE_PRESET", Standard::E1_20};
    case 0x1031:
      return Named{"PRESET_PLAYBACK", Standard::E1_20};
    case 0x1040:
      return Named{"IDENTIFY_MODE", Standard::E1_37_1};
    case 0x1041:
      return Named{"PRESET_INFO", Standard::E1_37_1};
    case 0x1042:
      return Named{"PRESET_STATUS", Standard::E1_37_1};
    case 0x1043:
      return Named{"PRESET_MERGEMODE", Standard::E1_37_1};
    case 0x1044:
      return Named{"POWER_ON_SELF_TEST", Standard::E1_37_1};
    case 0x1050:
      return Named{"IDENTIFY_TIMEOUT", Standard::E1_37_5};
    case 0x1051:
      return Named{"POWER_OFF_READY", Standard::E1_37_5};
    // Covers unassigned IDs as well as the manufacturer-specific ones, whose meaning depends on
    // the device maker and so can't be settled from the number alone.
    default:
      return std::nullopt;
  }
}

// Gives the bare name, or nullopt for exactly the IDs that named() doesn't know. For example,
// 0x0060 gives DEVICE_INFO and 0x0061 gives nullopt.
std::optional<std::string_view> name(std::uint16_t pid) {
  // The Named found here is a local that ends with the statement, so the returned view must point
  // at the literal itself. Named therefore has to refer to its text and not own a copy of it.
  if (const auto n = named(pid)) return n->name;
  return std::nullopt;
}

// Spells the enumerator the way the standard is cited, with a dot and a hyphen in place of the
// underscores: E1_37_1 becomes E1.37-1. The switch has no default, so a compiler with switch
// warnings on points here when a new Standard is added.
std::string_view standard_name(Standard standard) {
  switch (standard) {
    case Standard::E1_20:
      return "E1.20";
    case Standard::E1_37_1:
      return "E1.37-1";
    case Standard::E1_37_5:
      return "E1.37-5";
    case Standard::E1_37_7:
      return "E1.37-7";
  }
  // Reached only by a value outside the enumerators, for instance one made by a cast; the result
  // is then an empty view.
  return {};
}

}  // namespace veltrix::rdm::pid
