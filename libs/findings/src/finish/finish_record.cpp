/*
 * Words refusals and defines the JSON form of the finish record and its two parts. Each json_codec
 * overload is picked by its pointer type, ignores the pointer's value and returns a codec built
 * once. The finish record's codec wraps the declared record and adds a length check after each
 * read, for text as well as for parsed values.
 */
#include "veltrix/findings/finish/finish_record.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/record.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::findings::finish {

// The wording is chosen by `id`; each such message receives the same two arguments, the unit and
// the error's own text.
text::Sentence refusal(std::string_view id, const rdm::Uid& uid, const rdm::RdmError& error,
                       const text::Locale& locale) {
  return text::Sentence(text::Message(id).arg("uid", uid.to_string()).arg("error", error.message()),
                        locale);
}

const json::Codec& json_codec(const Recorded*) {
  static const auto record =
      json::Record<Recorded>("Recorded", "What RECORD_SENSORS reached.")
          .field("root_sensors", &Recorded::root_sensors, "Sensors on the root device recorded.")
          .field("sub_devices", &Recorded::sub_devices,
                 "Modules the all-call recorded on (0 for a fixture without any).");
  return record;
}

const json::Codec& json_codec(const CounterReset*) {
  static const auto record =
      json::Record<CounterReset>(
          "CounterReset",
          "One counter reset: what it read before and what it was set to. `before`\n"
          "is `None` when the fixture would not say.")
          .field("counter", &CounterReset::counter)
          .field("before", &CounterReset::before)
          .field("after", &CounterReset::after);
  return record;
}

namespace {

// A finish record's array form gives all five members: "problems" may be
// left out as a key, but an array of four is too short.
class FinishRecordCodec final : public json::Record<FinishRecord> {
 public:
  // Takes over a fully declared record, so the field list, and with it the count used below, is
  // written only once.
  explicit FinishRecordCodec(json::Record<FinishRecord> declared)
      : json::Record<FinishRecord>(std::move(declared)) {}

  // The length is checked only after the base has read the record, so on failure `value` may
  // already be filled in and should not be used.
  bool read_text(json::TextReader& in, void* value) const override {
    const bool array = in.peek() == '[';
    // This copy keeps the position before the record, because reading moves `in` past it.
    json::TextReader from = in;
    if (!json::Record<FinishRecord>::read_text(in, value)) return false;
    if (!array) return true;
    // Counted again from its start: it read, so it is well formed.
    from.eat();
    // Counts elements without decoding them. An array of four gives n = 4 against five fields and
    // fails with InvalidLength; the object form has returned before this.
    std::size_t n = 0;
    for (bool first = true; from.next_element(first) == 1 && from.skip_value();) ++n;
    return n >= fields().size() || in.fail(json::Error::Kind::InvalidLength, too_short(n));
  }
  // Same rule for a value already parsed, where the array knows its own size and nothing has to be
  // counted again.
  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* value) const override {
    if (!json::Record<FinishRecord>::read_value(in, from, value)) return false;
    return !from.is_array() || from.size() >= fields().size() ||
           in.fail(json::Error::Kind::InvalidLength, too_short(from.size()));
  }

 private:
  // Both readers take their message from here, so they report a short array in the same words.
  std::string too_short(std::size_t n) const {
    return "invalid length " + std::to_string(n) + ", expected " + expected() + " with " +
           std::to_string(fields().size()) + " elements";
  }
};

}  // namespace

const json::Codec& json_codec(const FinishRecord*) {
  // The closing defaulted() belongs to the last field, `problems`; it is why the base alone would
  // accept a shorter array.
  static const FinishRecordCodec record(
      json::Record<FinishRecord>(
          "FinishRecord",
          "What a finished repair did, kept as `<UID>/<stamp>-finish.json` beside\n"
          "the closing report \u2014 the half of a [`FinishReport`] that is not in the\n"
          "report itself. The closing report shows the lamp counters at zero but\n"
          "not what they read before, and nothing in it says it *was* the closing\n"
          "report; this does both. It marks where one repair ends and the next\n"
          "visit begins, which is how the repair sheet finds the report a repair\n"
          "opened with.")
          .field("uid", &FinishRecord::uid)
          .field("finished_at_unix_ms", &FinishRecord::finished_at_unix_ms,
                 "The closing report's `taken_at_unix_ms`.")
          .field("recorded", &FinishRecord::recorded)
          .field("reset", &FinishRecord::reset)
          .field("problems", &FinishRecord::problems,
                 "What finishing could not do \u2014 a counter the fixture would not\n"
                 "reset, a record it refused. Always written, empty included.")
          .defaulted());
  return record;
}

}  // namespace veltrix::findings::finish
