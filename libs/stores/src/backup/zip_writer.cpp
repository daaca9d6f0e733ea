/*
 * Turns a run of begin, write and end calls into local headers and raw DEFLATE data, then has
 * finish append the central directory. Apart from the header patch in end(), all bytes go through
 * put(), which counts them in offset_ and gathers small pieces in buffer_, so offset_ is the
 * archive position even while bytes are still in memory. entries_ carries the CRC, sizes and
 * header offset of each entry forward to the directory. One entry can be open at a time, and the
 * file must be seekable because end() goes back into it.
 */
#include "zip_writer.hpp"

#include <unistd.h>

#include <cerrno>

namespace veltrix::stores::backup {
namespace {

constexpr std::size_t kZipBlock = 8192;
constexpr std::uint16_t kVersion = 20;     // 2.0: DEFLATE
constexpr std::uint16_t kDosTime = 0;      // 00:00:00
constexpr std::uint16_t kDosDate = 0x0021; // 1980-01-01
constexpr std::uint16_t kUtf8Flag = 1u << 11;
constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;

// Keeps the low 16 bits, lowest byte first, and drops higher ones without an error. le32 and le64
// build on this order: 0x04034b50 comes out as the bytes 50 4b 03 04.
void le16(std::vector<std::uint8_t>& out, std::uint64_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void le32(std::vector<std::uint8_t>& out, std::uint64_t v) {
  le16(out, v & 0xFFFF);
  le16(out, (v >> 16) & 0xFFFF);
}
void le64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  le32(out, v & kMax32);
  le32(out, v >> 32);
}

// A byte of 0x80 or more means the name is not plain ASCII and has to be marked as UTF-8. The cast
// matters where char is signed, since such a byte would otherwise compare as negative.
std::uint16_t flags_of(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return kUtf8Flag;
  }
  return 0;
}

// write() may take only part of the data: if 5000 of 8192 bytes go out, the loop tries the other
// 3192. A return of 0 becomes EIO, so the loop cannot spin without progress.
Status<BackupError> write_fully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return BackupError::io(IoError::last());
    }
    if (n == 0) return BackupError::io(IoError::from_errno(EIO));
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Unit{};
}

}  // namespace

ZipWriter::ZipWriter(int fd) : fd_(fd) { buffer_.reserve(kZipBlock); }

// Frees the zlib state of an entry left open and writes nothing; an archive without a call to
// finish() has no directory.
ZipWriter::~ZipWriter() {
  if (z_open_) deflateEnd(&z_);
}

Status<BackupError> ZipWriter::flush() {
  auto s = write_fully(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return s;
}

Status<BackupError> ZipWriter::put(std::span<const std::uint8_t> bytes) {
  offset_ += bytes.size();
  // With 8000 bytes waiting, a piece of 300 would make 8300, so the 8000 are written first and the
  // 300 start a new block.
  if (buffer_.size() + bytes.size() > kZipBlock) {
    if (auto s = flush(); !s) return s;
  }
  // Here a piece of a block or more always finds buffer_ empty, so writing it directly keeps the
  // bytes in order.
  if (bytes.size() >= kZipBlock) return write_fully(fd_, bytes.data(), bytes.size());
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return Unit{};
}

Status<BackupError> ZipWriter::begin(std::string_view name) {
  if (in_entry_) return BackupError::zip("an entry is still open");
  if (name.size() > 0xFFFF) return BackupError::zip("entry name too long: " + std::string(name.substr(0, 64)));
  if (!names_.insert(std::string(name)).second) {
    return BackupError::zip("entry name already in the archive: " + std::string(name));
  }
  if (offset_ > kMax32) return BackupError::zip("archive too large without ZIP64");
  // offset_ is read before the header is put, so it marks the header's first byte. The zero CRC is
  // also the value crc32() starts from.
  entries_.push_back(Entry{std::string(name), 0, 0, 0, offset_});
  std::vector<std::uint8_t> header;
  le32(header, 0x04034b50);
  le16(header, kVersion);
  le16(header, flags_of(name));
  le16(header, 8);
  le16(header, kDosTime);
  le16(header, kDosDate);
  le32(header, 0);  // CRC, compressed and uncompressed size: filled in by end()
  le32(header, 0);
  le32(header, 0);
  le16(header, name.size());
  le16(header, 0);
  header.insert(header.end(), name.begin(), name.end());
  if (auto s = put(header); !s) return s;
  // Negative window bits give raw DEFLATE without the zlib header and trailer, which is the form a
  // ZIP entry holds.
  if (deflateInit2(&z_, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return BackupError::zip("cannot start the compressor");
  }
  z_open_ = true;
  in_entry_ = true;
  return Unit{};
}

Status<BackupError> ZipWriter::deflate_into(int flush_mode) {
  std::uint8_t out[kZipBlock];
  while (true) {
    z_.next_out = out;
    z_.avail_out = sizeof out;
    const int rc = deflate(&z_, flush_mode);
    // Z_BUF_ERROR is not a failure here: it only says that no progress was possible, as when
    // write() is given no bytes.
    if (rc == Z_STREAM_ERROR) return BackupError::zip("compressor failed");
    const std::size_t produced = sizeof out - z_.avail_out;
    entries_.back().compressed += produced;
    if (auto s = put({out, produced}); !s) return s;
    // A full output block may mean that more is pending, so without Z_FINISH the loop ends only
    // when the input is used up and room is left over. With Z_FINISH only Z_STREAM_END shows that
    // the last bytes are out.
    if (flush_mode == Z_FINISH ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) break;
  }
  return Unit{};
}

Status<BackupError> ZipWriter::write(std::span<const std::uint8_t> bytes) {
  if (!in_entry_) return BackupError::zip("no entry is open");
  Entry& e = entries_.back();
  e.size += bytes.size();
  if (e.size > kMax32) return BackupError::zip(e.name + " is too large for a zip without ZIP64");
  e.crc = static_cast<std::uint32_t>(crc32(e.crc, bytes.data(), static_cast<uInt>(bytes.size())));
  z_.next_in = const_cast<Bytef*>(bytes.data());
  z_.avail_in = static_cast<uInt>(bytes.size());
  return deflate_into(Z_NO_FLUSH);
}

Status<BackupError> ZipWriter::end() {
  if (!in_entry_) return BackupError::zip("no entry is open");
  z_.next_in = nullptr;
  z_.avail_in = 0;
  if (auto s = deflate_into(Z_FINISH); !s) return s;
  deflateEnd(&z_);
  z_open_ = false;
  in_entry_ = false;
  const Entry& e = entries_.back();
  if (e.compressed > kMax32) return BackupError::zip(e.name + " is too large for a zip without ZIP64");
  // The local header may still be in buffer_. Patching the file before this flush would let the
  // header's zero fields overwrite the real values later.
  if (auto s = flush(); !s) return s;
  std::vector<std::uint8_t> sizes;
  le32(sizes, e.crc);
  le32(sizes, e.compressed);
  le32(sizes, e.size);
  // The CRC field follows the signature (4 bytes) and five 16-bit fields, 4 + 5 * 2 = 14 bytes
  // into the header.
  const auto at = static_cast<off_t>(e.offset + 14);
  std::size_t done = 0;
  while (done < sizes.size()) {
    // pwrite leaves the file position alone, so the next entry still goes after this one's data.
    const ssize_t n = ::pwrite(fd_, sizes.data() + done, sizes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return BackupError::io(n < 0 ? IoError::last() : IoError::from_errno(EIO));
    done += static_cast<std::size_t>(n);
  }
  return Unit{};
}

Status<BackupError> ZipWriter::finish() {
  if (in_entry_) return BackupError::zip("an entry is still open");
  const std::uint64_t directory_offset = offset_;
  if (directory_offset > kMax32) return BackupError::zip("archive too large without ZIP64");
  for (const Entry& e : entries_) {
    std::vector<std::uint8_t> record;
    le32(record, 0x02014b50);
    le16(record, kVersion);  // made by: MS-DOS host, so no Unix permissions
    le16(record, kVersion);
    le16(record, flags_of(e.name));
    le16(record, 8);
    le16(record, kDosTime);
    le16(record, kDosDate);
    le32(record, e.crc);
    le32(record, e.compressed);
    le32(record, e.size);
    le16(record, e.name.size());
    le16(record, 0);  // extra
    le16(record, 0);  // comment
    le16(record, 0);  // disk
    le16(record, 0);  // internal attributes
    le32(record, 0);  // external attributes
    le32(record, e.offset);
    record.insert(record.end(), e.name.begin(), e.name.end());
    if (auto s = put(record); !s) return s;
  }
  const std::uint64_t directory_size = offset_ - directory_offset;
  const std::uint64_t count = entries_.size();
  std::vector<std::uint8_t> tail;
  // The plain end record counts entries in 16 bits. With 70000 entries it holds 0xFFFF, which
  // sends readers to the 64-bit count written here; the locator after it gives this record's
  // offset.
  if (count > 0xFFFF) {
    const std::uint64_t record_offset = offset_;
    le32(tail, 0x06064b50);
    le64(tail, 44);
    le16(tail, 45);
    le16(tail, 45);
    le32(tail, 0);
    le32(tail, 0);
    le64(tail, count);
    le64(tail, count);
    le64(tail, directory_size);
    le64(tail, directory_offset);
    le32(tail, 0x07064b50);
    le32(tail, 0);
    le64(tail, record_offset);
    le32(tail, 1);
  }
  le32(tail, 0x06054b50);
  le16(tail, 0);
  le16(tail, 0);
  le16(tail, count > 0xFFFF ? 0xFFFF : count);
  le16(tail, count > 0xFFFF ? 0xFFFF : count);
  le32(tail, directory_size);
  le32(tail, directory_offset);
  le16(tail, 0);
  if (auto s = put(tail); !s) return s;
  return flush();
}

}  // namespace veltrix::stores::backup
