// What the application reads of the engine's messages: severities by label
// and name, text arguments, and the arguments of a structured error read
// integer first, then floating, then text.

#include "veltrix/client/records/messages.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/client/records/json_reading.hpp"

namespace veltrix::client {
namespace messages_test {

using findings::assess::Severity;
using text::Arg;
using text::Args;

// These tests cover how severities, message arguments and JSON members are turned into typed
// values. A failed reading is kept apart from a value that is merely absent, and most of the cases
// sit on that border. Numbers keep their kind, so a whole number and the same number written with
// a decimal point stay different arguments.
TEST(Messages, SeverityLabelsNamesAndOrder) {
  EXPECT_EQ(label(Severity::Ok), "OK");
  EXPECT_EQ(label(Severity::Warning), "WARNING");
  EXPECT_EQ(label(Severity::Error), "ERROR");
  // Lookup takes the lowercase name, not the uppercase label, and any other spelling tried here
  // gives nothing.
  EXPECT_EQ(severity_named("warning"), Severity::Warning);
  EXPECT_EQ(severity_named("Warning"), std::nullopt);
  EXPECT_EQ(severity_named(""), std::nullopt);
  EXPECT_EQ(findings::assess::worst({Severity::Ok, Severity::Error, Severity::Warning}),
            Severity::Error);
  EXPECT_LT(Severity::Ok, Severity::Warning);
}

TEST(Messages, ArgumentsReadIntegerThenFloatingThenText) {
  struct Case {
    const char* json;
    std::optional<Args> args;  // none: the reading fails
  };
  // The large number is 2 to the 64th, one past the unsigned 64-bit range, so it is read as
  // floating; as a power of two it is held exactly. A quoted 7 stays text. Booleans, nulls, arrays
  // and a top level that is not an object make the whole reading fail.
  const Case cases[] = {
      {R"({"n": 7})", Args{{"n", Arg(7)}}},
      {R"({"n": 2.5})", Args{{"n", Arg(2.5)}}},
      {R"({"n": 3.0})", Args{{"n", Arg(3.0)}}},
      {R"({"n": "7"})", Args{{"n", Arg("7")}}},
      {R"({"n": 18446744073709551616})", Args{{"n", Arg(18446744073709551616.0)}}},
      {R"({"sub_device": 2})", Args{{"sub_device", Arg(2)}}},
      {R"({})", Args{}},
      {R"({"n": true})", std::nullopt},
      {R"({"n": null})", std::nullopt},
      {R"({"n": [1]})", std::nullopt},
      {R"([1, 2])", std::nullopt},
      {R"(not json)", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto read = read_args(c.json);
    // This must stop the test on a mismatch, because the comparison below dereferences the result.
    ASSERT_EQ(static_cast<bool>(read), c.args.has_value()) << (read ? "" : read.error().message());
    if (c.args) {
      EXPECT_EQ(*read, *c.args);
    }
    // Here a failure becomes an empty set of arguments, so callers cannot tell broken JSON from an
    // empty object.
    EXPECT_EQ(read_args_or_none(c.json), c.args.value_or(Args{}));
  }
  EXPECT_NE(*read_args(R"({"n": 3})"), *read_args(R"({"n": 3.0})"));
}

TEST(Messages, TextArguments) {
  text::Sentence s("x", Args{{"label", Arg("Spot 1")}, {"n", Arg(1)}}, "text");
  EXPECT_EQ(text_arg(s, "label"), "Spot 1");
  // A number that is present gives the same answer as a missing argument; it is not turned into
  // text.
  EXPECT_EQ(text_arg(s, "n"), std::nullopt);
  EXPECT_EQ(text_arg(s, "missing"), std::nullopt);
}

TEST(JsonReading, OptionalMembersByTheApplicationsRules) {
  const auto object = nlohmann::json::parse(
      R"({"port": 6454, "big": 70000, "name": "x", "none": null, "half": 2.5})");
  // The result has two layers: the outer one says whether the reading worked, the inner one
  // whether there was a value. Missing and null members succeed with an empty inner value, while
  // the EXPECT_FALSE lines test the outer layer. So 70000 fails for a 16-bit member, whose largest
  // value is 65535.
  EXPECT_EQ(*optional_member<std::uint16_t>(object, "port"), std::optional<std::uint16_t>(6454));
  EXPECT_EQ(*optional_member<std::uint16_t>(object, "missing"), std::nullopt);
  EXPECT_EQ(*optional_member<std::uint16_t>(object, "none"), std::nullopt);
  EXPECT_FALSE(optional_member<std::uint16_t>(object, "big")) << "out of range";
  EXPECT_FALSE(optional_member<std::uint16_t>(object, "half")) << "not whole";
  EXPECT_FALSE(optional_member<std::uint16_t>(object, "name")) << "wrong type";
  EXPECT_EQ(*optional_member<double>(object, "port"), std::optional<double>(6454));
  // An array has no members at all, and this counts as a failure and not as a missing name.
  EXPECT_FALSE(optional_member<std::string>(nlohmann::json::array(), "name"));
}

}  // namespace messages_test
}  // namespace veltrix::client
