#include "veltrix/testing/pcap.hpp"

#include <cstdlib>
#include <fstream>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::testing {
namespace {

void put_le32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}

}  // namespace

bool have_tshark() {
  return std::system("command -v tshark >/dev/null 2>&1") == 0;
}

void write_rdm_pcap(const std::filesystem::path& path, const std::vector<rdm::Bytes>& messages) {
  std::ofstream out(path, std::ios::binary);
  put_le32(out, 0xA1B2C3D4);      // magic, microsecond timestamps
  put_le32(out, 2 | (4u << 16));  // version 2.4
  put_le32(out, 0);               // timezone
  put_le32(out, 0);               // accuracy
  put_le32(out, 65535);           // snap length
  put_le32(out, kRdmLinkType);
  for (const rdm::Bytes& m : messages) {
    const std::size_t size = m.empty() ? 0 : m.size() - 1;
    put_le32(out, 0);
    put_le32(out, 0);
    put_le32(out, static_cast<std::uint32_t>(size));
    put_le32(out, static_cast<std::uint32_t>(size));
    if (size)
      out.write(reinterpret_cast<const char*>(m.data() + 1), static_cast<std::streamsize>(size));
  }
}

std::string tshark_rdm_fields(const std::filesystem::path& path,
                              const std::vector<std::string>& fields) {
  std::string command = "tshark -n -r '" + path.string() +
                        "' -o 'uat:user_dlts:\"User 0 (DLT=147)\",\"rdm\",\"0\",\"\",\"0\",\"\"'"
                        " -T fields -E separator=/t";
  for (const std::string& f : fields) command += " -e " + f;
  command += " 2>/dev/null";
  return command_output(command).value_or("");
}

}  // namespace veltrix::testing
