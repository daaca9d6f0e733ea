/*
 * Builds a zip archive in memory through libzip and hands it back as one string. Entries are
 * queued by the add calls, and nothing is packed until finish closes the archive into the buffer
 * behind source_. The first error is kept in failure_; after it the add calls do nothing and
 * finish returns that error.
 */
#include "veltrix/state/zip/zip_archive.hpp"

#include <zip.h>

namespace veltrix::state::zip {

namespace {
// 1980-01-01 00:00:00 as an MS-DOS date and time.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kDosTime = 0;
}  // namespace

ZipArchive::ZipArchive() {
  zip_error_t error;
  zip_error_init(&error);
  source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (source_ != nullptr) {
    // Opening takes over one reference to the source, which closing or discarding the archive
    // gives up. This extra one keeps the buffer readable in finish, and the destructor frees it.
    zip_source_keep(source_);
    zip_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
  }
  if (zip_ == nullptr) failure_ = zip_error_strerror(&error);
  zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
  if (zip_ != nullptr) zip_discard(zip_);
  if (source_ != nullptr) zip_source_free(source_);
}

bool ZipArchive::describe(std::uint64_t index, std::optional<std::uint32_t> unix_mode) {
  if (zip_file_set_dostime(zip_, index, kDosTime, kDosDate, 0) != 0) return false;
  // The high 16 bits of the attributes hold the Unix mode: 0100644 is 0x81A4 and is stored as
  // 0x81A40000.
  if (unix_mode) return zip_file_set_external_attributes(zip_, index, 0, ZIP_OPSYS_UNIX, *unix_mode << 16) == 0;
  return zip_file_set_external_attributes(zip_, index, 0, ZIP_OPSYS_DOS, 0) == 0;
}

void ZipArchive::add(const std::string& name, std::string content,
                     std::optional<std::uint32_t> unix_mode) {
  if (!failure_.empty()) return;
  // libzip is given a pointer, not a copy, and reads it during zip_close, so the text must stay
  // put until then. Each string has its own allocation because contents_ may move its elements as
  // it grows.
  contents_.push_back(std::make_unique<std::string>(std::move(content)));
  const std::string& data = *contents_.back();
  zip_source_t* s = zip_source_buffer(zip_, data.data(), data.size(), 0);
  if (s == nullptr) return fail();
  const zip_int64_t index = zip_file_add(zip_, name.c_str(), s, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // libzip owns the source only once the add succeeds.
    zip_source_free(s);
    return fail();
  }
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(zip_, i, ZIP_CM_DEFLATE, 6) != 0 || !describe(i, unix_mode)) fail();
}

void ZipArchive::add_folder(const std::string& name, std::uint32_t unix_mode) {
  if (!failure_.empty()) return;
  const zip_int64_t index = zip_dir_add(zip_, name.c_str(), ZIP_FL_ENC_UTF_8);
  if (index < 0) return fail();
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(zip_, i, ZIP_CM_STORE, 0) != 0 || !describe(i, unix_mode)) fail();
}

Result<std::string, std::string> ZipArchive::finish() {
  if (!failure_.empty()) return err(failure_);
  if (zip_close(zip_) != 0) {
    fail();
    return err(failure_);
  }
  // A successful close has freed the handle; left set, the destructor would discard it again.
  zip_ = nullptr;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(source_, &st) != 0 || zip_source_open(source_) != 0)
    return err(std::string(zip_error_strerror(zip_source_error(source_))));
  std::string bytes(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t n = zip_source_read(source_, bytes.data(), bytes.size());
  zip_source_close(source_);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return err(std::string("short read of the archive"));
  return bytes;
}

void ZipArchive::fail() {
  if (failure_.empty()) failure_ = zip_ != nullptr ? zip_strerror(zip_) : "archive failed";
}

}  // namespace veltrix::state::zip
