/*
 * Pulls the text of description.xml out of a GDTF, which is a ZIP archive, while bounding how much
 * is read and inflated. Both entry points wrap their bytes in an Input and call open_metered,
 * which gives libzip a callback over that Input; take_description then finds and inflates the
 * entry. The ReadMeter is shared along the whole path: Metered::read counts raw bytes against its
 * limit, and take_description lifts that limit once the archive is open and records the inflated
 * size. read_description adds up both figures as the cost of the file.
 */
#include "veltrix/knowledge/gdtf/archive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include "gdtf/ascii_case.hpp"
#include "veltrix/core/utf8.hpp"

namespace veltrix::knowledge::gdtf {
namespace {

// Where the archive's bytes come from: a file (read at offsets) or memory.
class Input {
 public:
  virtual ~Input() = default;
  virtual std::uint64_t size() const = 0;
  // Up to `n` bytes at `offset`; -1 with errno set on failure.
  virtual std::int64_t read_at(std::uint64_t offset, void* into, std::size_t n) = 0;
};

// Owns the descriptor and closes it when destroyed; copying is deleted because two copies would
// close the same descriptor twice.
class FileInput final : public Input {
 public:
  FileInput(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileInput() override { ::close(fd_); }
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;
  std::uint64_t size() const override { return size_; }
  std::int64_t read_at(std::uint64_t offset, void* into, std::size_t n) override {
    for (;;) {
      // pread takes the offset with each call and leaves the descriptor's own position alone; a
      // signal that interrupts it leads to another try, not an error.
      const ssize_t got = ::pread(fd_, into, n, static_cast<off_t>(offset));
      if (got >= 0 || errno != EINTR) return got;
    }
  }

 private:
  int fd_;
  std::uint64_t size_;
};

class MemoryInput final : public Input {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::int64_t read_at(std::uint64_t offset, void* into, std::size_t n) override {
    // Must come before the subtraction below, which would wrap round for an offset past the end.
    // With 10 bytes, offset 8 and n 4, two bytes are copied.
    if (offset >= bytes_.size()) return 0;
    n = std::min<std::uint64_t>(n, bytes_.size() - offset);
    std::copy_n(bytes_.data() + offset, n, static_cast<std::uint8_t*>(into));
    return static_cast<std::int64_t>(n);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The ZIP reader's view of the input: every byte handed to it is counted on
// the meter, and none is handed out once the meter's limit is reached.
struct Metered {
  Input& input;
  ReadMeter& meter;
  std::uint64_t position = 0;
  zip_error_t error{};

  static zip_int64_t callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& self = *static_cast<Metered*>(state);
    switch (cmd) {
      case ZIP_SOURCE_OPEN: self.position = 0; return 0;
      case ZIP_SOURCE_READ: return self.read(data, len);
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self.error);
        if (st == nullptr) return -1;
        zip_stat_init(st);
        st->size = self.input.size();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&self.error, data, len);
      // Nothing to free: the state is a local of open_metered, which outlives the source.
      case ZIP_SOURCE_FREE: return 0;
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to =
            zip_source_seek_compute_offset(self.position, self.input.size(), data, len, &self.error);
        if (to < 0) return -1;
        self.position = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(self.position);
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      default: zip_error_set(&self.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  zip_int64_t read(void* into, zip_uint64_t len) {
    if (len == 0) return 0;
    if (meter.read >= meter.limit) {
      // "read limit reached": the opener tells this apart by the meter.
      zip_error_set(&error, ZIP_ER_READ, EFBIG);
      return -1;
    }
    // Hands out what is left of the allowance: with a limit of 100 and 90 read, a request for 50
    // gets 10 at most, and once those are read the next one fails above.
    const std::uint64_t want = std::min<std::uint64_t>(len, meter.limit - meter.read);
    const std::int64_t got =
        input.read_at(position, into, static_cast<std::size_t>(std::min<std::uint64_t>(want, 1u << 30)));
    if (got < 0) {
      zip_error_set(&error, ZIP_ER_READ, errno);
      return -1;
    }
    position += static_cast<std::uint64_t>(got);
    meter.read += static_cast<std::uint64_t>(got);
    return got;
  }
};

// Looks at the part after the last slash, so "Folder/Description.XML" counts too; take_description
// uses the first entry that matches.
bool is_description(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return equal_ignoring_ascii_case(name, "description.xml");
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The description's bytes, steps after the archive is open.
Result<std::string, GdtfError> take_description(zip_t* archive, ReadMeter& meter) {
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  if (entries > static_cast<zip_int64_t>(kMaxEntries))
    return GdtfError::too_many_files(static_cast<std::uint64_t>(entries));
  // The read limit guards the opening of the archive. From here on kDescriptionLimit bounds the
  // work, and meter.read goes on counting.
  meter.limit = std::numeric_limits<std::uint64_t>::max();

  zip_int64_t found = -1;
  for (zip_int64_t i = 0; i < entries && found < 0; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (name != nullptr && is_description(name)) found = i;
  }
  if (found < 0) return GdtfError::no_description();
  const auto index = static_cast<zip_uint64_t>(found);

  std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return GdtfError::zip(zip_strerror(archive));
  zip_stat_t st;
  zip_stat_init(&st);
  // An oversized entry is refused by its declared size before inflating; that size may be absent
  // or wrong, so the loop below counts the real bytes as well.
  if (zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0 &&
      st.size > kDescriptionLimit) {
    // A description refused for its size is charged at the full limit, so that this failure costs
    // the caller no less than a success.
    meter.inflated = kDescriptionLimit;
    return GdtfError::inflates(kDescriptionLimit);
  }

  std::string bytes;
  char chunk[64 * 1024];
  while (bytes.size() <= kDescriptionLimit) {
    // One byte beyond the limit is allowed in, to tell a description of exactly the limit, which
    // passes, from a longer one, which does not.
    const std::uint64_t room = kDescriptionLimit + 1 - bytes.size();
    const zip_int64_t got =
        zip_fread(entry.get(), chunk, std::min<std::uint64_t>(sizeof chunk, room));
    if (got < 0) {
      meter.inflated = kDescriptionLimit;
      return GdtfError::io(IoError::other(zip_file_strerror(entry.get())));
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  if (bytes.size() > kDescriptionLimit) {
    meter.inflated = kDescriptionLimit;
    return GdtfError::inflates(kDescriptionLimit);
  }
  if (!core::utf8::is_valid(bytes)) {
    meter.inflated = kDescriptionLimit;
    return GdtfError::io(IoError::with_message(EILSEQ, "description.xml is not valid UTF-8"));
  }
  meter.inflated = bytes.size();
  return bytes;
}

Result<std::string, GdtfError> open_metered(Input& input, ReadMeter& meter) {
  Metered metered{input, meter};
  zip_error_init(&metered.error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(&Metered::callback, &metered, &error);
  if (source == nullptr) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    zip_error_fini(&metered.error);
    return GdtfError::zip(std::move(text));
  }
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  Result<std::string, GdtfError> result = GdtfError::no_description();
  if (!archive) {
    // zip_open_from_source takes over the source only on success, so here it still has to be
    // freed.
    zip_source_free(source);
    if (meter.read >= meter.limit)
      result = GdtfError::directory_too_large();
    else
      result = GdtfError::zip(zip_error_strerror(&error));
  } else {
    result = take_description(archive.get(), meter);
    // Closed by hand because zip_discard still calls back into metered, whose error is torn down a
    // few lines below.
    archive.reset();
  }
  zip_error_fini(&error);
  zip_error_fini(&metered.error);
  return result;
}

}  // namespace

Result<std::string, GdtfError> open_description(std::span<const std::uint8_t> bytes,
                                                ReadMeter& meter) {
  MemoryInput input(bytes);
  return open_metered(input, meter);
}

DescriptionRead read_description(const std::filesystem::path& file) {
  // Not blocking on open: a FIFO named like a GDTF must not stall a folder load.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {0, GdtfError::io(IoError::last())};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved before close, which may overwrite errno.
    const IoError error = IoError::last();
    ::close(fd);
    return {0, GdtfError::io(error)};
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return {0, GdtfError::io(IoError::from_errno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL))};
  }
  // From here the FileInput owns fd; the error paths above had to close it themselves.
  FileInput input(fd, static_cast<std::uint64_t>(st.st_size));
  ReadMeter meter;
  auto text = open_metered(input, meter);
  // meter.read also holds the compressed description read after the limit was lifted, so the share
  // for raw bytes is capped.
  return {meter.inflated + std::min(meter.read, kDirectoryReadLimit), std::move(text)};
}

}  // namespace veltrix::knowledge::gdtf
