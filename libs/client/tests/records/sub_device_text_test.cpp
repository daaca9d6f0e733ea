// A sub-device's heading and a non-printable text's identity and label.
#include <gtest/gtest.h>

#include "veltrix/client/records/non_printable_text.hpp"
#include "veltrix/client/records/sub_device_report.hpp"

namespace veltrix::client {
namespace sub_device_text_test {

// An absent value and an empty one differ for the label but not for the model description: an
// empty label still gives a pair of quotation marks, while an empty description adds neither text
// nor the dot. Spaces inside either value are kept as they came.
TEST(SubDeviceHeading, QuotedLabelAndModelDescription) {
  struct Case {
    std::optional<std::string> label, model;
    std::string heading;
  };
  const Case cases[] = {
      {"Dock 3", "Dimmer module", "\u201CDock 3\u201D \u00B7 Dimmer module"},
      {"Dock 3", std::nullopt, "\u201CDock 3\u201D"},
      {std::nullopt, "Dimmer module", "Dimmer module"},
      {std::nullopt, std::nullopt, ""},
      {"", std::nullopt, "\u201C\u201D"},
      {std::nullopt, "", ""},
      {"", "", "\u201C\u201D"},
      {" a ", " b ", "\u201C a \u201D \u00B7  b "},
  };
  for (const auto& c : cases) {
    findings::snapshot::SubDeviceReport report;
    report.number = 4;
    report.device_label = c.label;
    report.model_description = c.model;
    EXPECT_EQ(display_name(report), c.heading);
    EXPECT_EQ(id(report), 4);
  }
}

TEST(NonPrintableTextDisplay, IdAndLabel) {
  using findings::snapshot::NonPrintableText;
  // The three records share number and text, so what tells them apart below is the name or the
  // last byte of the raw hex.
  const NonPrintableText named{130, "DEVICE_LABEL", "A", "41 FF"};
  const NonPrintableText unnamed{130, std::nullopt, "A", "41 FF"};
  const NonPrintableText other_bytes{130, std::nullopt, "A", "41 FE"};
  EXPECT_EQ(label(named), "DEVICE_LABEL");
  // Without a name the number itself is shown, as four hex digits: 130 is 0x82, padded to 0x0082.
  EXPECT_EQ(label(unnamed), "0x0082");
  // The id joins the decimal number and the raw bytes, and the name has no part in it.
  EXPECT_EQ(id(named), "130-41 FF");
  EXPECT_NE(id(unnamed), id(other_bytes));
}

}  // namespace sub_device_text_test
}  // namespace veltrix::client
