// Writing the simulator's sample GDTF files: each archive is built in memory
// with libzip and then replaces its file in one step, so a failure never
// leaves half an archive under a sample's name.
#include <zip.h>

#include <memory>
#include <system_error>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"

namespace veltrix::knowledge::gdtf {

namespace {

// Consumes the error: the message is copied first, because libzip keeps that text inside the error
// object and zip_error_fini releases it.
std::string zip_text(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

}  // namespace

Result<std::string, GdtfError> sample_archive(std::string_view description) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return GdtfError::zip(zip_text(&error));
  zip_source_keep(buffer);  // read back after the archive closes
  // Owns the extra reference taken by zip_source_keep and drops it on each way out. Without that
  // reference zip_close would free the buffer before its bytes could be read.
  std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> held(buffer, zip_source_free);

  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) return GdtfError::zip(zip_text(&error));
  // The final 0 tells libzip neither to copy nor to free the data, so description must stay alive
  // until zip_close has read it.
  zip_source_t* entry = zip_source_buffer(archive, description.data(), description.size(), 0);
  if (!entry || zip_file_add(archive, "description.xml", entry, ZIP_FL_ENC_UTF_8) < 0) {
    // zip_file_add takes over the entry only when it succeeds, so after a failure it is still ours
    // to free. The message is copied before zip_discard because it belongs to the archive.
    if (entry) zip_source_free(entry);
    std::string text = zip_strerror(archive);
    zip_discard(archive);
    return GdtfError::zip(std::move(text));
  }
  // Compression and writing happen here, not in zip_file_add. A failed close leaves the archive
  // open, hence the discard.
  if (zip_close(archive) < 0) {
    std::string text = zip_strerror(archive);
    zip_discard(archive);
    return GdtfError::zip(std::move(text));
  }

  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) < 0 || zip_source_open(buffer) < 0)
    return GdtfError::zip(zip_error_strerror(zip_source_error(buffer)));
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  if (read < 0 || static_cast<std::size_t>(read) != bytes.size())
    return GdtfError::zip(zip_error_strerror(zip_source_error(buffer)));
  return bytes;
}

// Stops at the first failure, and samples written before it stay in the folder. The count is
// returned only when all succeed, which is 2 for the present list.
Result<std::uint32_t, GdtfError> write_samples(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return GdtfError::io(IoError::from_errno(ec.value()));
  std::uint32_t written = 0;
  for (const auto& [name, description] : sample_documents()) {
    auto archive = sample_archive(description);
    if (!archive) return std::move(archive).error();
    if (auto put = state::atomic::replace(folder / name, *archive); !put) return GdtfError::io(std::move(put).error());
    ++written;
  }
  return written;
}

}  // namespace veltrix::knowledge::gdtf
