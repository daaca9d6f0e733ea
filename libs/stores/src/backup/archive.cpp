// Opening a backup archive: the ZIP directory, the entries' names (UTF-8, or
// code page 437), links and folders, one entry per entry stored.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "veltrix/core/utf8.hpp"
#include "veltrix/stores/backup/restore.hpp"

namespace veltrix::stores::backup {
namespace {

// Code page 437, bytes 0x80 to 0xFF.
constexpr char16_t kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string decoded(std::string_view raw) {
  if (core::utf8::is_valid(raw)) return std::string(raw);
  std::string out;
  for (unsigned char c : raw) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      core::utf8::append(out, kCp437[c - 0x80]);
    }
  }
  return out;
}

}  // namespace

Result<Archive, BackupError> open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return BackupError::io(IoError::last());
  int error = 0;
  zip_t* z = zip_fdopen(fd, ZIP_RDONLY, &error);
  if (!z) {
    ::close(fd);
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return BackupError::zip(std::move(text));
  }
  Archive a;
  a.zip_.reset(z);
  const zip_int64_t count = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint64_t>(i);
    const char* raw = zip_get_name(z, index, ZIP_FL_ENC_RAW);
    if (!raw) return BackupError::zip(zip_strerror(z));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, ZIP_FL_ENC_RAW, &st) != 0) return BackupError::zip(zip_strerror(z));
    const std::string raw_name(raw);
    ArchiveEntry e;
    e.name = decoded(raw_name);
    e.index = index;
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) == 0) {
      const std::uint32_t mode = attributes >> 16;
      e.link = (mode & 0xA000u) == 0xA000u;
    }
    e.folder = !raw_name.empty() && (raw_name.back() == '/' || raw_name.back() == '\\');
    // A name stored twice stays twice: which of the two is the file is not
    // knowable, and the plan refuses the name (a later entry taken silently
    // let a crafted archive put a torn copy over a good one).
    a.entries_.push_back(std::move(e));
  }
  if (a.entries_.size() > kMaxEntries) return BackupError::too_many(a.entries_.size());
  return a;
}

}  // namespace veltrix::stores::backup
