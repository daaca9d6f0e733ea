#pragma once
// Reading what the captures store keeps: only plain files, never through a
// symbolic link, never blocked by a named pipe, never past a cap.
//
//   auto text = read_capped(path, kDocumentCap);   // whole file, UTF-8, at most 16 MiB
//   auto bytes = read_capped_bytes(path, kJournalCap);  // a journal, its lines checked one by one

#include <cstdint>
#include <filesystem>
#include <string>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/atomic/file.hpp"

namespace veltrix::state::files {

// Every stored document: snapshots, task records, notes, templates, line records.
inline constexpr std::uint64_t kDocumentCap = 16ULL * 1024 * 1024;
// Monitor and walk journals, and their recovery.
inline constexpr std::uint64_t kJournalCap = 256ULL * 1024 * 1024;
// What the assistant captures store reads.
inline constexpr std::uint64_t kAssistantCap = 64ULL * 1024 * 1024;

// Files that come from outside the program's own folders, each kind at its cap.
inline constexpr std::uint64_t kPidTableCap = 64ULL * 1024 * 1024;  // manufacturer parameter tables
inline constexpr std::uint64_t kModelFileCap = 16ULL * 1024 * 1024;
inline constexpr std::uint64_t kManifestCap = 16ULL * 1024 * 1024;  // the library's manifest and timestamp
inline constexpr std::uint64_t kSignatureCap = 64ULL * 1024;
inline constexpr std::uint64_t kWireLogCap = 64ULL * 1024 * 1024;

// The whole content of a file that comes from outside the program's own
// folders (a parameter table, a model file, the library's manifest and its
// signature, a recorded wire log), as bytes: found through a symbolic link
// (a technician may link a table in), opened without blocking (a named pipe
// never holds the reader), refused unless it is a plain file ("a named pipe,
// not a plain file"; a folder gives the system's "Is a directory"), and
// never more than `cap` bytes read ("larger than 64 MiB", checked before
// reading and again when it grew while read). The messages leave the file's
// name to the caller, which names it.
Result<std::string, IoError> read_outside(const std::filesystem::path& path, std::uint64_t cap);

// The file opened read-only, without following a symbolic link in its last
// component (the system's error for links) and without blocking. Anything
// but a regular file is refused with invalid input "{path} is not a plain file".
Result<state::atomic::File, IoError> open_plain(const std::filesystem::path& path);

// At most `limit` bytes of an open file, from where it stands to its end.
Result<std::string, IoError> read_up_to(const state::atomic::File& file, std::uint64_t limit);

// The whole content of the plain file at `path` as UTF-8 text. A file over
// `cap` bytes (checked before reading, and again when it grew while read) is
// too large: "{path} is over {cap / 1 MiB, rounded down} MiB"; text that is
// not UTF-8 is invalid data.
Result<std::string, IoError> read_capped(const std::filesystem::path& path, std::uint64_t cap);

// The same without the UTF-8 check, for texts read line by line (journals,
// wire logs): a writer cut off inside a character spoils only its last line,
// which the line readers check and drop like any other torn line.
Result<std::string, IoError> read_capped_bytes(const std::filesystem::path& path,
                                               std::uint64_t cap);

}  // namespace veltrix::state::files
