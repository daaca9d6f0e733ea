#pragma once
// The lines of a JSON Lines text that are not blank, as the store's readers
// take them: split at line feeds, a carriage return before one dropped, each
// with its number counting every line (blank ones included).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/plain_file.hpp"

namespace veltrix::state::files {

// The sentence of text that is not UTF-8, a whole document or one line.
inline constexpr const char* kNotUtf8 = "stream did not contain valid UTF-8";

struct TextLine {
  std::size_t number;  // from 1
  std::string_view text;
};

inline std::vector<TextLine> non_blank_lines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (ended && line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    if (!core::utf8::trim_white_space(line).empty()) lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}

// Each line of the journal at `path`, read by `read_line` (text to a
// Result<Line, json::Error>) and handed to `take` (Line&& to Status<IoError>;
// an error ends the reading with it) as soon as it is read, so the lines are
// never all held at once: read whole under the journal cap, numbered without
// the blank lines, each checked to be UTF-8 before it is read. A last line
// that fails in a text not ending in a line feed was cut off mid-write (also
// inside a character) and is dropped; any other failing line is
// "{path} line {n}: {error}" (invalid data).
template <class Line, class Read, class Take>
Status<IoError> each_journal_line(const std::filesystem::path& path, Read read_line, Take take) {
  auto read = read_capped_bytes(path, kJournalCap);
  if (!read) return std::move(read).error();
  const std::string_view text = *read;
  const std::vector<TextLine> lines = non_blank_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string fault = kNotUtf8;
    if (core::utf8::is_valid(lines[i].text)) {
      auto line = read_line(lines[i].text);
      if (line) {
        if (auto taken = take(std::move(*line)); !taken) return taken;
        continue;
      }
      fault = line.error().message();
    }
    if (i + 1 == lines.size() && !text.ends_with('\n')) break;  // cut off mid-write
    return invalid_data(path.string() + " line " + std::to_string(i + 1) + ": " + fault);
  }
  return Unit{};
}

// The lines of the journal at `path` as each_journal_line reads them, in order.
template <class Line, class Read>
Result<std::vector<Line>, IoError> read_journal_lines(const std::filesystem::path& path, Read read_line) {
  std::vector<Line> out;
  auto read = each_journal_line<Line>(path, read_line, [&](Line&& line) -> Status<IoError> {
    out.push_back(std::move(line));
    return Unit{};
  });
  if (!read) return std::move(read).error();
  return out;
}

}  // namespace veltrix::state::files
