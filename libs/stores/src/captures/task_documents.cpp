/*
 * Writes and reads stored JSON documents without knowing their types: a codec and an untyped
 * pointer go in, raw text with its path comes out for the caller to decode.
 */
#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/stores/captures/task_documents.hpp"

#include "listing.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/plain_file.hpp"

namespace veltrix::stores::captures {

using state::files::kDocumentCap;
using state::files::read_capped;


namespace fs = std::filesystem;

// The record must be of the type the codec was built for, as the void pointer cannot be checked.
Result<fs::path, IoError> file_document(const fs::path& folder, std::uint64_t unix_ms, std::string_view kind,
                                        const json::Codec& codec, const void* record) {
  std::string doc = json::write_with(codec, record, json::Layout::Pretty);
  doc += '\n';
  return Captures::file_new(folder, unix_ms, kind, "json", doc);
}

std::vector<StoredText> read_documents(const fs::path& folder, std::string_view suffix) {
  std::vector<StoredText> docs;
  for (fs::path& path : entries_ending(folder, suffix)) {
    auto text = read_capped(path, kDocumentCap);
    // An unreadable file is noted and skipped.
    if (text) docs.push_back({std::move(path), std::move(*text)});
    else note_unreadable(path, text.error());
  }
  return docs;
}

}  // namespace veltrix::stores::captures
