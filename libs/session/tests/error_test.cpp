/*
 * Checks how errors from the widget, RDM and output layers become the session's `Error`, which
 * takes one of two forms. A widget error carries an id, JSON arguments and a rendered text, while
 * a failed one carries a sentence and no id. The tests build lower-level errors by hand, some
 * wrapped in several layers, pass them through `to_error` and read the result back. The last test
 * covers `parse_uid`, which throws the same `Error` type when its text cannot be read.
 */
#include "veltrix/session/error.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "veltrix/rdm/discovery_error.hpp"

namespace veltrix::session {
namespace error_test {

using enttec::widget::EnttecError;
using namespace std::chrono_literals;

TEST(WidgetMessage, EachWidgetErrorHasItsIdAndArguments) {
  // `text_starts` is compared as a prefix, so the rest of a sentence can be reworded without
  // touching the table; id and arguments must match exactly.
  struct Case {
    EnttecError error;
    std::string id;
    std::string args_json;
    std::string text_starts;
  };
  // Firmware errors share one id, and their arguments hold just the version: the build name shows
  // up in the text alone. BadReply and PayloadTooLong have no id of their own and fall under
  // `widget-other`, with their own message as `detail`.
  const std::vector<Case> cases = {
      {EnttecError::PortBusy{"/dev/ttyUSB0"}, "widget-port-busy", R"({"port":"/dev/ttyUSB0"})",
       "/dev/ttyUSB0 is in use by another program."},
      {EnttecError::PortMissing{"/dev/ttyUSB0"}, "widget-port-missing", R"({"port":"/dev/ttyUSB0"})",
       "/dev/ttyUSB0 is not there anymore."},
      {EnttecError::PortDenied{"/dev/ttyUSB0"}, "widget-port-denied", R"({"port":"/dev/ttyUSB0"})",
       "This account is not allowed to open /dev/ttyUSB0."},
      {EnttecError::PortGone{}, "widget-gone", "{}", "The widget was disconnected"},
      {EnttecError::Timeout{3, 500ms}, "widget-silent", R"({"label":3,"ms":500})",
       "The port opened, but nothing on it answered as a DMX USB Pro within 500 ms."},
      {EnttecError::NotRdmFirmware{1, 4, "DMX-only"}, "widget-firmware", R"({"major":1,"minor":4})",
       "This widget runs firmware 1.4, the DMX-only build, which can send DMX but cannot do RDM."},
      {EnttecError::NotRdmFirmware{3, 0, "RDM sniffer"}, "widget-firmware", R"({"major":3,"minor":0})",
       "This widget runs firmware 3.0, the RDM sniffer build"},
      {EnttecError::NotRdmFirmware{7, 1, "unrecognized"}, "widget-firmware", R"({"major":7,"minor":1})",
       "This widget runs firmware 7.1, which is not a build Veltrix knows."},
      {EnttecError::BadReply{10}, "widget-other",
       R"({"detail":"widget sent a malformed reply to label 10"})",
       "The widget could not be used: widget sent a malformed reply to label 10"},
      {EnttecError::PayloadTooLong{601}, "widget-other", R"({"detail":"payload is 601 bytes, maximum is 600"})",
       "The widget could not be used: payload is 601 bytes"},
  };
  for (const auto& c : cases) {
    const Error e = to_error(c.error);
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(e.is_widget());
    EXPECT_EQ(e.id(), c.id);
    EXPECT_EQ(e.args_json(), c.args_json);
    EXPECT_EQ(e.text().rfind(c.text_starts, 0), 0u) << e.text();
  }
}

TEST(ToError, OnlyAWidgetGoneInsideAnExchangeIsStructured) {
  const auto gone = rdm::TransportError::wrap(EnttecError(EnttecError::PortGone{}));
  // The same wrapped failure arrives by two routes, straight from the transport and nested inside
  // a discovery error. Both must be unwrapped to the widget error.
  for (const auto& error : {rdm::RdmError::transport(gone), rdm::RdmError::discovery(rdm::DiscoveryError(gone))}) {
    const Error e = to_error(error);
    EXPECT_TRUE(e.is_widget());
    EXPECT_EQ(e.id(), "widget-gone");
    EXPECT_EQ(e.args_json(), "{}");
    EXPECT_EQ(e.text().rfind("The widget was disconnected", 0), 0u);
  }
  // Any other widget failure on an open line is a sentence.
  const Error bad = to_error(rdm::RdmError::transport(
      rdm::TransportError::wrap(EnttecError(EnttecError::BadReply{7}))));
  EXPECT_EQ(bad.kind(), Error::Kind::Failed);
  EXPECT_EQ(bad.message(), "transport: widget sent a malformed reply to label 7");
  EXPECT_TRUE(bad.id().empty());

  // An RDM error with no widget error inside becomes a plain sentence, and `what()` gives that
  // same sentence.
  const Error silent = to_error(rdm::RdmError::no_response(rdm::Uid{0x7FF0, 2}, 0x0060));
  EXPECT_EQ(silent.kind(), Error::Kind::Failed);
  EXPECT_EQ(silent.message(), silent.what());
}

TEST(ToError, OutputErrorsPassTheirControllerErrorOn) {
  const auto gone = rdm::TransportError::wrap(EnttecError(EnttecError::PortGone{}));
  // Three layers deep here: output, RDM, transport. The id still comes from the innermost widget
  // error.
  EXPECT_EQ(to_error(tasks::output::OutputError::rdm(rdm::RdmError::transport(gone))).id(), "widget-gone");
  const Error only = to_error(tasks::output::OutputError::rdm_only());
  EXPECT_EQ(only.kind(), Error::Kind::Failed);
  EXPECT_EQ(only.message(), "this connection cannot send DMX, only RDM");
}

TEST(ParseUid, ABadTextIsTheParsersSentence) {
  EXPECT_EQ(parse_uid("7ff0:0000000a"), (rdm::Uid{0x7FF0, 0x0A}));
  try {
    (void)parse_uid("bogus");
    // Reached only if nothing was thrown; without it a parser that accepted the text would pass
    // the test unnoticed.
    FAIL() << "parsed";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::Failed);
    // Compared with the parser's own message rather than a copy of it, so rewording the parser
    // does not break this test.
    EXPECT_EQ(e.message(), rdm::Uid::parse("bogus").error().message());
  }
}

}  // namespace error_test
}  // namespace veltrix::session
