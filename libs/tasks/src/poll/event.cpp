/*
 * Renders a delta into a sentence and keeps both in one event, then describes events to the JSON
 * layer. Event::record builds the pair, and the two json_codec overloads give the written form,
 * the LineEvent one flattening an Event behind its uid.
 */
#include "veltrix/tasks/poll/event.hpp"

#include "veltrix/text/read_back_args.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::tasks::poll {

Event Event::record(std::uint64_t at_ms, Delta delta, const text::Locale& locale) {
  // The sentence has to be built before the return statement moves the delta away. Id, args and
  // text then come from this one sentence, so they agree with each other.
  text::Sentence sentence(delta.message(), locale);
  return Event{at_ms, std::move(delta), sentence.id(), sentence.args(), sentence.text()};
}

const json::Codec& json_codec(const Event*) {
  using T = Event;
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const auto record =
      json::Record<T>("Event",
                      "A delta with when it happened and the line it rendered to — the\n"
                      "`{ id, args, text }` shape every core sentence takes, next to the\n"
                      "structured [`Delta`] it describes.")
          .field("at_ms", &T::at_ms)
          .field("delta", &T::delta)
          .field("id", &T::id)
          .defaulted()
          .clean(&text::clean_stored_prose)
          .field("args", &T::args)
          .defaulted()
          .clean(&text::clean_stored_prose)
          .field("text", &T::text)
          .defaulted()
          .clean(&text::clean_stored_prose);
  return record;
}

const json::Codec& json_codec(const LineEvent*) {
  using T = LineEvent;
  static const auto record =
      json::Record<T>("LineEvent",
                      "An [`Event`] on a line of many fixtures: the same `{ at_ms, delta, id,\n"
                      "args, text }` with the unit it happened to in front.")
          .field("uid", &T::uid)
          .flatten(&T::event);
  return record;
}

}  // namespace veltrix::tasks::poll
