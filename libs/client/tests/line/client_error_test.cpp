// Every failure a line client meets becomes one ClientError: the engine's
// two kinds, a document that did not read, memory that ran out, and
// anything else.

#include "veltrix/client/line/client_error.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "veltrix/json/json.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::client {
namespace client_error_test {

using text::Message;

// The conversion has to happen inside the handler, while the exception is still the current one.
// If nothing is thrown, the failure is recorded and an empty error returned, so the caller's
// checks can go on.
ClientError converted(const std::function<void()>& failing) {
  try {
    failing();
  } catch (...) {
    return ClientError::from_current_exception();
  }
  ADD_FAILURE() << "nothing was thrown";
  return ClientError("");
}

TEST(ClientError, ConvertsEveryFailure) {
  struct Case {
    const char* name;
    std::function<void()> failing;
    std::string message;
    std::optional<Message> core;
    bool widget;
  };
  // The throwing lambdas below capture these two by reference, so they must live as long as the
  // table.
  const Message gone("widget-gone");
  const Message busy = Message("widget-port-busy").arg("port", "/dev/ttyUSB0");
  // The widget rows take their expected text from the engine's own error, so a change in its
  // wording does not break them. The second row carries a widget id as plain text: with no
  // structured message behind it, it must not count as a widget error.
  const std::vector<Case> cases = {
      {"Failed keeps its sentence and has no core",
       [] { throw session::Error::failed("no monitoring session"); }, "no monitoring session",
       std::nullopt, false},
      {"Failed is never a widget error, whatever it says",
       [] { throw session::Error::failed("widget-gone"); }, "widget-gone", std::nullopt, false},
      {"Widget: the English text and the message behind it",
       [&] { throw session::Error::widget(gone); }, session::Error::widget(gone).text(), gone,
       true},
      {"Widget arguments keep their names and kinds", [&] { throw session::Error::widget(busy); },
       session::Error::widget(busy).text(), busy, true},
      {"a ClientError passes unchanged",
       [] { throw ClientError("no snapshot taken for 7FF0:00000002"); },
       "no snapshot taken for 7FF0:00000002", std::nullopt, false},
      {"any other exception: its own text", [] { throw std::runtime_error("disk full"); },
       "disk full", std::nullopt, false},
      {"memory that ran out: a sentence naming it, not the library's \"std::bad_alloc\"",
       [] { throw std::bad_alloc(); }, kOutOfMemoryText, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientError e = converted(c.failing);
    EXPECT_EQ(e.message(), c.message);
    EXPECT_EQ(e.core(), c.core);
    EXPECT_EQ(e.is_widget(), c.widget);
    // The standard exception text must match the message, for code that catches by the base class.
    EXPECT_STREQ(e.what(), c.message.c_str());
  }
}

TEST(ClientError, ADocumentThatDoesNotReadNamesWhereAndWhy) {
  // 300 does not fit an 8-bit element, whose largest value is 255, so the read fails on
  // well-formed JSON.
  auto read = json::read<std::vector<std::uint8_t>>("[1, 300]");
  ASSERT_FALSE(read);
  ClientError e = ClientError::from(read.error());
  EXPECT_EQ(e.message(), read.error().message());
  EXPECT_NE(e.message().find("line 1"), std::string::npos) << e.message();
  // A read error has no structured message, so it is told apart by its text alone.
  EXPECT_FALSE(e.core());
}

TEST(ClientError, AStructuredCoreIsAWidgetErrorOnlyByItsIdPrefix) {
  // The text "x" is the same each time, so the id alone decides. An empty id is accepted and is
  // not a widget error.
  EXPECT_TRUE(ClientError("x", Message("widget-silent")).is_widget());
  EXPECT_FALSE(ClientError("x", Message("pid-library-stale")).is_widget());
  EXPECT_FALSE(ClientError("x", Message("")).is_widget());
}

}  // namespace client_error_test
}  // namespace veltrix::client
