// Reading description.xml: footprints, the RDM block, names, attribute
// cleaning, the per-document limits and the numbers GDTF writes.
#include "veltrix/knowledge/gdtf/description.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"

namespace veltrix::knowledge::gdtf {
namespace description_test {

// Wraps `inside` in the smallest document the tests need. `fixture_attrs` replaces the default
// whole, so a caller that passes its own attributes must repeat Name if the fixture is to have
// one.
std::string doc(const std::string& inside, const std::string& fixture_attrs = "Name=\"F\"") {
  return "<?xml version=\"1.0\"?>\n<GDTF DataVersion=\"1.2\"><FixtureType " + fixture_attrs + ">" +
         inside + "</FixtureType></GDTF>";
}

// As with doc(), `attrs` replaces the default Name rather than adding to it. Cases that set
// Geometry therefore write Name="M" again, since Footprints expects that name for every case.
std::string mode(const std::string& channels, const std::string& attrs = "Name=\"M\"") {
  return "<DMXModes><DMXMode " + attrs + "><DMXChannels>" + channels + "</DMXChannels></DMXMode></DMXModes>";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// For input that should parse. A failure is recorded with its message and an empty profile is
// returned, because ASSERT cannot be used in a function that returns a value; the caller then goes
// on and its own checks fail too. The error is only evaluated when the expectation fails.
GdtfProfile read(const std::string& text) {
  auto p = parse_description(text, "/g/f.gdtf");
  EXPECT_TRUE(p) << p.error().message();
  return p ? *p : GdtfProfile{};
}

TEST(Description, Footprints) {
  // Pixel is defined once and placed twice under Body, at offsets 1 and 13 of break 1. A channel
  // at offset 12 inside Pixel therefore ends at 1 + 12 - 1 = 12 for P1 and 13 + 12 - 1 = 24 for
  // P2.
  const std::string body_of_pixels =
      "<Geometries><Geometry Name=\"Body\">"
      "<GeometryReference Name=\"P1\" Geometry=\"Pixel\"><Break DMXOffset=\"1\" DMXBreak=\"1\"/></GeometryReference>"
      "<GeometryReference Name=\"P2\" Geometry=\"Pixel\"><Break DMXOffset=\"13\" DMXBreak=\"1\"/></GeometryReference>"
      "</Geometry><Geometry Name=\"Pixel\"/></Geometries>";
  struct Case {
    const char* what;
    std::string inside;
    std::optional<std::uint16_t> footprint;
  };
  // The footprint is the highest offset used, not the number of channels: offsets 1 and 14 give
  // 14. Offsets are decimal only, so "0x20" is passed over instead of counting as 32, and "x,7"
  // still yields its 7. A channel on a second break, or an offset past the 512 slots of a
  // universe, leaves no footprint at all. With the mode rooted at Pixel itself, no reference lies
  // below it and offset 12 stays 12.
  const Case cases[] = {
      {"largest offset", mode("<DMXChannel Offset=\"1\"/><DMXChannel Offset=\"14\"/>"), 14},
      {"coarse and fine", mode("<DMXChannel Offset=\"1,2\"/><DMXChannel Offset=\" 24 , 25 \"/>"), 25},
      {"virtual channel only", mode("<DMXChannel Offset=\"None\"/>"), std::nullopt},
      {"unreadable parts passed over", mode("<DMXChannel Offset=\"x,7\"/><DMXChannel Offset=\"0x20\"/>"), 7},
      {"another DMX break", mode("<DMXChannel Offset=\"1\"/><DMXChannel Offset=\"3\" DMXBreak=\"2\"/>"), std::nullopt},
      {"overwrite break counts", mode("<DMXChannel Offset=\"5\" DMXBreak=\"Overwrite\"/>"), 5},
      {"past a universe", mode("<DMXChannel Offset=\"600\"/>"), std::nullopt},
      {"no channels", mode(""), std::nullopt},
      {"repeated geometry", body_of_pixels + mode("<DMXChannel Offset=\"12\" Geometry=\"Pixel\"/>",
                                                  "Name=\"M\" Geometry=\"Body\""), 24},
      {"repeated geometry, another break",
       body_of_pixels + mode("<DMXChannel Offset=\"12\" Geometry=\"Pixel\" DMXBreak=\"2\"/>",
                             "Name=\"M\" Geometry=\"Body\""), std::nullopt},
      {"repeated geometry under another mode geometry",
       body_of_pixels + mode("<DMXChannel Offset=\"12\" Geometry=\"Pixel\"/>", "Name=\"M\" Geometry=\"Pixel\""), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GdtfProfile p = read(doc(c.inside));
    // Fatal, because the next lines index modes[0].
    ASSERT_EQ(p.modes.size(), 1u);
    EXPECT_EQ(p.modes[0].name, "M");
    EXPECT_EQ(p.modes[0].footprint, c.footprint);
  }
}

TEST(Description, RdmBlock) {
  // The input is out of order and partly unusable on purpose. Version 0x00020000 (131072) comes
  // before 0x00010000 (65536), personality 2 appears twice, 256 does not fit in eight bits, "soon"
  // is no number, and the last DMXPersonality stands outside the FTRDM block.
  const GdtfProfile p = read(doc(
      "<Protocols><FTRDM ManufacturerID=\"0x4D50\" DeviceModelID=\"272\">"
      "<SoftwareVersionID Value=\"0x00020000\"><DMXPersonality Value=\"2\" DMXMode=\"Two\"/>"
      "<DMXPersonality Value=\"1\" DMXMode=\"One\"/><DMXPersonality Value=\"2\" DMXMode=\"Again\"/>"
      "<DMXPersonality Value=\"256\" DMXMode=\"Big\"/></SoftwareVersionID>"
      "<SoftwareVersionID Value=\"0x00010000\"/><SoftwareVersionID Value=\"soon\"/>"
      "</FTRDM></Protocols><DMXPersonality Value=\"3\"/>"));
  ASSERT_TRUE(p.rdm);
  // Versions and personalities come out in ascending order. The first entry for personality 2
  // wins, so "Two" stays and "Again" is dropped, and the unreadable entries vanish without failing
  // the block. The decimal model 272 is written as 0x0110.
  EXPECT_EQ(json::write(*p.rdm),
            R"({"manufacturer_id":"0x4D50","model_id":"0x0110","versions":[)"
            R"({"software_version_id":65536,"personalities":[]},)"
            R"({"software_version_id":131072,"personalities":[{"value":1,"mode":"One"},{"value":2,"mode":"Two"}]}],)"
            R"("placeholder_firmware":false})");

  // 0x10000 is one more than a 16-bit model id can hold. The whole RDM block is then absent, not
  // kept with a truncated id of 0.
  EXPECT_FALSE(read(doc("<FTRDM ManufacturerID=\"0x4D50\" DeviceModelID=\"0x10000\"/>")).rdm);
  // A lone version of 0 or 1 marks the firmware list as a placeholder. Both values are tried
  // because either one counts.
  for (const char* id : {"0", "1"}) {
    const GdtfProfile one = read(doc(std::string("<FTRDM ManufacturerID=\"1\" DeviceModelID=\"2\">"
                                                 "<SoftwareVersionID Value=\"") + id + "\"/></FTRDM>"));
    EXPECT_TRUE(one.rdm->placeholder_firmware) << id;
  }
  // The flag needs exactly one version: with 0 and 1 both listed it stays false.
  EXPECT_FALSE(read(doc("<FTRDM ManufacturerID=\"1\" DeviceModelID=\"2\"><SoftwareVersionID Value=\"0\"/>"
                        "<SoftwareVersionID Value=\"1\"/></FTRDM>"))
                   .rdm->placeholder_firmware);
}

TEST(Description, NamesRevisionsAndAttributes) {
  // Three values that should not survive as written: a long name equal to the name, an empty
  // fixture type id, and an empty last revision. The first two are left out, and the revision is
  // the last one with text, so "b" and not "".
  const GdtfProfile same = read(doc(mode("") + "<Revisions><Revision Text=\"a\"/><Revision Text=\"b\"/>"
                                               "<Revision Text=\"\"/></Revisions>",
                                    "Name=\"Spot\" LongName=\"Spot\" FixtureTypeID=\"\" Manufacturer=\"Acme\""));
  EXPECT_EQ(same.name, "Spot");
  EXPECT_FALSE(same.long_name);
  EXPECT_FALSE(same.fixture_type_id);
  EXPECT_EQ(same.revision, "b");
  EXPECT_EQ(same.file, "/g/f.gdtf");
  // Absent optionals are not written, but manufacturer is, as an empty string, and modes as an
  // empty list.
  EXPECT_EQ(json::write(read(doc("", "Name=\"N\""))),
            R"({"file":"/g/f.gdtf","name":"N","manufacturer":"","modes":[]})");

  // The prefix in ns:Name does not hide the attribute, the leading space is trimmed, and the
  // 300-character long name is cut to 256. With no Revisions element, the revision comes from
  // RevisionText.
  const GdtfProfile cleaned = read(doc(
      "", "ns:Name=\" Tom &amp; Jerry\tA\" LongName=\"" + std::string(300, 'x') +
              "\" RevisionText=\"r1\" FixtureTypeID=\"id\""));
  EXPECT_EQ(cleaned.name, "Tom &amp; Jerry A");  // entity kept as written, tab a space
  EXPECT_EQ(cleaned.long_name, std::string(256, 'x'));
  EXPECT_EQ(cleaned.revision, "r1");
  EXPECT_EQ(cleaned.fixture_type_id, "id");
}

TEST(Description, ErrorsAndLimits) {
  const std::string channel = "<DMXChannel Offset=\"1\"/>";
  // 65 geometries inside one another, one level more than the 64 allowed.
  std::string deep = "<Geometries>";
  for (int i = 0; i < 65; ++i) deep += "<Geometry Name=\"g\">";
  deep += "<X/>";
  for (int i = 0; i < 65; ++i) deep += "</Geometry>";
  deep += "</Geometries>";
  // Left open so that each case can append its versions and close the element itself.
  const std::string rdm_open = "<FTRDM ManufacturerID=\"1\" DeviceModelID=\"2\">";
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // Each count is one past its limit, such as 1025 modes for a limit of 1024. The limits count
  // elements as declared: all 16385 personalities have the value 1, and repeats still add up
  // although only one could be kept.
  const Case cases[] = {
      {"root only", "<?xml version=\"1.0\"?><GDTF/>", "description.xml has no <FixtureType>"},
      {"nothing", "", "description.xml has no <FixtureType>"},
      {"two fixture types", "<GDTF><FixtureType/><FixtureType/></GDTF>",
       "description.xml declares more than one <FixtureType>, which GDTF does not allow, so it was not read"},
      {"malformed", "<GDTF><FixtureType></GDTF>", "description.xml is not valid XML: "},
      {"modes", doc("<DMXModes>" + repeat("<DMXMode Name=\"m\"/>", 1025) + "</DMXModes>"),
       "description.xml declares more than 1024 DMX modes, so it was not read"},
      {"channels", doc(mode(repeat(channel, 65537))),
       "description.xml declares more than 65536 DMX channels, so it was not read"},
      {"versions", doc(rdm_open + repeat("<SoftwareVersionID Value=\"1\"/>", 1025) + "</FTRDM>"),
       "description.xml declares more than 1024 firmware versions, so it was not read"},
      {"personalities",
       doc(rdm_open + "<SoftwareVersionID Value=\"1\">" + repeat("<DMXPersonality Value=\"1\"/>", 16385) +
           "</SoftwareVersionID></FTRDM>"),
       "description.xml declares more than 16384 personalities, so it was not read"},
      {"references",
       doc("<Geometries><Geometry Name=\"b\">" + repeat("<GeometryReference Geometry=\"p\"/>", 10001) +
           "</Geometry></Geometries>"),
       "description.xml places more than 10000 geometry references, so it was not read"},
      {"depth", doc(deep), "description.xml nests its geometry deeper than 64 levels, so it was not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = parse_description(c.text, "f");
    ASSERT_FALSE(p);
    // Only the start is compared, since the XML parser's own detail follows "not valid XML: ".
    // ASSERT_FALSE comes first because error() is meant for a failed result.
    EXPECT_TRUE(p.error().message().starts_with(c.error)) << p.error().message();
  }
  // Just under every limit still reads.
  EXPECT_TRUE(parse_description(doc("<DMXModes>" + repeat("<DMXMode Name=\"m\"/>", 1024) + "</DMXModes>"), "f"));
}

TEST(Description, Numbers) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  };
  // Surrounding spaces, a plus sign and either case of the 0x prefix are accepted, and the sign
  // may even follow the prefix: "0x+10" is 16. The whole text must be a number, so "1e3" is
  // refused instead of read as 1. 4294967296 is 2^32, one too many for 32 bits, and gives nothing
  // rather than wrapping to 0.
  const Case cases[] = {{"0x1F", 31},        {"0X1f", 31},       {" 42 ", 42},   {"+5", 5},
                        {"0x+10", 16},       {"4294967295", 4294967295u},      {"4294967296", std::nullopt},
                        {"", std::nullopt},  {"0x", std::nullopt}, {"-1", std::nullopt}, {"1e3", std::nullopt},
                        {"0xFFFFFFFF", 4294967295u}};
  for (const Case& c : cases) EXPECT_EQ(number(c.text), c.value) << c.text;
  // A name without a prefix comes back unchanged.
  EXPECT_EQ(local_name("gdtf:DMXMode"), "DMXMode");
  EXPECT_EQ(local_name("DMXMode"), "DMXMode");
}

}  // namespace description_test
}  // namespace veltrix::knowledge::gdtf
