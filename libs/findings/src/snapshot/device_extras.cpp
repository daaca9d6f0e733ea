// JSON form of the device extras: the optional facts of a unit beyond
// DEVICE_INFO.

#include "veltrix/findings/snapshot/device_extras.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

// Selected by the pointer's type, with the pointer itself ignored. The chain below is the whole
// mapping between member and key, so a member added to DeviceExtras stays out of the JSON until it
// gets a field() call here.
const json::Codec& json_codec(const DeviceExtras*) {
  using T = DeviceExtras;
  // Fields are declared in three ways, and the choice decides how older reports are read. Some,
  // such as `shipping_lock` and `tags`, have no modifier. Others, such as `product_url` and
  // `presets`, add defaulted(), which lets a report without the key still load.
  // `serial_number_pid` and `serial_number_blank` also have an omit rule, so a unit with an
  // ordinary serial carries no `serial_number_blank` key at all, and its absence reads back as
  // false. A field added later needs at least defaulted(), or reports stored before it have no
  // value to offer.
  static const auto record =
      json::Record<T>("DeviceExtras",
                      "Device facts beyond the core identity: the E1.37-5 general-purpose\n"
                      "messages plus the E1.20 PIDs outside the original milestone set.\n"
                      "\n"
                      "Every field is optional because every one of these PIDs is optional —\n"
                      "an older fixture (the reference MAC Aura included) implements none of\n"
                      "them, and that is not a fault.")
          .field("serial_number", &T::serial_number, stored::opt(231),
                 "The manufacturer's serial — what's printed on the chassis, as\n"
                 "opposed to the RDM UID. From SERIAL_NUMBER (E1.37-5 §4.7), or\n"
                 "where a fixture predates that, the manufacturer PID the PID\n"
                 "library names after it (`serial_number_pid` says which).")
          .defaulted()
          .field("serial_number_pid", &T::serial_number_pid,
                 "The PID the serial was read from, whenever one answered — the\n"
                 "standard's `0x00D3`, or a manufacturer PID such as the MAC Aura's\n"
                 "`0x8700`. `None` with no serial is a unit that offered none;\n"
                 "`None` beside one is a capture from before this field, which only\n"
                 "ever read the standard PID.")
          .defaulted()
          .omit_when_none()
          .field("serial_number_blank", &T::serial_number_blank,
                 "The serial PID answered with nothing printable in it — a MAC Aura\n"
                 "sends fifteen `FF` bytes, erased memory, where no serial was ever\n"
                 "written. Said rather than left blank, because \"no serial\" and\n"
                 "\"did not answer\" send a tech to different places. What came off\n"
                 "the wire is in `non_printable_text` and the parameter dump.")
          .defaulted()
          .omit_when_false()
          .field("product_category", &T::product_category, stored::prose(),
                 "Table A-5 name for DEVICE_INFO's product category. Resolved here\n"
                 "rather than in each UI so the table has one home; it is always\n"
                 "present, and so is excluded from [`DeviceExtras::is_empty`].")
          .field("product_details", &T::product_details, stored::vec_prose(),
                 "Table A-6 technology details, named where the table names them.")
          .field("manufacturer_url", &T::manufacturer_url, stored::opt(7623))
          .defaulted()
          .field("product_url", &T::product_url, stored::opt(7623))
          .defaulted()
          .field("firmware_url", &T::firmware_url, stored::opt(7623))
          .defaulted()
          .field("metadata_url", &T::metadata_url, stored::opt(7623),
                 "Where the fixture's E1.37-5 §5 parameter metadata is published\n"
                 "online (METADATA_JSON_URL). Recorded, not fetched: the bench is\n"
                 "offline as often as not, and the per-PID text is in\n"
                 "[`ParamInfo::metadata_json`] anyway when the fixture serves it.")
          .defaulted()
          .field("shipping_lock", &T::shipping_lock)
          .field("unit_number", &T::unit_number,
                 "Rig-wide unit number stored in the fixture; `None` when unsupported\n"
                 "or left un-set.")
          .field("tags", &T::tags, stored::vec_tag())
          .field("lamp_on_mode", &T::lamp_on_mode)
          .field("power_state", &T::power_state)
          .field("preset_playback", &T::preset_playback)
          .field("pan_invert", &T::pan_invert,
                 "The §10.10 orientation settings, for a moving head. Set ones raise\n"
                 "an informational finding: inverted may well be deliberate.")
          .field("tilt_invert", &T::tilt_invert)
          .field("pan_tilt_swap", &T::pan_tilt_swap)
          .field("lock_state", &T::lock_state,
                 "E1.37-1 lock: `unlocked`, or the engaged state's own description.")
          .field("dmx_fail_mode", &T::dmx_fail_mode,
                 "What the device does when the DMX512 signal is lost, in plain\n"
                 "language — why it is still lit after the console was unplugged.")
          .field("dmx_startup_mode", &T::dmx_startup_mode, "Likewise at power-up with no signal.")
          .field("burn_in_hours", &T::burn_in_hours,
                 "Hours of burn-in left; `Some(0)` when supported but idle.")
          .field("identify_mode", &T::identify_mode,
                 "`quiet` (a panel LED) or `loud` (a strobe) — what pressing\n"
                 "identify will actually do.")
          .field("identifying", &T::identifying,
                 "Whether the fixture is identifying *right now* (§10.11.1) — the\n"
                 "state, not the setting beside it. A unit found already identifying\n"
                 "is a unit whose strobing has an explanation, and without this the\n"
                 "report cannot offer one: it was read as a fault on this bench's\n"
                 "first real fixture, on 2026-09-21. `None` when the unit did not\n"
                 "answer, which is itself notable, the PID being mandatory.")
          .defaulted()
          .field("power_on_self_test", &T::power_on_self_test)
          .field("preset_merge_mode", &T::preset_merge_mode,
                 "How a playing preset combines with live DMX512.")
          .field("preset_info", &T::preset_info,
                 "What the device's presets can do (E1.37-1 §5.2): scene count,\n"
                 "timing ranges, which optional fields it honours. Reference data\n"
                 "for a UI that captures scenes; `None` when unsupported.")
          .defaulted()
          .field("presets", &T::presets,
                 "The scenes something points at — preset playback, the DMX-fail\n"
                 "and start-up modes — each asked whether it holds anything\n"
                 "(PRESET_STATUS, §5.3). One pointed at that is empty raises a\n"
                 "warning: the fixture will show nothing where a look was meant.\n"
                 "Empty when nothing refers to a scene or the PID is unsupported.")
          .defaulted()
          .field("dmx_block_address", &T::dmx_block_address,
                 "How a rack's modules are addressed as a group (E1.37-1 §3.3):\n"
                 "consecutively from a base address, or not as one block at all.")
          .defaulted()
          .field("dimmer", &T::dimmer, "E1.37-1 §4 dimmer settings, for a device that has any.")
          .field("comms", &T::comms,
                 "The fixture's own count of corrupt frames on its input (§10.2.1),\n"
                 "for a device that keeps one. Non-zero raises a finding.")
          .field("comms_nsc", &T::comms_nsc,
                 "The fixture's counters for the DMX512 data stream itself (E1.37-5\n"
                 "§4.9): packets seen, slot counts, packets with errors. Broken\n"
                 "packets raise a finding. Fields the fixture doesn't keep are `None`.")
          .defaulted()
          .field("identify_timeout_s", &T::identify_timeout_s,
                 "Seconds after which identify switches itself off (E1.37-5 §4.1);\n"
                 "`Some(0)` is supported but latching. Non-zero raises a note.")
          .defaulted()
          .field("power_off_ready", &T::power_off_ready,
                 "Whether the device says power can be removed safely (E1.37-5\n"
                 "§4.6), for one that needs a shutdown period.")
          .defaulted()
          .field("controller_flags", &T::controller_flags, stored::opt_vec_prose(),
                 "The Controller Flags the responder accepts (§10.4.5), by name;\n"
                 "`Some(vec![])` means it answered and accepts none. Recorded only —\n"
                 "this controller never sets a flag.")
          .defaulted()
          .field("queued_sensors", &T::queued_sensors,
                 "Sensors the device reports through QUEUED_MESSAGE on its own\n"
                 "(§10.3.6). A non-empty list explains a queue full of SENSOR_VALUE\n"
                 "entries: another controller asked for them.")
          .defaulted()
          .field("discovery", &T::discovery,
                 "What the device said about itself as discovery muted it (§7.6):\n"
                 "boot-loader mode, answered for by a proxy, a managed proxy, has\n"
                 "sub-devices, one port of a multi-port device. `None` when this\n"
                 "controller did not discover the UID (a snapshot by UID alone).\n"
                 "Boot-loader mode is an Error finding; the rest are notes.")
          .defaulted()
          .field("proxied_devices", &T::proxied_devices,
                 "For a managed proxy (§8.4): the UIDs it represents. Those devices\n"
                 "are discovered as themselves and get their own reports.")
          .defaulted()
          .field("findings", &T::findings, "Settings that would present as a hardware fault.");
  // One shared, constant codec serves every caller, so nothing about a single report may be kept
  // in it.
  return record;
}

}  // namespace veltrix::findings::snapshot
