// Hostile descriptions: the public examples with commands swapped for
// self-referring, huge or empty fields, each parsed, checked, laid out,
// decoded from random data and its decoded values written and read back.
// Run under the sanitizers, any read past the end or overflow shows here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/metadata/decoded_json.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"

namespace veltrix::rdm::pid::metadata {
namespace robustness_test {

TEST(MetadataRobustness, MutatedExamplesNeverFault) {
  const std::filesystem::path dir =
      std::filesystem::path(VELTRIX_SHARED_DATA_DIR) / "e1.37-5-examples" / "examples";
  // Missing example data gives a skip, not a failure. A directory that exists but holds no `.json`
  // file fails at the emptiness check below.
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no E1.37-5 examples at " << dir;
  std::vector<nlohmann::json> documents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    documents.push_back(nlohmann::json::parse(text.str()));
  }
  // Must hold before the rounds start, because each round takes a remainder by `documents.size()`.
  ASSERT_FALSE(documents.empty());
  // The last two pieces are bare strings, so a command can become a plain word or an array can
  // gain one among its fields.
  const std::vector<nlohmann::json> pieces = {
      nlohmann::json::parse(R"({"$ref": "#/get_response/0"})"),
      nlohmann::json::parse(R"({"$ref": "#/get_request"})"),
      nlohmann::json::parse(
          R"({"type": "compound", "subtypes": [{"$ref": "#/get_response/0"}, {"type": "string"}]})"),
      nlohmann::json::parse(R"({"type": "list", "itemType": {"$ref": "#/get_response/1"}})"),
      nlohmann::json::parse(
          R"({"type": "list", "itemType": {"type": "compound", "subtypes": []}})"),
      nlohmann::json::parse(
          R"({"type": "bitField", "size": 4000000000, "bits": [{"index": 3999999999}]})"),
      nlohmann::json::parse(
          R"({"type": "bytes", "minLength": 18446744073709551615, "maxLength": 18446744073709551615})"),
      nlohmann::json::parse(R"({"type": "pdEnvelope", "length": 255})"),
      nlohmann::json::parse(
          R"({"type": "uint128", "prefixPower": -2147483648, "prefixBase": -9223372036854775808})"),
      nlohmann::json::parse(
          R"({"type": "int8", "units": 255, "prefixPower": 2147483647, "prefixBase": 0})"),
      "get_request",
      "set_response",
  };
  const char* const keys[] = {"get_request", "get_response", "set_request", "set_response"};
  std::uint32_t seed = 7;  // fixed: the same documents every run
  // The unsigned arithmetic wraps at 32 bits without undefined behavior. The shift drops the low
  // bits, which repeat quickly in such a generator. From seed 7 the first value is 13397077.
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
  for (int round = 0; round < 300; ++round) {
    // A fresh copy each round, so edits do not pile up in `documents`.
    nlohmann::json doc = documents[next() % documents.size()];
    doc["pid"] = 1;
    for (int edit = 0, edits = 1 + next() % 4; edit < edits; ++edit) {
      // For a key the document lacks, `[]` inserts a null member, which the last branch then
      // overwrites.
      auto& command = doc[keys[next() % 4]];
      const auto& piece = pieces[next() % pieces.size()];
      // The emptiness test comes before the remainder by `command.size()`. The coin is drawn only
      // for a non-empty array, so the number of draws depends on the document.
      if (command.is_array() && !command.empty() && next() % 2) {
        command[next() % command.size()] = piece;
      } else if (command.is_array()) {
        command.push_back(piece);
      } else {
        command = piece;
      }
    }
    const std::string text = doc.dump();
    SCOPED_TRACE(text);
    auto d = Description::parse(text);
    // A refused description is a valid outcome as long as its error has a message.
    if (!d) {
      EXPECT_FALSE(d.error().message().empty());
      continue;
    }
    for (const auto& sentence : d->check()) EXPECT_FALSE(sentence.empty());
    for (CommandKey key : kCommandKeys) {
      (void)d->layout(key);
      // Between 0 and 63 random bytes, so empty data is tried as well.
      std::vector<std::uint8_t> data(next() % 64);
      for (auto& b : data) b = static_cast<std::uint8_t>(next());
      auto decoded = d->decode(key, data);
      // Random bytes often do not fit the description, so a refusal here is accepted.
      if (!decoded) continue;
      EXPECT_LE(decoded->left_over, data.size());
      // Only a successful read is required. The fields read back are not compared with the decoded
      // ones.
      auto back = json::read<std::vector<DecodedField>>(json::write(decoded->fields));
      ASSERT_TRUE(back.ok()) << back.error().message();
    }
  }
}

}  // namespace robustness_test
}  // namespace veltrix::rdm::pid::metadata
