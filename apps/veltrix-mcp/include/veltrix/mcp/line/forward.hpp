#pragma once
// The forwarding client: how the standalone server hands a live call to the
// desktop application's "/bench/..." routes.
//
// Every call reads the running-server file afresh and trusts it only for a
// live process that is not this one (a signal-0 probe that succeeds: a
// process of another user counts as gone, so the token never reaches it),
// posts one compact JSON body with the file's token on a connection of its
// own, and accepts a 200 only when it carries the file's proof in
// "x-veltrix-proof". The answer's text (at most 10 MiB, UTF-8) is the
// caller's to read. Nothing is kept between calls.
//
//   auto text = forward(server_file, "/bench/scan", body, cancelled);
//   if (!text) return err(text.error());     // one of the texts below

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/line/running_server.hpp"

namespace veltrix::mcp::line {

inline constexpr std::string_view kNotConnected =
    "No bench to scan: Veltrix is not connected to a widget on this machine. Open Veltrix and "
    "connect (or run the server with `--sim` to scan the simulated fixtures). Reading captures "
    "already on disk works either way.";
inline constexpr std::string_view kRefused =
    "Veltrix refused this request: the server on that port did not announce itself here. Quit "
    "and reopen Veltrix.";
inline constexpr std::string_view kGone =
    "No bench to scan: the Veltrix that announced itself here is gone, and something else "
    "answered on its port. Open Veltrix and connect.";
inline constexpr std::string_view kCancelled = "cancelled before Veltrix answered";

// The most an answer's body may hold.
inline constexpr std::size_t kMostAnswerBytes = 10 * 1024 * 1024;

// The running-server file at `path` when it reads whole and names a live
// process other than this one; none otherwise (the cause is not reported).
std::optional<RunningServer> read_server_file(const std::filesystem::path& path);

// Posts `body` to `route` of the application the file at `server_file`
// announces and gives the answer's text, or the call's error text. Waits as
// long as the application takes; `cancelled` is asked at once and every
// 20 ms, and a true answer ends the call and closes its connection.
Result<std::string, std::string> forward(const std::optional<std::filesystem::path>& server_file,
                                         std::string_view route, const std::string& body,
                                         const std::function<bool()>& cancelled);

// "Veltrix answered something unreadable: {fault}".
std::string unreadable(std::string_view fault);

}  // namespace veltrix::mcp::line
