#pragma once
// Reading one document on both paths (JSON text, and its parsed value) and
// comparing with what each path should give.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/json/json.hpp"

namespace veltrix::tasks::load::both_paths {

// A document read from text (the message without its position) and from its
// parsed value: the record, or the message of the refusal.
template <class T>
struct Outcome {
  std::optional<T> record;
  std::string message;
};

template <class T>
Outcome<T> from_text(const std::string& text) {
  auto r = json::read<T>(text);
  if (r) return {*r, {}};
  std::string m = r.error().message();
  if (const auto at = m.rfind(" at line "); at != std::string::npos) m.resize(at);
  return {std::nullopt, m};
}

template <class T>
Outcome<T> from_parsed(const std::string& text) {
  auto v = json::parse(text);
  if (!v) return {std::nullopt, "unparsed: " + v.error().message()};
  auto r = json::from_value<T>(*v);
  if (r) return {*r, {}};
  return {std::nullopt, r.error().message()};
}

// One case: a document, what it reads as (a record or a message), and, where
// the parsed value's reading differs (members in name order, last duplicate
// wins, pairs counted whole), what that path gives.
template <class T>
struct Case {
  std::string text;
  std::variant<T, std::string> text_gives;
  std::optional<std::variant<T, std::string>> value_gives{};
};

template <class T>
void expect_gives(const Outcome<T>& got, const std::variant<T, std::string>& want) {
  if (const auto* message = std::get_if<std::string>(&want)) {
    EXPECT_FALSE(got.record);
    EXPECT_EQ(got.message, *message);
  } else {
    ASSERT_TRUE(got.record) << got.message;
    EXPECT_EQ(*got.record, std::get<T>(want));
  }
}

template <class T>
void run(const std::vector<Case<T>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    {
      SCOPED_TRACE("from text");
      expect_gives(from_text<T>(c.text), c.text_gives);
    }
    {
      SCOPED_TRACE("from a parsed value");
      expect_gives(from_parsed<T>(c.text), c.value_gives ? *c.value_gives : c.text_gives);
    }
  }
}

}  // namespace veltrix::tasks::load::both_paths
