// JSON forms of the help records.
#include "veltrix/help/feature_state.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/topic_info.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::help {

// The pointer is unnamed and unread: its type alone picks the overload, so a null pointer of the
// right type will do. The codec is a function-local static, built on the first call, which keeps
// the returned reference valid after the call.
const json::Codec& json_codec(const FeatureState*) {
  static const auto record =
      json::Record<FeatureState>("FeatureState",
                                 "The state of a bench feature named by help pages.")
          .field("available", &FeatureState::available, "Whether the feature can be used.")
          .field("reason", &FeatureState::reason, "Why it cannot, when it cannot.")
          .omit_when_none();
  return record;
}

// Same pattern as the overload above, with the availability pair repeated here so that a topic
// list can show why a page does not apply.
const json::Codec& json_codec(const TopicInfo*) {
  static const auto record =
      json::Record<TopicInfo>("TopicInfo", "One topic of the help list.")
          .field("id", &TopicInfo::id, "The page id.")
          .field("title", &TopicInfo::title, "The page title.")
          .field("available", &TopicInfo::available, "Whether the page applies to this machine.")
          .field("reason", &TopicInfo::reason, "Why it does not, when it does not.")
          .omit_when_none();
  return record;
}

namespace search {

// The record is named HelpHit, not Hit. Heading, anchor and reason each need their own
// omit_when_none, as it follows the field it applies to. When rank points a hit at the whole page
// it leaves heading and anchor unset.
const json::Codec& json_codec(const Hit*) {
  static const auto record =
      json::Record<Hit>("HelpHit", "One help search result.")
          .field("id", &Hit::id, "The page id.")
          .field("title", &Hit::title, "The page title.")
          .field("heading", &Hit::heading, "The heading the hit points at; absent for the page.")
          .omit_when_none()
          .field("anchor", &Hit::anchor, "That heading's anchor; absent for the page.")
          .omit_when_none()
          .field("snippet", &Hit::snippet, "Text around the first matching word.")
          .field("available", &Hit::available, "Whether the page applies to this machine.")
          .field("reason", &Hit::reason, "Why it does not, when it does not.")
          .omit_when_none();
  return record;
}

}  // namespace search
}  // namespace veltrix::help
