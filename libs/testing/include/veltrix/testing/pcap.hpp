#pragma once
// RDM messages written into a pcap for tshark's RDM dissector, and tshark's
// reading of them, for tests that check what we put on the wire against an
// outside decoder.
//
// The dissector starts at the sub-START code (the START code is the DMX
// layer's), so each frame holds a message without its first byte, under the
// user link type 147 mapped to the "rdm" dissector.

#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/rdm/transport.hpp"

namespace veltrix::testing {

inline constexpr std::uint32_t kRdmLinkType = 147;  // LINKTYPE_USER0

// Whether tshark can be run.
bool have_tshark();

// Writes `messages` (whole encoded RDM messages, START code first) as one
// frame each into a pcap at `path`.
void write_rdm_pcap(const std::filesystem::path& path, const std::vector<rdm::Bytes>& messages);

// tshark's fields of every frame of the pcap at `path`, one line per frame,
// the fields separated by tabs in the order asked; empty when tshark fails.
std::string tshark_rdm_fields(const std::filesystem::path& path,
                              const std::vector<std::string>& fields);

}  // namespace veltrix::testing
