#pragma once
// How assistants name a capture besides its name: its resource address
// ("veltrix://captures/" and the name percent-encoded byte by byte, letters,
// digits and "-._~/" kept) and file addresses ("file:///" and a
// percent-encoded absolute path, no host).
//
//   uri_of("runs/02A0:00000001/a b.json") == "veltrix://captures/runs/02A0:00000001/a%20b.json"
//
// Every refusal is plain nothing; the tool handlers word the error.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix::mcp::captures {

inline constexpr std::string_view kCapturesUri = "veltrix://captures/";

std::string uri_of(std::string_view name);
// "%XX" escapes (either case) decoded, "+" kept; nothing for a broken escape
// or bytes that are not UTF-8.
std::optional<std::string> percent_decode(std::string_view text);
// The path of a "file:///..." address; a drive-letter path loses its
// leading slash. Nothing for another form or a broken escape.
std::optional<std::filesystem::path> path_from_uri(std::string_view uri);
// A network share or device rather than a local file: text beginning with
// two backslashes, two slashes, or a slash and a backslash. (Paths here have
// no prefixes, so nothing else counts.)
bool is_remote_or_device(const std::filesystem::path& path);

}  // namespace veltrix::mcp::captures
