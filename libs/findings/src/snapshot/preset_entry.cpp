// JSON form of a preset scene a unit's settings point at.

#include "veltrix/findings/snapshot/preset_entry.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

const json::Codec& json_codec(const PresetEntry*) {
  using T = PresetEntry;
  static const auto record =
      json::Record<T>("PresetEntry",
                      "One preset scene the report looked at (E1.37-1 §5.3), because a\n"
                      "setting refers to it.")
          .field("scene", &T::scene)
          .field("referenced_by", &T::referenced_by, stored::vec_prose(),
                 "Which settings point at this scene: `playback` (PRESET_PLAYBACK),\n"
                 "`fail` (DMX_FAIL_MODE), `startup` (DMX_STARTUP_MODE).")
          .field("programmed", &T::programmed,
                 "`programmed`, `not programmed`, `factory programmed (read-only)`.")
          .field("programmed_code", &T::programmed_code, "Table A-2 code behind `programmed`.")
          .field("up_fade", &T::up_fade,
                 "Stored timing, tenths of a second; all zero for an empty scene.")
          .field("down_fade", &T::down_fade)
          .field("wait", &T::wait);
  return record;
}

}  // namespace veltrix::findings::snapshot
