/*
 * Checks the JSON forms of a mute reply and of an unresolved discovery entry. The mute reply is
 * read from text and from a parsed value with the same table of cases, each naming either the
 * expected reply or the sentence of the refusal. The two types treat an absent UID differently
 * when written: the mute reply keeps the key with null, while the unresolved entry drops it.
 */
#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/discovery.hpp"
#include "veltrix/rdm/mute_reply.hpp"

namespace discovery_json_test {

using veltrix::json::Error;
using veltrix::rdm::MuteReply;
using veltrix::rdm::Uid;
using veltrix::rdm::Unresolved;
using veltrix::rdm::UnresolvedReason;
namespace json = veltrix::json;

// Sets one flag and the binding UID and leaves the rest at their defaults, so a reader that mixed
// up the flags or their positions would be noticed.
MuteReply proxied_with_binding() {
  MuteReply reply;
  reply.proxied = true;
  reply.binding_uid = Uid{0x7FF1, 0x0000000A};
  return reply;
}

TEST(MuteReplyJson, WritesEveryFieldInOrderAndAnAbsentReplyAsNull) {
  EXPECT_EQ(json::write(proxied_with_binding()),
            R"({"managed_proxy":false,"sub_devices":false,"boot_loader":false,"proxied":true,)"
            R"("binding_uid":"7FF1:0000000A"})");
  EXPECT_EQ(json::write(MuteReply{}),
            R"({"managed_proxy":false,"sub_devices":false,"boot_loader":false,"proxied":false,)"
            R"("binding_uid":null})");
  // The null here stands for the whole reply; a reply that exists but has no binding UID is still
  // written as an object, as in the check above.
  EXPECT_EQ(json::write(std::optional<MuteReply>{}), "null");
}

TEST(MuteReplyJson, ReadsObjectsAndFiveElementArraysFromTextAndValues) {
  struct Case {
    const char* text;
    std::optional<MuteReply> reply;  // nothing: refused with `sentence`
    const char* sentence = "";
  };
  // Keys may come in a different order, unknown ones such as serial are skipped, and the UID is
  // read in lower case too. An object may leave out binding_uid but not a flag, whereas an array
  // needs all five elements: with four, the missing UID is an error.
  const Case cases[] = {
      {R"({"proxied":true,"binding_uid":"7ff1:0000000a","sub_devices":false,"boot_loader":false,)"
       R"("managed_proxy":false,"serial":1})",
       proxied_with_binding()},
      {R"({"managed_proxy":false,"sub_devices":false,"boot_loader":false,"proxied":false})",
       MuteReply{}},
      {R"([false,false,false,true,"7FF1:0000000A"])", proxied_with_binding()},
      {R"({"sub_devices":false,"boot_loader":false,"proxied":false})", std::nullopt,
       "missing field `managed_proxy`"},
      {R"({"managed_proxy":false,"sub_devices":false,"boot_loader":false,"proxied":false,)"
       R"("proxied":true})",
       std::nullopt, "duplicate field `proxied`"},
      {R"([false,false,false,true])", std::nullopt,
       "invalid length 4, expected struct MuteReply with 5 elements"},
      {R"("boot")", std::nullopt, "invalid type: string \"boot\", expected struct MuteReply"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto from_text = json::read<MuteReply>(c.text);
    auto parsed = json::parse(c.text);
    ASSERT_TRUE(parsed);
    auto from_value = json::from_value<MuteReply>(*parsed);
    if (c.reply) {
      ASSERT_TRUE(from_text) << from_text.error().message();
      EXPECT_EQ(*from_text, *c.reply);
      ASSERT_TRUE(from_value) << from_value.error().message();
      EXPECT_EQ(*from_value, *c.reply);
    } else {
      ASSERT_FALSE(from_text);
      EXPECT_EQ(from_text.error().sentence(), c.sentence);
      // Parsing has already folded the repeated key into one entry, so only the reader working on
      // the text can report it.
      if (std::string_view(c.sentence).starts_with("duplicate")) continue;  // a value keeps one
      ASSERT_FALSE(from_value);
      EXPECT_EQ(from_value.error().sentence(), c.sentence);
    }
  }
  // There are two layers to test: the outer result says that null was read successfully, the inner
  // optional that it holds no reply.
  auto none = json::read<std::optional<MuteReply>>("null");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST(MuteReplyJson, SchemaCarriesTheDescriptionsAndRequiresTheBindingUidOnlyWhenWritten) {
  const auto written = json::schema_document<MuteReply>(json::SchemaForm::Written);
  const auto read = json::schema_document<MuteReply>(json::SchemaForm::Read);
  // Only the length of the long description is pinned, so an edit to that text has to be matched
  // by a new count here.
  EXPECT_EQ(written.at("description").get<std::string>().size(), 615u);
  EXPECT_EQ(written.at("properties").at("sub_devices").at("description"),
            "Bit 1: the responder has sub-devices (§9).");
  auto required = [](const nlohmann::json& doc) {
    return doc.at("required").get<std::vector<std::string>>();
  };
  EXPECT_EQ(required(written), (std::vector<std::string>{"managed_proxy", "sub_devices",
                                                         "boot_loader", "proxied", "binding_uid"}));
  // Reading does not require binding_uid, in line with the accepted object above that omits it.
  EXPECT_EQ(required(read),
            (std::vector<std::string>{"managed_proxy", "sub_devices", "boot_loader", "proxied"}));
}

TEST(UnresolvedJson, WritesUidReasonAndThroughOnlyWhenPresent) {
  // Without an upper end the through key is left out altogether, so a reader has to take its
  // absence as an entry for the one UID.
  EXPECT_EQ(json::write(Unresolved{Uid{0x7FF1, 1}, std::nullopt, UnresolvedReason::NeverMuted}),
            R"({"uid":"7FF1:00000001","reason":"never_muted"})");
  // When present, through is written after reason, although it comes second when the entry is
  // built.
  EXPECT_EQ(json::write(Unresolved{Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE},
                                   UnresolvedReason::UnresolvedLimit}),
            R"({"uid":"0000:00000000","reason":"unresolved_limit","through":"FFFF:FFFFFFFE"})");
  auto back = json::read<Unresolved>(R"({"uid":"7FF1:00000001","reason":"time_limit"})");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (Unresolved{Uid{0x7FF1, 1}, std::nullopt, UnresolvedReason::TimeLimit}));
}

}  // namespace discovery_json_test
