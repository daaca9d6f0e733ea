/*
 * Supplies the simulator's two sample fixtures as pairs of an archive file name and the XML text
 * that goes inside it. The text is not yet a GDTF file: write_samples passes each one to
 * sample_archive, which zips it as description.xml, and then stores the result under the pair's
 * name. Within a document, a personality leads to a mode by its DMXMode text, and the mode's
 * channels give its width.
 */
#include "veltrix/knowledge/gdtf/samples.hpp"

namespace veltrix::knowledge::gdtf {

// Builds a new vector on each call, so the caller owns the strings. The order of the pairs is the
// order in which write_samples writes the files.
std::vector<std::pair<std::string, std::string>> sample_documents() {
  // The XML declaration follows the opening parenthesis directly because XML allows nothing before
  // it, not even a line break. Each DMXMode attribute must match a mode Name letter for letter, or
  // the personality would point to nothing. Widths come from the largest Offset: "24,25" makes
  // "Standard" 25 slots wide with only two channels listed.
  return {
      {"sim-mac-aura.gdtf", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!-- Invented, for Veltrix's simulator. Not Martin's file, and the mode names are not Martin's names: this describes the simulated MAC Aura in veltrix-rdm's sim, whose personalities are invented too. -->
<GDTF DataVersion="1.2">
  <FixtureType Name="Sim MAC Aura" LongName="Veltrix Simulated MAC Aura" Manufacturer="Martin Professional" FixtureTypeID="7FF00000-0000-4000-8000-000000000110" RevisionText="Simulator sample">
    <Protocols>
      <FTRDM ManufacturerID="0x4D50" DeviceModelID="0x0110">
        <SoftwareVersionID Value="0x00010800">
          <DMXPersonality Value="0x01" DMXMode="Basic"/>
          <DMXPersonality Value="0x02" DMXMode="Standard"/>
          <DMXPersonality Value="0x03" DMXMode="Extended"/>
        </SoftwareVersionID>
      </FTRDM>
    </Protocols>
    <!-- Only each mode's first and last channel: the bench reads a mode's footprint as the largest Offset, and the simulated unit's personalities are 14 / 25 / 30 slots wide. -->
    <DMXModes>
      <DMXMode Name="Basic" Geometry="Base">
        <DMXChannels>
          <DMXChannel Offset="1" Geometry="Base"/>
          <DMXChannel Offset="14" Geometry="Base"/>
        </DMXChannels>
      </DMXMode>
      <DMXMode Name="Standard" Geometry="Base">
        <DMXChannels>
          <DMXChannel Offset="1,2" Geometry="Base"/>
          <DMXChannel Offset="24,25" Geometry="Base"/>
        </DMXChannels>
      </DMXMode>
      <DMXMode Name="Extended" Geometry="Base">
        <DMXChannels>
          <DMXChannel Offset="1,2" Geometry="Base"/>
          <DMXChannel Offset="30" Geometry="Base"/>
        </DMXChannels>
      </DMXMode>
    </DMXModes>
  </FixtureType>
</GDTF>
)xml"},
      {"sim-dimmer-4ch.gdtf", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!-- Invented, for Veltrix's simulator: manufacturer ID 0x7FF1 is in ESTA's prototyping block and belongs to no brand. This file stops at firmware 0x00030000 while the simulated unit runs 0x00030100, so the bench shows what a console does with a firmware its profile predates. -->
<GDTF DataVersion="1.2">
  <FixtureType Name="Sim Dimmer 4ch" Manufacturer="Veltrix" FixtureTypeID="7FF10000-0000-4000-8000-000000000042" RevisionText="Simulator sample">
    <Protocols>
      <FTRDM ManufacturerID="0x7FF1" DeviceModelID="0x0042">
        <SoftwareVersionID Value="0x00030000">
          <DMXPersonality Value="0x01" DMXMode="4 Channel"/>
        </SoftwareVersionID>
      </FTRDM>
    </Protocols>
    <DMXModes>
      <DMXMode Name="4 Channel" Geometry="Base">
        <DMXChannels>
          <DMXChannel Offset="1" Geometry="Base"/>
          <DMXChannel Offset="4" Geometry="Base"/>
        </DMXChannels>
      </DMXMode>
    </DMXModes>
  </FixtureType>
</GDTF>
)xml"},
  };
}

}  // namespace veltrix::knowledge::gdtf
