/*
 * Provides the JSON codec for PresetPlaybackMode, which appears in JSON as a plain 16-bit number.
 * Three functions drive it: one for the schema, one for writing and one for reading.
 */
#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"

namespace veltrix::rdm::pid::config {

const json::Codec& json_codec(const PresetPlaybackMode*) {
  static const json::Converted<PresetPlaybackMode, std::uint16_t> codec(
      "PresetPlaybackMode",
      [](json::SchemaBuilder& b) {
        // Starts from the schema of the plain number and replaces only its description.
        nlohmann::json s = b.schema_of(json::codec_of<std::uint16_t>());
        s["description"] =
            "Playback mode (Table A-7). `OFF` returns to live DMX512 input, `ALL`\n"
            "plays the recorded scenes in sequence, and anything between is an\n"
            "individual scene number.";
        return s;
      },
      [](const PresetPlaybackMode& m) { return m.value; },
      [](std::uint16_t&& v, PresetPlaybackMode& out) -> std::optional<std::string> {
        // Any 16-bit number is taken as it is; the empty result means there is no error to report.
        out.value = v;
        return std::nullopt;
      });
  return codec;
}

}  // namespace veltrix::rdm::pid::config
