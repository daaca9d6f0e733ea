// The bodies of the status change events, read from the event's text and
// from its buffered value: the same answers on both, document order and a
// repeated key kept on the text road.

#include "veltrix/tasks/poll/status_change.hpp"

#include <gtest/gtest.h>

#include <string>

#include "veltrix/json/json.hpp"
#include "veltrix/tasks/poll/delta.hpp"

namespace veltrix::tasks::poll {

using tasks::poll::Delta;

namespace status_change_test {

const std::string kEntry =
    R"({"severity":"warning","status_type":"warning","cleared":false,"sub_device":0,"id":33,)"
    R"("text":"Hot.","text_source":{"standard":{}},"data1":1,"data2":2})";

// Reads the body from the event's text and from its value; the messages
// must agree except where a key repeats (the value keeps the last).
template <class T>
std::string body_refusal(const std::string& event, bool repeated_key = false) {
  auto from_text = json::read_event_body<T>(event);
  if (from_text) return "<read>";
  EXPECT_FALSE(from_text.error().position().has_value()) << event;
  if (!repeated_key) {
    auto from_value = json::event_body_from_value<T>(*json::parse(event));
    EXPECT_FALSE(from_value) << event;
    if (from_value) return "<value road read it>";
    EXPECT_EQ(from_value.error().sentence(), from_text.error().sentence()) << event;
  }
  return from_text.error().sentence();
}

TEST(StatusChangeBody, ReadFromTextAndBufferedValue) {
  const std::string events[] = {
      R"({"kind":"status_appeared","entry":)" + kEntry + "}",
      R"({"entry":)" + kEntry + R"(,"at_ms":5,"kind":"status_appeared"})",
      R"(["status_appeared",)" + kEntry + "]",
      R"(["status_appeared",["warning","warning",false,0,33,null,null,"Hot.",{"standard":{}},1,2]])",
  };
  for (const std::string& event : events) {
    auto text = json::read_event_body<StatusAppeared>(event);
    ASSERT_TRUE(text) << event << ": " << text.error().message();
    auto value = json::event_body_from_value<StatusAppeared>(*json::parse(event));
    ASSERT_TRUE(value) << event << ": " << value.error().message();
    EXPECT_EQ(*text, *value);
    EXPECT_EQ(text->entry.id, 33);
    EXPECT_EQ(text->entry.text_source, findings::snapshot::StatusTextSource::Standard);
  }
  auto cleared = json::read_event_body<StatusCleared>(R"(["status_cleared",)" + kEntry + "]");
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->entry.text, "Hot.");
}

TEST(StatusChangeBody, RefusedInTheReadersWords) {
  const std::string no_text =
      R"({"severity":"ok","status_type":"none","cleared":false,"sub_device":0,"id":1,"data1":0,"data2":0})";
  const struct {
    std::string event;
    const char* sentence;
    bool repeated_key = false;
  } cases[] = {
      {R"({"kind":"status_appeared"})", "missing field `entry`"},
      {R"({"kind":"status_appeared","entry":null})",
       "invalid type: null, expected struct StatusEntry"},
      {R"({"kind":"status_appeared","entry":)" + no_text + "}", "missing field `text`"},
      {R"({"kind":"status_appeared","entry":)" + kEntry + R"(,"entry":)" + kEntry + "}",
       "duplicate field `entry`", true},
      {R"(["status_appeared"])",
       "invalid length 0, expected struct variant Delta::StatusAppeared with 1 element"},
      {R"(["status_appeared",)" + kEntry + "," + kEntry + "]",
       "invalid length 2, expected 1 element in sequence"},
      {R"(["status_appeared",["ok","x",false,0,1,null,null,"t","unknown",0,0,0]])",
       "invalid length 12, expected 11 elements in sequence"},
      {R"(["status_appeared",["ok","x",false,0,1,null,null,"t",{"unknown":{"a":1}},0,0]])",
       "invalid type: map, expected unit"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(body_refusal<StatusAppeared>(c.event, c.repeated_key), c.sentence) << c.event;
  // A repeated key inside the entry is refused on the text road only.
  const std::string twice = R"(["status_cleared",{"severity":"ok","severity":"ok"}])";
  EXPECT_EQ(body_refusal<StatusCleared>(twice, true), "duplicate field `severity`");
  // Outside an event body, {} is no unit value.
  EXPECT_EQ(json::read<findings::snapshot::StatusEntry>(kEntry).error().sentence(),
            "invalid type: map, expected unit");
  EXPECT_FALSE(json::from_value<findings::snapshot::StatusEntry>(*json::parse(kEntry)));
  EXPECT_TRUE(
      json::from_value<findings::snapshot::StatusEntry>(*json::parse(kEntry), json::ValueMode::Buffered));
}

}  // namespace status_change_test
}  // namespace veltrix::tasks::poll
