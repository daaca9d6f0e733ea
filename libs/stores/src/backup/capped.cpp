/*
 * Reads one small archive entry into memory and gives up once it passes kManifestMaxBytes: an
 * error means the zip failed, an empty optional means the content is too long.
 */
#include "veltrix/stores/backup/capped.hpp"

#include <cerrno>
#include <memory>

#include "veltrix/stores/backup/manifest.hpp"

namespace veltrix::stores::backup {
namespace {

struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

Result<std::optional<std::string>, BackupError> capped(zip_t* archive, std::uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0) return BackupError::zip(zip_strerror(archive));
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) return BackupError::zip(zip_strerror(archive));
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kManifestMaxBytes) return std::optional<std::string>{};
  std::string bytes;
  char block[8192];
  // The declared size may be absent or wrong, so the bytes read are counted too. Content of
  // exactly kManifestMaxBytes gets one more read, which must return 0.
  while (bytes.size() <= kManifestMaxBytes) {
    const zip_int64_t n = zip_fread(file.get(), block, sizeof block);
    if (n < 0) return BackupError::io(IoError::with_message(EIO, zip_file_strerror(file.get())));
    if (n == 0) return std::optional<std::string>{std::move(bytes)};
    bytes.append(block, static_cast<std::size_t>(n));
  }
  return std::optional<std::string>{};
}

}  // namespace veltrix::stores::backup
