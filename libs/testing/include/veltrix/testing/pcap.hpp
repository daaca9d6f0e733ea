#pragma once
// A minimal pcap file writer, so tests can hand what the engine puts on the
// wire to tshark's dissectors (RDM messages, Art-Net datagrams).
//
//   write_pcap(path, kLinkTypeUser0, frames);             // raw frames, user link type
//   write_pcap(path, kLinkTypeIpv4,                        // Art-Net datagrams
//              {udp_over_ipv4(datagram, kArtNetPort, kArtNetPort)});

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace veltrix::testing {

using Frame = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kLinkTypeUser0 = 147;  // LINKTYPE_USER0, mapped by the reader
inline constexpr std::uint32_t kLinkTypeIpv4 = 228;   // LINKTYPE_IPV4: each frame an IPv4 packet
inline constexpr std::uint16_t kArtNetPort = 6454;

// Writes a pcap (version 2.4, microsecond stamps, all zero) of `frames` under
// `link_type`. False when the file could not be written.
bool write_pcap(const std::filesystem::path& path, std::uint32_t link_type,
                std::span<const Frame> frames);

// An IPv4 packet carrying `payload` in one UDP datagram from source to
// destination (default 127.0.0.1 to 127.0.0.2), header checksum computed,
// UDP checksum 0 (not used).
Frame udp_over_ipv4(std::span<const std::uint8_t> payload, std::uint16_t source_port,
                    std::uint16_t destination_port,
                    std::array<std::uint8_t, 4> source = {127, 0, 0, 1},
                    std::array<std::uint8_t, 4> destination = {127, 0, 0, 2});

// Whether tshark can be run.
bool have_tshark();

// Writes whole encoded RDM messages (START code first) as one frame each under
// the user link type, each frame starting at the sub-START code where tshark's
// RDM dissector begins (the START code is the DMX layer's).
bool write_rdm_pcap(const std::filesystem::path& path,
                    std::span<const std::vector<std::uint8_t>> messages);

// tshark's fields of every frame of a pcap at `path` whose frames tshark
// recognises itself (IPv4, Art-Net on port 6454), one line per frame, the
// fields separated by tabs in the order asked; empty when tshark fails.
std::string tshark_fields(const std::filesystem::path& path, const std::vector<std::string>& fields);

// tshark's fields of every frame of an RDM pcap at `path`, one line per frame,
// the fields separated by tabs in the order asked; empty when tshark fails.
std::string tshark_rdm_fields(const std::filesystem::path& path,
                              const std::vector<std::string>& fields);

}  // namespace veltrix::testing
