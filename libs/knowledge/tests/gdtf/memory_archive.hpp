#pragma once
// A GDTF archive built in memory with libzip whose one entry is
// description.xml, for the tests that read GDTF files.

#include <zip.h>

#include <string>

namespace gdtf_test {

inline std::string archive(const std::string& description) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_t* entry = zip_source_buffer(z, description.data(), description.size(), 0);
  zip_file_add(z, "description.xml", entry, 0);
  zip_close(z);
  zip_source_open(buffer);
  zip_stat_t st;
  zip_source_stat(buffer, &st);
  std::string bytes(st.size, '\0');
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace gdtf_test
