// The complaint picker's label and where evidence was found.

#include "veltrix/ui/report/complaint_texts.hpp"

#include <gtest/gtest.h>

#include "report_records.hpp"

namespace veltrix::ui {
namespace complaint_texts_test {

using findings::symptom::Evidence;
using findings::symptom::Section;
using findings::symptom::Symptom;

// Runs complaint_names and where_text over small tables and compares the finished strings.
// options() supplies the offered symptoms for the first, and the second gets an Evidence built in
// the loop.
std::vector<session::SymptomName> options() {
  using report_test::sentence;
  // This order matters: the expected lists follow it, not the order in which symptoms were chosen.
  // Choosing Dim and then Flickers still gives "Flickers and Dim or no output".
  return {{sentence("symptom-flickers", "Flickers"), Symptom::Flickers},
          {sentence("symptom-dim", "Dim or no output"), Symptom::Dim},
          {sentence("symptom-overheats", "Overheats or shuts off"), Symptom::Overheats}};
}

TEST(ComplaintNames, ChosenOptionsInOptionOrderAsTheLocalesAndList) {
  struct Case {
    std::vector<Symptom> chosen;
    const char* locale;
    const char* expected;
  };
  // A chosen symptom that is not among the options is dropped, which leaves the same text as
  // choosing nothing. With three names, en-US puts a comma before "and" and en_GB does not; the
  // locale is accepted with a hyphen or an underscore.
  const Case cases[] = {
      {{}, "en-US", "Nothing noted. Choose what the customer says…"},
      {{Symptom::WrongAddress},
       "en-US",
       "Nothing noted. Choose what the customer says…"},  // not offered
      {{Symptom::Dim}, "en-US", "Dim or no output"},
      {{Symptom::Dim, Symptom::Flickers}, "en-US", "Flickers and Dim or no output"},
      {{Symptom::Overheats, Symptom::Flickers, Symptom::Dim},
       "en-US",
       "Flickers, Dim or no output, and Overheats or shuts off"},
      {{Symptom::Overheats, Symptom::Flickers, Symptom::Dim},
       "en_GB",
       "Flickers, Dim or no output and Overheats or shuts off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(complaint_names(options(), c.chosen, c.locale), QString::fromUtf8(c.expected));
  }
}

TEST(WhereText, SectionNamesAndModules) {
  struct Case {
    Section section;
    std::optional<std::uint16_t> sub_device;
    const char* expected;
  };
  // A sub-device number puts "Module N · " before the section name, and an empty one adds nothing.
  // 65520 guards the unsigned reading, as a signed 16-bit value would print -16.
  const Case cases[] = {
      {Section::Config, {}, "DMX configuration"},
      {Section::State, {}, "Device state"},
      {Section::SelfTest, {}, "Self-test"},
      {Section::Status, {}, "Status messages"},
      {Section::Sensors, {}, "Sensors"},
      {Section::Line, {}, "The line"},
      {Section::Sensors, 2, "Module 2 · Sensors"},
      {Section::Status, 65520, "Module 65520 · Status messages"},
  };
  for (const Case& c : cases) {
    // A fresh Evidence for each row keeps a sub-device number from carrying over.
    Evidence evidence;
    evidence.section = c.section;
    evidence.sub_device = c.sub_device;
    EXPECT_EQ(where_text(evidence), QString::fromUtf8(c.expected));
  }
}

}  // namespace complaint_texts_test
}  // namespace veltrix::ui
