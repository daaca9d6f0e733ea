#pragma once
// Task documents in a unit's folder: filing one record under a fresh name of
// its kind, and listing every readable record of a kind. Each family of the
// store (finishes, loads, behaviour checks...) is one use of these two.
//
//   auto path = file_document(folder, report.ended_ms, "load", report);   // {stamp}-load.json
//   auto list = list_documents<LoadReport>(folder, "-load.json",
//                                          [](const LoadReport& r) { return r.ended_ms; });

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::stores::captures {

// The record in its pretty JSON form with one final line feed, placed by
// Captures::file_new in `folder` under a fresh "{stamp}-{kind}.json".
Result<std::filesystem::path, IoError> file_document(const std::filesystem::path& folder,
                                                     std::uint64_t unix_ms, std::string_view kind,
                                                     const json::Codec& codec, const void* record);
template <class R>
Result<std::filesystem::path, IoError> file_document(const std::filesystem::path& folder,
                                                     std::uint64_t unix_ms, std::string_view kind,
                                                     const R& record) {
  return file_document(folder, unix_ms, kind, json::codec_of<R>(), &record);
}

// The text of every plain file of `folder` whose UTF-8 name ends with
// `suffix` and that reads under the document cap, in listing order; one
// that does not read is noted (note_unreadable).
struct StoredText {
  std::filesystem::path path;
  std::string text;
};
std::vector<StoredText> read_documents(const std::filesystem::path& folder, std::string_view suffix);

// Every document of `folder` ending with `suffix` that reads as R, oldest
// first by `time`, ties by the file's order key (a name without one first),
// then listing order. Never fails: what does not read is left out, and
// said once in the log (note_unreadable).
template <class R, class Time>
std::vector<R> list_documents(const std::filesystem::path& folder, std::string_view suffix, Time time) {
  struct Entry {
    R record;
    std::optional<OrderKey> key;
  };
  std::vector<Entry> entries;
  for (StoredText& doc : read_documents(folder, suffix)) {
    auto record = json::read<R>(doc.text);
    if (record) entries.push_back({std::move(*record), order_key(doc.path)});
    else note_unreadable(doc.path, record.error().message());
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const std::uint64_t ta = time(a.record), tb = time(b.record);
    if (ta != tb) return ta < tb;
    return a.key < b.key;
  });
  std::vector<R> out;
  out.reserve(entries.size());
  for (Entry& e : entries) out.push_back(std::move(e.record));
  return out;
}

}  // namespace veltrix::stores::captures
