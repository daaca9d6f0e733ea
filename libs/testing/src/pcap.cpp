/*
 * Builds capture files in the pcap format and reads them back through tshark as text. The frames
 * come either from a caller, from udp_over_ipv4, which makes a bare IPv4 packet with no link-layer
 * header, or from write_rdm_pcap, which turns RDM messages into frames under a user link type.
 * Both tshark readers share run_tshark, and the RDM one also tells tshark which dissector that
 * link type means.
 */
#include "veltrix/testing/pcap.hpp"

#include <cstdlib>
#include <fstream>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::testing {

namespace {

// Writes the lowest byte first whatever the host's own order: 0xA1B2C3D4 goes out as D4 C3 B2 A1,
// from which a reader learns the byte order of the file.
void put_le32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}

void put_be16(Frame& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

bool write_pcap(const std::filesystem::path& path, std::uint32_t link_type,
                std::span<const Frame> frames) {
  std::ofstream out(path, std::ios::binary);
  put_le32(out, 0xA1B2C3D4);      // magic, microsecond timestamps
  // Two 16-bit fields in one word: the bytes are 02 00 04 00, major version before minor.
  put_le32(out, 2 | (4u << 16));  // version 2.4
  put_le32(out, 0);               // timezone
  put_le32(out, 0);               // accuracy
  put_le32(out, 65535);           // snap length
  put_le32(out, link_type);
  for (const Frame& f : frames) {
    // Two zero words are the record's time, seconds then microseconds. The captured and original
    // lengths that follow are equal because no frame is cut.
    put_le32(out, 0);
    put_le32(out, 0);
    put_le32(out, static_cast<std::uint32_t>(f.size()));
    put_le32(out, static_cast<std::uint32_t>(f.size()));
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  }
  return static_cast<bool>(out);
}

Frame udp_over_ipv4(std::span<const std::uint8_t> payload, std::uint16_t source_port,
                    std::uint16_t destination_port, std::array<std::uint8_t, 4> source,
                    std::array<std::uint8_t, 4> destination) {
  // Both lengths include their own header: a payload of 4 bytes gives 12 here and 32 for the whole
  // packet.
  const auto udp_length = static_cast<std::uint16_t>(8 + payload.size());
  const auto total = static_cast<std::uint16_t>(20 + udp_length);
  Frame f;
  f.reserve(total);
  f.push_back(0x45);  // version 4, header of 5 words
  f.push_back(0);     // DSCP/ECN
  put_be16(f, total);
  put_be16(f, 0);       // identification
  put_be16(f, 0x4000);  // don't fragment
  f.push_back(64);      // TTL
  f.push_back(17);      // UDP
  put_be16(f, 0);       // header checksum, filled below
  f.insert(f.end(), source.begin(), source.end());
  f.insert(f.end(), destination.begin(), destination.end());
  std::uint32_t sum = 0;
  // Adds the header as ten big-endian words while its checksum field is still zero, then folds the
  // carries back in: 0x2A5F0 becomes 0xA5F0 + 2 = 0xA5F2, whose complement 0x5A0D is stored. The
  // ports and payload are appended later, as the sum covers the 20 header bytes alone.
  for (std::size_t i = 0; i < 20; i += 2) sum += (f[i] << 8) | f[i + 1];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  const auto checksum = static_cast<std::uint16_t>(~sum);
  f[10] = static_cast<std::uint8_t>(checksum >> 8);
  f[11] = static_cast<std::uint8_t>(checksum);
  put_be16(f, source_port);
  put_be16(f, destination_port);
  put_be16(f, udp_length);
  put_be16(f, 0);  // no UDP checksum
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

bool have_tshark() {
  return std::system("command -v tshark >/dev/null 2>&1") == 0;
}

bool write_rdm_pcap(const std::filesystem::path& path,
                    std::span<const std::vector<std::uint8_t>> messages) {
  std::vector<Frame> frames;
  frames.reserve(messages.size());
  // The first byte of a message, its start code, is left out of the frame. An empty message stays
  // an empty frame, since stepping past its begin would be undefined.
  for (const auto& m : messages) frames.emplace_back(m.empty() ? m.begin() : m.begin() + 1, m.end());
  return write_pcap(path, kLinkTypeUser0, frames);
}

namespace {

// tshark run over the pcap at `path` with `options`, printing `fields`.
std::string run_tshark(const std::filesystem::path& path, const std::string& options,
                       const std::vector<std::string>& fields) {
  std::string command = "tshark -n -r '" + path.string() + "'" + options + " -T fields -E separator=/t";
  for (const std::string& f : fields) command += " -e " + f;
  command += " 2>/dev/null";
  // A run that yields no output value reads as an empty string, and tshark's own error text is
  // discarded.
  return command_output(command).value_or("");
}

}  // namespace

std::string tshark_fields(const std::filesystem::path& path, const std::vector<std::string>& fields) {
  return run_tshark(path, "", fields);
}

std::string tshark_rdm_fields(const std::filesystem::path& path,
                              const std::vector<std::string>& fields) {
  // Maps link type 147, the one write_rdm_pcap uses, to the rdm dissector for this run, without
  // touching the user's tshark settings.
  return run_tshark(path,
                    " -o 'uat:user_dlts:\"User 0 (DLT=147)\",\"rdm\",\"0\",\"\",\"0\",\"\"'",
                    fields);
}

}  // namespace veltrix::testing
